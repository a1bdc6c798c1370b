// Finite differences on the evaluator and the bisections built on them.
#include "study/engine/refine.h"

#include <cmath>

namespace curvatel::study {
namespace {

// Differences smaller than this share of the values are rounding noise: a few units of
// the last place of a double, for first differences a little more.
constexpr Real kNoise = 1e-14;
constexpr Real kCurvatureNoise = 1e-15;

int SignOf(Real v, Real noise) {
  if (v > noise) return 1;
  if (v < -noise) return -1;
  return 0;
}

int ValueSign(const Text& f, Real x) {
  const Point p = Probe(f, x);
  if (!p.Finite()) return 0;
  return p.y > 0 ? 1 : p.y < 0 ? -1 : 0;
}

}  // namespace

int SlopeSign(const Text& f, Real x, Real h) {
  const Point a = Probe(f, x - h);
  const Point b = Probe(f, x + h);
  if (!a.Finite() || !b.Finite()) return 0;
  return SignOf(b.y - a.y, kNoise * (std::fabs(a.y) + std::fabs(b.y)));
}

int FineSlopeSign(const Text& f, Real x, Real h) {
  const Point m2 = Probe(f, x - 2 * h);
  const Point m1 = Probe(f, x - h);
  const Point p1 = Probe(f, x + h);
  const Point p2 = Probe(f, x + 2 * h);
  if (!m2.Finite() || !m1.Finite() || !p1.Finite() || !p2.Finite()) return 0;
  const Real richardson = (4 * Slope(m1, p1) - Slope(m2, p2)) / 3;
  const Real size = std::fabs(m2.y) + std::fabs(m1.y) + std::fabs(p1.y) + std::fabs(p2.y);
  return SignOf(richardson, 4 * kCurvatureNoise * size / ((p1.x - m1.x) / 2));
}

int PlainCurvatureSign(const Text& f, Real x, Real h) {
  const Point a = Probe(f, x - h);
  const Point b = Probe(f, x);
  const Point c = Probe(f, x + h);
  if (!a.Finite() || !b.Finite() || !c.Finite()) return 0;
  const Real size = std::fabs(a.y) + std::fabs(b.y) + std::fabs(c.y);
  const Real step = (c.x - a.x) / 2;
  return SignOf(SecondDifference(a, b, c), 8 * kCurvatureNoise * size / (step * step));
}

// Richardson's combination of the second differences of half-steps h and 2h cancels
// their error in h², so that h can be large enough for the rounding of the values not to
// matter (an inflection is then placed within about 1e-10 of the interval's width).
int CurvatureSign(const Text& f, Real x, Real h) {
  const Point m2 = Probe(f, x - 2 * h);
  const Point m1 = Probe(f, x - h);
  const Point c = Probe(f, x);
  const Point p1 = Probe(f, x + h);
  const Point p2 = Probe(f, x + 2 * h);
  if (!m2.Finite() || !m1.Finite() || !c.Finite() || !p1.Finite() || !p2.Finite()) return 0;
  const Real richardson = (4 * SecondDifference(m1, c, p1) - SecondDifference(m2, c, p2)) / 3;
  const Real step = (p1.x - m1.x) / 2;
  const Real size =
      std::fabs(m2.y) + std::fabs(m1.y) + std::fabs(c.y) + std::fabs(p1.y) + std::fabs(p2.y);
  return SignOf(richardson, 8 * kCurvatureNoise * size / (step * step));
}

namespace {

int FollowedSign(const Text& f, Follow follow, Real x, Real h) {
  switch (follow) {
    case Follow::kValue:
      return ValueSign(f, x);
    case Follow::kSlope:
      return SlopeSign(f, x, h);
    case Follow::kCurvature:
      return CurvatureSign(f, x, h);
    case Follow::kFineSlope:
      return FineSlopeSign(f, x, h);
  }
  return 0;
}

// Bisects between `start`, where the sign is `from`, and `end`, where it is something
// else (either may be the left one), down to tol; gives the middle of what is left.
Real Edge(const Text& f, Follow follow, Real start, Real end, Real h, Real tol, int from) {
  for (int i = 0; i < 200 && std::fabs(end - start) > tol; ++i) {
    const Real mid = ReadX((start + end) / 2);
    if (mid == start || mid == end) break;
    (FollowedSign(f, follow, mid, h) == from ? start : end) = mid;
  }
  return (start + end) / 2;
}

}  // namespace

// A middle where the followed quantity is below its noise lies in a stretch where it is
// 0 within what can be known (an inflection at a triple zero of f'' has a wide one): the
// stretch is bordered on both sides, and its middle given with its half-width.
Bisection BisectSignRange(const Text& f, Follow follow, Real l, Real r, Real h, Real tol) {
  const int left = FollowedSign(f, follow, l, h);
  for (int i = 0; i < 200 && r - l > tol; ++i) {
    const Real mid = ReadX((l + r) / 2);
    if (mid <= l || mid >= r) break;
    const int s = FollowedSign(f, follow, mid, h);
    if (s == 0) {
      const Real from = Edge(f, follow, l, mid, h, tol, left);
      const Real to = Edge(f, follow, r, mid, h, tol, FollowedSign(f, follow, r, h));
      const Real middle = ReadX((from + to) / 2);
      return {middle, std::max(tol, std::max(middle - from, to - middle))};
    }
    (s == left ? l : r) = mid;
  }
  return {(l + r) / 2, std::max(tol, (r - l) / 2)};
}

Real BisectSign(const Text& f, Follow follow, Real l, Real r, Real h, Real tol) {
  return BisectSignRange(f, follow, l, r, h, tol).x;
}

Real SecondDerivative(const Text& f, Real x, Real h) {
  const Point a = Probe(f, x - h);
  const Point b = Probe(f, x);
  const Point c = Probe(f, x + h);
  if (!a.Finite() || !b.Finite() || !c.Finite()) return 0;
  return SecondDifference(a, b, c);
}

bool IsCorner(const Text& f, Real x, Real width) {
  const Point centre = Probe(f, x);
  if (!centre.Finite()) return false;
  Real jumps[2] = {0, 0};
  Real size = 0;
  for (int k = 0; k < 2; ++k) {
    const Real h = width * (k == 0 ? 1e-5 : 1e-6);
    const Point l = Probe(f, x - h);
    const Point r = Probe(f, x + h);
    if (!l.Finite() || !r.Finite()) return false;
    const Real left = Slope(l, centre);
    const Real right = Slope(centre, r);
    jumps[k] = std::fabs(right - left);
    size = std::max({size, std::fabs(left), std::fabs(right)});
  }
  return jumps[1] > 0.5 * jumps[0] && jumps[1] > 1e-6 * (1 + size);
}

}  // namespace curvatel::study

