// One value of the studied function, as the program's evaluator gives it, told apart by
// cause: a number, a point without value (a guarded domain error: the places where the
// menu's tables hold ErrorValue) or a value beyond the range of Real (one that grows
// without bound, not a gap).
//
// x is always first rounded as the evaluator reads it (11 significant digits), so that
// every x the study speaks of is the x the function was evaluated at, and differences
// of x are the true steps.
#pragma once

#include <cstdint>
#include <vector>

#include "expr/evaluator.h"
#include "expr/real.h"
#include "expr/text.h"

namespace curvatel::study {

enum class PointKind : uint8_t { kValue, kGap, kUnbounded };

struct Point {
  Real x = 0;
  Real y = 0;  // for kValue; for kUnbounded ±HUGE_VAL, the sign it grows with (0: unknown)
  PointKind kind = PointKind::kGap;
  bool Defined() const { return kind != PointKind::kGap; }
  bool Finite() const { return kind == PointKind::kValue; }
};

// x as the evaluator reads it once written into the text.
Real ReadX(Real x);
// The same through printf's "%.10e" and strtod: slower, for the test that both agree.
Real ReadXThroughText(Real x);
Point Probe(const Text& f, Real x);
// The same, with every guarded operation of the evaluation noted in trace.
Point Probe(const Text& f, Real x, GuardTrace& trace);

// Whether the value of a traced probe may have lost most of a double's digits: far below
// the largest magnitude met in its evaluation (a sum that cancels), or 0 (an underflow
// gives 0 as well). Only a 50-digit value then tells its sign.
bool LostDigits(const Point& p, const GuardTrace& trace);

// Decimal roundings of x that lie within tol of it, the coarsest first (fewest decimals),
// each as the evaluator reads it; x itself comes last. The study reports a result at the
// first of them that still meets the result's own test, so that 2 is written rather
// than 1.99999999998.
std::vector<Real> RoundingsNear(Real x, Real tol);

// The slope of f between two points and the second difference of three, over their
// true (possibly unequal) steps.
Real Slope(const Point& a, const Point& b);
Real SecondDifference(const Point& a, const Point& b, const Point& c);

}  // namespace curvatel::study
