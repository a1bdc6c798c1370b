// Evaluation of the studied function at one point, with the cause of a missing value.
#include "study/engine/probe.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "expr/evaluate_at.h"

namespace curvatel::study {
namespace {

// A value beyond the range met on the way is a property of where it arose: the text is
// evaluated again with such values kept, and only a result that is itself beyond the
// range makes the point kUnbounded (10^(x*x) far out), not one whose divisor or argument
// passed through it (3/(2+10^(-x)) far left is 0).
Point FromEvaluation(const Text& f, Real x, const Evaluation& e) {
  Point p;
  p.x = x;
  if (e.DomainError) {
    p.kind = PointKind::kGap;
    return p;
  }
  p.kind = PointKind::kValue;
  p.y = e.value;
  if (!e.BeyondRange) return p;
  const Evaluation wide = EvaluateWide(f, x);
  if (wide.DomainError) {
    // Only infinities met (∞ - ∞): nothing known but that the range was passed.
    p.kind = PointKind::kUnbounded;
    p.y = 0;
  } else if (std::fabs(wide.value) > kRealMax) {
    p.kind = PointKind::kUnbounded;
    p.y = wide.value > 0 ? HUGE_VAL : -HUGE_VAL;
  } else {
    p.y = wide.value;
  }
  return p;
}

}  // namespace

// Rounded to 11 significant digits from the exact value of x, halves to even, as
// printf's "%.10e" rounds, and read back as strtod reads, both without a locale or a
// format string to parse: std::to_chars and std::from_chars give exactly those results.
Real ReadX(Real x) {
  // The evaluator reads a magnitude below the smallest Real as 0 (XText).
  if (!(std::fabs(x) >= kRealMinPositive) || !std::isfinite(x)) return 0;
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 10);
  Real value = 0;
  std::from_chars(buffer, written.ptr, value);
  return value;
}

// The rounding ReadX gave before, through the C library, kept to show that both agree.
Real ReadXThroughText(Real x) {
  if (!(std::fabs(x) >= kRealMinPositive) || !std::isfinite(x)) return 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10e", x);
  return std::strtod(buffer, nullptr);
}

Point Probe(const Text& f, Real x) {
  x = ReadX(x);
  return FromEvaluation(f, x, EvaluateAt(f, x));
}

Point Probe(const Text& f, Real x, GuardTrace& trace) {
  x = ReadX(x);
  return FromEvaluation(f, x, EvaluateAt(f, x, trace));
}

std::vector<Real> RoundingsNear(Real x, Real tol) {
  std::vector<Real> result;
  // Only a finite x and tolerance have roundings; the digits below are whole numbers.
  if (!(tol > 0) || !std::isfinite(tol) || !std::isfinite(x)) {
    result.push_back(x);
    return result;
  }
  const int top = static_cast<int>(std::ceil(std::log10(std::fabs(x) + tol))) + 1;
  const int bottom = static_cast<int>(std::floor(std::log10(tol)));
  for (int k = top; k >= bottom; --k) {
    const Real scale = std::pow(10.0, -k);  // round to a multiple of 10^k
    const Real c = ReadX(std::round(x * scale) / scale);
    if (std::fabs(c - x) <= tol && (result.empty() || result.back() != c)) result.push_back(c);
  }
  result.push_back(x);
  return result;
}

Real Slope(const Point& a, const Point& b) {
  return (b.y - a.y) / (b.x - a.x);
}

Real SecondDifference(const Point& a, const Point& b, const Point& c) {
  return 2 * (Slope(b, c) - Slope(a, b)) / (c.x - a.x);
}

}  // namespace curvatel::study