namespace curvatel::study {

// Chords of 10⁻⁴, 10⁻⁶ and 10⁻⁸ of the interval's width: a finite derivative keeps the
// chords' slopes together, an infinite one makes them grow at least fivefold at each
// step (√ grows tenfold, ∛ more).
SideSlope OneSidedSlope(const Text& f, Real x, int side, Real width) {
  SideSlope s;
  const Point centre = Probe(f, x);
  if (!centre.Finite()) return s;
  Real slopes[3];
  for (int k = 0; k < 3; ++k) {
    const Point p = Probe(f, x + side * width * std::pow(10.0, -4.0 - 2 * k));
    if (!p.Finite() || p.x == centre.x) return s;
    slopes[k] = Slope(centre, p);
  }
  s.defined = true;
  const Real a0 = std::fabs(slopes[0]);
  const Real a1 = std::fabs(slopes[1]);
  const Real a2 = std::fabs(slopes[2]);
  const bool sameSign = (slopes[0] > 0) == (slopes[1] > 0) && (slopes[1] > 0) == (slopes[2] > 0);
  if (sameSign && a1 > 5 * a0 && a2 > 5 * a1) {
    s.infinite = true;
    s.sign = slopes[2] > 0 ? 1 : -1;
  }
  s.value = slopes[2];
  return s;
}

Tangent TangentAt(const Text& f, Real x, Real width) {
  const SideSlope left = OneSidedSlope(f, x, -1, width);
  const SideSlope right = OneSidedSlope(f, x, +1, width);
  if (!left.defined || !right.defined) return Tangent::kSmooth;
  // Towards the left the chord's slope is (f(x) - f(x - h)) / h: the same sign rule.
  if (left.infinite && right.infinite) {
    return left.sign == right.sign ? Tangent::kVertical : Tangent::kCusp;
  }
  if (left.infinite || right.infinite) return Tangent::kCorner;
  return IsCorner(f, x, width) ? Tangent::kCorner : Tangent::kSmooth;
}

}  // namespace curvatel::study
