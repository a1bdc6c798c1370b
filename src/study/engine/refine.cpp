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

Real BisectSign(const Text& f, Follow follow, Real l, Real r, Real h, Real tol) {
  const auto sign = [&](Real x) {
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
  };
  const int left = sign(l);
  for (int i = 0; i < 200 && r - l > tol; ++i) {
    const Real mid = ReadX((l + r) / 2);
    if (mid <= l || mid >= r) break;
    const int s = sign(mid);
    if (s == 0 && follow == Follow::kValue) return mid;
    if (s == 0) {
      // Below the noise: the followed quantity is 0 here, within what can be known.
      return mid;
    }
    (s == left ? l : r) = mid;
  }
  return (l + r) / 2;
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
