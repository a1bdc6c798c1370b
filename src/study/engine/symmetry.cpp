// Parity on 97 pairs of points ±x spread over the interval's reach (x and -x are written
// alike, so their values can be compared exactly up to rounding); the period on 40
// points of [a; b], each compared with the points a period to the right and the left.
#include "study/engine/symmetry.h"

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace curvatel::study {
namespace {

bool Close(Real u, Real v) {
  return std::fabs(u - v) <= 1e-9 * (1 + std::fabs(u) + std::fabs(v));
}

// Whether f(x + T) = f(x) = f(x - T) at 40 points of [a; b]; `compared` counts the
// pairs of values compared.
bool Repeats(const Text& f, const Domain& d, Real period, int& compared) {
  bool repeats = true;
  compared = 0;
  // What a period's step changes, beside what half of it changes: a slowly moving f
  // (1/(x - 10) far out, where a step of π changes it by 10⁻¹⁰) changes by half as much
  // over half the step, a periodic one by nothing over the whole step.
  Real apart = 0;
  Real half = 0;
  for (int k = 0; k < 40 && repeats; ++k) {
    const Real x = d.a + d.width * (k + 0.414213562) / 40;
    const Point p = Probe(f, x);
    const Point h = Probe(f, x + period / 2);
    if (p.Finite() && h.Finite()) half += std::fabs(h.y - p.y);
    Point near = Probe(f, x + 1e-4 * (1 + std::fabs(x)));
    if (!p.Finite() || !near.Finite()) near = p;
    for (const int side : {-1, 1}) {
      const Point q = Probe(f, x + side * period);
      // Far from 0 a step of one period may be lost in the 11 digits of x.
      if (std::fabs((q.x - p.x) - side * period) > 1e-6 * period) repeats = false;
      if (p.Defined() != q.Defined()) repeats = false;
      if (p.Finite() && q.Finite()) {
        // The 11 digits of x shift q by `off` from x + T; f's slope turns that into
        // a difference of values that is no fault of the period.
        const Real off = std::fabs((q.x - p.x) - side * period);
        const Real slope = near.x != p.x ? std::fabs(Slope(p, near)) : 0;
        repeats = repeats && std::fabs(p.y - q.y) <= 1e-8 * (1 + std::fabs(p.y)) + 4 * slope * off;
        apart += std::fabs(p.y - q.y);
        ++compared;
      }
    }
  }
  return repeats && half > 0 && apart <= 1e-3 * half;
}

// Parity: even or odd when f(-x) = f(x) or -f(x) at 97 pairs ±x across the interval's
// reach, with at least 8 pairs of values.
void FindParity(const Text& f, const Domain& d, Study& study) {
  const Real reach = std::max(std::fabs(d.a), std::fabs(d.b));
  bool even = true;
  bool odd = true;
  int pairs = 0;
  for (int k = 0; k < 97 && (even || odd); ++k) {
    const Real x = ReadX(reach * (k + 0.318309886) / 97);
    const Point p = Probe(f, x);
    const Point q = Probe(f, -x);
    if (p.Defined() != q.Defined()) {
      even = odd = false;
      break;
    }
    if (!p.Finite() || !q.Finite()) continue;
    ++pairs;
    even = even && Close(q.y, p.y);
    odd = odd && Close(q.y, -p.y);
  }
  if (pairs < 8) even = odd = false;
  study.parity = even ? Parity::kEven : odd ? Parity::kOdd : Parity::kNone;
  study.parityPairs = pairs;
}

// The quotients of a period found that are tried as shorter periods.
constexpr int kDivisions = 480;

// The period: the smallest fraction of 2π over which f repeats itself.
void FindPeriod(const Text& f, const Domain& d, Study& study) {
  // Periods 2π·p/q, the smallest first; f must not be constant.
  constexpr std::array<std::array<int, 2>, 13> kFractions = {{{1, 6},
                                                              {1, 5},
                                                              {1, 4},
                                                              {1, 3},
                                                              {1, 2},
                                                              {2, 3},
                                                              {1, 1},
                                                              {3, 2},
                                                              {2, 1},
                                                              {3, 1},
                                                              {4, 1},
                                                              {5, 1},
                                                              {6, 1}}};
  Real lowest = HUGE_VAL;
  Real highest = -HUGE_VAL;
  for (const Point& p : d.grid) {
    if (p.Finite()) {
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
  }
  if (!(highest - lowest > 1e-9 * (1 + std::fabs(highest)))) return;
  for (const auto& fraction : kFractions) {
    const Real period = 2 * std::numbers::pi * fraction[0] / fraction[1];
    int compared = 0;
    const bool repeats = Repeats(f, d, period, compared);
    if (repeats && compared >= 20) {
      // The smallest period is this one divided by the largest whole m for which the
      // quotient repeats as well (cos(20x) repeats over 2π/5 and its period is π/10 = 2π/5
      // over 4); m up to kDivisions, each refused quotient costing a few values.
      int m = 1;
      for (int k = kDivisions; k >= 2 && m == 1; --k) {
        int c = 0;
        if (Repeats(f, d, period / k, c) && c >= 20) {
          m = k;
          compared = c;
        }
      }
      const int numerator = 2 * fraction[0];
      const int denominator = fraction[1] * m;
      const int g = std::gcd(numerator, denominator);
      study.period = Period{period / m, numerator / g, denominator / g, compared};
      return;
    }
  }
}

}  // namespace

void StudySymmetry(const Text& f, const Domain& d, Study& study) {
  FindParity(f, d, study);
  FindPeriod(f, d, study);
}

}  // namespace curvatel::study
