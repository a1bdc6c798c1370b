// The elementary functions of an expansion for t → +∞ (series_arithmetic.h): e^u, ln u,
// arctan u, sin u, cos u and |u|, each nullopt where the result is not such an expansion
// or the expansion of u does not say enough (its leading term unknown, a part growing in a
// way no power of t describes).
#pragma once

#include <optional>

#include "symbolic/series_arithmetic.h"

namespace curvatel::symbolic {

// u tending to a finite value, to -∞, or growing as λ·t + c·ln t (c rational) + a finite
// part; e^u of a part beyond t (t², t·ln t) tending to -∞ is smaller than every scale.
std::optional<Series> ExpSeries(const Series& u, SeriesDepth& d);
// A positive leading coefficient, no power of ln t in the leading term.
std::optional<Series> LnSeries(const Series& u, SeriesDepth& d);
// u tending to a finite value or to ±∞.
std::optional<Series> ArctanSeries(const Series& u, SeriesDepth& d);
// u tending to a finite value; sine when sine, else cosine.
std::optional<Series> SinCosSeries(const Series& u, bool sine, SeriesDepth& d);
// The sign of the leading term taken out.
Series AbsSeries(const Series& u, SeriesDepth& d);

}  // namespace curvatel::symbolic
