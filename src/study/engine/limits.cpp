// Limits by evaluation at points closer and closer to where they are taken: at
// distances 10⁻³, 10⁻⁶ and 10⁻⁹ of the interval's width from a point, and at 10⁶, 10⁷
// and 10⁸ (or more, for a far interval) for ±∞.
#include "study/engine/limits.h"

#include <algorithm>
#include <cmath>

#include "study/engine/trend.h"

namespace curvatel::study {
namespace {

// The limit for x → p from the side, where f has values on that side.
void SideLimit(const Text& f, const Domain& d, Real x, int side, Study& study) {
  Limit l;
  l.x = x;
  l.side = side;
  for (int k = 0; k < 3; ++k)
    l.probes[k] = Probe(f, x + side * d.width * std::pow(10.0, -3.0 * (k + 1)));
  const Trend t = TrendOf(l.probes);
  if (t.finite) {
    l.outcome = LimitOutcome::kFinite;
    l.value = t.value;
  } else if (t.infinite != 0) {
    l.outcome = LimitOutcome::kInfinite;
    l.infinite = t.infinite;
  }
  study.limits.push_back(l);
  if (t.infinite != 0 && (study.vertical.empty() || study.vertical.back().x != x)) {
    Asymptote a;
    a.kind = Asymptote::Kind::kVertical;
    a.x = x;
    study.vertical.push_back(a);
  }
}

Real FarStart(const Domain& d) {
  return std::min<Real>(1e30, std::max<Real>(1e6, 1e3 * std::max(std::fabs(d.a), std::fabs(d.b))));
}

void InfinityLimit(const Text& f, const Domain& d, int side, Study& study) {
  const Real start = FarStart(d);
  Limit l;
  l.side = side;
  l.atInfinity = true;
  Point(&p)[3] = l.probes;
  for (int k = 0; k < 3; ++k) p[k] = Probe(f, side * start * std::pow(10.0, k));
  Trend t = TrendOf(p);
  if (!t.defined) {
    l.outcome = LimitOutcome::kUndefined;
    study.limits.push_back(l);
    return;
  }
  if (t.infinite != 0 && p[2].kind == PointKind::kUnbounded) {
    // Beyond the range of Real: the sign is that of the last value still in range.
    for (Real x = start; x >= 1; x /= 10) {
      const Point q = Probe(f, side * x);
      if (q.Finite() && q.y != 0) {
        t.infinite = q.y > 0 ? 1 : -1;
        break;
      }
    }
  }
  if (t.finite) {
    l.outcome = LimitOutcome::kFinite;
    l.value = t.value;
    Asymptote a;
    a.kind = Asymptote::Kind::kHorizontal;
    a.side = side;
    a.q = t.value;
    study.horizontal.push_back(a);
    study.limits.push_back(l);
    return;
  }
  if (t.infinite == 0) {
    study.limits.push_back(l);
    return;
  }
  l.outcome = LimitOutcome::kInfinite;
  l.infinite = t.infinite;
  study.limits.push_back(l);
  // Oblique: m = lim f(x)/x from the slopes between x and 2x, q = lim f(x) - m x.
  Real m[3];
  Point far[3];
  for (int k = 0; k < 3; ++k) {
    const Point q = Probe(f, 2 * p[k].x);
    if (!p[k].Finite() || !q.Finite()) return;
    m[k] = Slope(p[k], q);
    far[k] = p[k];
  }
  const Real mStep = std::fabs(m[2] - m[1]);
  if (!(mStep <= 1e-6 * (1 + std::fabs(m[2])) && mStep <= std::fabs(m[1] - m[0]) + 1e-12)) return;
  const Real slope =
      RoundingsNear(m[2], std::max(2 * mStep, 1e-12 * (1 + std::fabs(m[2])))).front();
  if (std::fabs(slope) < 1e-9) return;  // f grows slower than x: no oblique asymptote
  Real q[3];
  for (int k = 0; k < 3; ++k) q[k] = far[k].y - slope * far[k].x;
  const Real qStep = std::fabs(q[2] - q[1]);
  if (!(qStep <= 1e-5 * (1 + std::fabs(q[2])) && qStep <= std::fabs(q[1] - q[0]) + 1e-9)) return;
  Asymptote a;
  a.kind = Asymptote::Kind::kOblique;
  a.side = side;
  a.m = slope;
  a.q = RoundingsNear(q[2], std::max(2 * qStep, 1e-9 * (1 + std::fabs(q[2])))).front();
  study.oblique.push_back(a);
}

}  // namespace

void StudyLimits(const Text& f, const Domain& d, Study& study) {
  InfinityLimit(f, d, -1, study);
  // The places inside [a; b] where f has no value, in increasing x: the open borders of
  // the domain, each from the side where f has values.
  for (const Segment& s : d.segments) {
    if (!s.fromIsEnd && !s.fromIncluded) SideLimit(f, d, s.from, +1, study);
    if (!s.toIsEnd && !s.toIncluded) SideLimit(f, d, s.to, -1, study);
  }
  InfinityLimit(f, d, +1, study);
  // A point without value where both sides have the same finite limit: a hole.
  for (const Real x : d.points) {
    const Limit* left = nullptr;
    const Limit* right = nullptr;
    for (const Limit& l : study.limits) {
      if (l.atInfinity || l.x != x) continue;
      (l.side < 0 ? left : right) = &l;
    }
    if (left != nullptr && right != nullptr && left->value && right->value &&
        std::fabs(*left->value - *right->value) <= 1e-6 * (1 + std::fabs(*left->value))) {
      study.holes.push_back({x, *right->value});
    }
  }
}

}  // namespace curvatel::study
