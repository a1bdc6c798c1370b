// The real zeros in closed form of the cubics and quartics with rational coefficients
// that have no rational zero: a cubic with three real zeros in trigonometric form
// (x = x₀ + 2√(-p/3)·cos(θ/3 - 2kπ/3), θ = arccos(...)), with one real zero by
// Cardano's formula; a quartic by its resolvent cubic when that has a rational zero (the
// quartic is then the product of two quadratics, whose roots are taken out where they
// come out). Every zero is checked at 50 digits as a zero of the polynomial.
#pragma once

#include <optional>
#include <vector>

#include "symbolic/exact.h"
#include "symbolic/polynomial.h"

namespace curvatel::symbolic {

// The three zeros x_k = centre + radius·cos(θ/3 - 2kπ/3), k = 0, 1, 2, with θ named.
struct TrigonometricZeros {
  Expr centre;
  Expr radius;
  Expr theta;  // in [0; π]
};

struct CubicZeros {
  std::vector<ExactNumber> zeros;  // increasing
  std::optional<TrigonometricZeros> trigonometric;
};

// p of degree 3 without rational zero; nullopt otherwise or when a check fails.
std::optional<CubicZeros> CubicRealZeros(const Poly& p);
// p of degree 4 without rational zero; nullopt when its resolvent cubic has no rational
// zero, or otherwise as above. Empty when it has no real zero.
std::optional<std::vector<ExactNumber>> QuarticRealZeros(const Poly& p);
// The real zeros of any p, increasing, each once: its factors over the rationals of
// degree up to 2 as RealZeros gives them, of degree 3 and 4 as above; nullopt when a
// factor has no closed form here.
std::optional<std::vector<ExactNumber>> ClosedFormZeros(const Poly& p);

}  // namespace curvatel::symbolic
