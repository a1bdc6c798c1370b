// The notable points of a periodic function as a teacher writes them: each kind of
// point once, as a family x = first + k·step, k ∈ ℤ, with first in [0; step). The
// points come from the study's window, which may hold several repetitions of each; a
// family's step is the period or a fraction of it, when the points repeat more often
// (the zeros of sin(x) + cos(x) are 3π/4 + kπ, not two families of step 2π).
#pragma once

#include <optional>
#include <vector>

#include "expr/real.h"
#include "symbolic/expression.h"

namespace curvatel::study {

// A place found in the window: its number, and its exact form where the algebra gave
// one (verified elsewhere; here it is only moved by whole periods).
// y is the same for every repetition of the place, and is carried into its family.
struct PeriodicPlace {
  Real x = 0;
  std::optional<symbolic::Expr> exact;
  Real y = 0;
  std::optional<symbolic::Expr> yExact = {};
};

struct Family {
  Real first = 0;  // in [0; step)
  std::optional<symbolic::Expr> firstExact;
  Real step = 0;  // the period divided by a whole number
  std::optional<symbolic::Expr> stepExact;
  size_t seen = 0;  // places of the window that belong to it
  Real y = 0;       // f there, the same for every member
  std::optional<symbolic::Expr> yExact;
};

// The families of the places, in increasing first, for a period T (its exact form when
// known). Two places are one point of the period when their distance modulo T is at
// most tolerance, and the point is exact when one of its repetitions is. A family is
// exact only when every point in it is, the period is, and each point is first + j·step
// at 50 digits: a number then never stands beside an exact form for the same family.
std::vector<Family> FamiliesOf(const std::vector<PeriodicPlace>& places, Real period,
                               const std::optional<symbolic::Expr>& periodExact, Real tolerance);

// An interval of one period [0; T), its ends exact where the breaks that make them are.
struct PeriodRange {
  Real from = 0;
  Real to = 0;
  std::optional<symbolic::Expr> fromExact;
  std::optional<symbolic::Expr> toExact;
  bool fromIncluded = false;
  bool toIncluded = false;
};

// A list of intervals of the window (f > 0, f crescente, ...) carried over to one period:
// the period is cut at the breaks (the places where that list's property may change:
// zeros, extrema, points without value), reduced into [0; T), and each piece is kept
// when a copy of its middle by whole periods lies inside an interval of the window. 0
// is included when it is no break, T never (the period is [0; T)). Pieces whose middle
// has no copy in the window are left out: the window must span a period.
std::vector<PeriodRange> OnePeriod(const std::vector<std::pair<Real, Real>>& window,
                                   const std::vector<PeriodicPlace>& breaks, Real period,
                                   const std::optional<symbolic::Expr>& periodExact,
                                   Real tolerance);

// A periodic function on one period [0; T): its points as families and the intervals of
// its sign, monotony and concavity over [0; T).
struct OnePeriodStudy {
  Real period = 0;
  std::optional<symbolic::Expr> periodExact;  // verified at 50 digits, f(x + T) = f(x)
  int periodCompared = 0;                     // at that many points of the window
  std::vector<Family> zeros;
  std::vector<Family> maxima;
  std::vector<Family> minima;
  std::vector<Family> inflections;
  std::vector<PeriodRange> positive;
  std::vector<PeriodRange> negative;
  std::vector<PeriodRange> increasing;
  std::vector<PeriodRange> decreasing;
  std::vector<PeriodRange> concaveUp;
  std::vector<PeriodRange> concaveDown;
};

}  // namespace curvatel::study
