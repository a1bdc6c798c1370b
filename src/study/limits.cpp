// Limits by evaluation at points closer and closer to where they are taken: at
// distances 10⁻³, 10⁻⁶ and 10⁻⁹ of the interval's width from a point, and at 10⁶, 10⁷
// and 10⁸ (or more, for a far interval) for ±∞.
#include "study/limits.h"

#include <algorithm>
#include <cmath>

#include "study/number_words.h"
#include "study/trend.h"

namespace curvatel::study {
namespace {

// The values of f at the three points, each written as its distance from `near` when
// given (f(1 + 2·10⁻⁸)), so that points very close to it stay apart on paper.
std::string Approach(const Point (&p)[3], const Real* near = nullptr) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) s += ", ";
    std::string x = Num(p[k].x);
    if (near != nullptr) {
      const Real d = p[k].x - *near;
      x = Num(*near) + (d < 0 ? " - " : " + ") + Num(std::fabs(d));
    }
    s += "f(" + x +
         ") = " + (p[k].Finite() ? Num(p[k].y) : std::string("oltre il campo dei numeri"));
  }
  return s;
}

// The limit for x → p from the side, where f has values on that side.
void SideLimit(const Text& f, const Domain& d, Real x, int side, Study& study) {
  Point p[3];
  for (int k = 0; k < 3; ++k) p[k] = Probe(f, x + side * d.width * std::pow(10.0, -3.0 * (k + 1)));
  const Trend t = TrendOf(p);
  Limit l;
  l.where = Side(x, side);
  if (t.finite) {
    l.value = t.value;
    l.text = "f(x) → " + Num(t.value) + " per x → " + l.where;
    l.how = "valori: " + Approach(p, &x);
  } else if (t.infinite != 0) {
    l.infinite = t.infinite;
    l.text = "f(x) → " + Infinity(t.infinite) + " per x → " + l.where;
    l.how = "valori: " + Approach(p, &x);
  } else {
    l.text = "f(x) non tende a un limite per x → " + l.where;
    l.how = "valori: " + Approach(p, &x);
  }
  study.limits.push_back(l);
  if (t.infinite != 0) {
    if (study.vertical.empty() || study.vertical.back().x != x) {
      Asymptote a;
      a.kind = Asymptote::Kind::kVertical;
      a.x = x;
      a.how = l.text + " (" + l.how + ")";
      study.vertical.push_back(a);
    } else {
      study.vertical.back().how += "; " + l.text + " (" + l.how + ")";
    }
  }
}

Real FarStart(const Domain& d) {
  return std::min<Real>(1e30, std::max<Real>(1e6, 1e3 * std::max(std::fabs(d.a), std::fabs(d.b))));
}

void InfinityLimit(const Text& f, const Domain& d, int side, Study& study) {
  const Real start = FarStart(d);
  Point p[3];
  for (int k = 0; k < 3; ++k) p[k] = Probe(f, side * start * std::pow(10.0, k));
  Limit l;
  l.where = Infinity(side);
  l.atInfinity = true;
  Trend t = TrendOf(p);
  if (!t.defined) {
    l.text = "f non è definita per x → " + l.where + ": non ha senso il limite";
    l.how = "valori: nessun valore in " + Approach(p);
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
  const std::string name = "x → " + l.where;
  if (t.finite) {
    l.value = t.value;
    l.text = "f(x) → " + Num(t.value) + " per " + name;
    l.how = "valori: " + Approach(p);
    Asymptote a;
    a.kind = Asymptote::Kind::kHorizontal;
    a.side = side;
    a.q = t.value;
    a.how = l.text + " (" + l.how + ")";
    study.horizontal.push_back(a);
    study.limits.push_back(l);
    return;
  }
  if (t.infinite == 0) {
    l.text = "f(x) non tende a un limite per " + name;
    l.how = "valori: " + Approach(p);
    study.limits.push_back(l);
    return;
  }
  l.infinite = t.infinite;
  l.text = "f(x) → " + Infinity(t.infinite) + " per " + name;
  l.how = "valori: " + Approach(p);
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
  const std::string mx = a.m == 1 ? "x" : a.m == -1 ? "(-x)" : Num(a.m) + "x";
  a.how = "f(x)/x → " + Num(a.m) + " e f(x) - " + mx + " → " + Num(a.q) + " per " + name;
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
      if (l.where == Side(x, -1)) left = &l;
      if (l.where == Side(x, +1)) right = &l;
    }
    if (left != nullptr && right != nullptr && left->value && right->value &&
        std::fabs(*left->value - *right->value) <= 1e-6 * (1 + std::fabs(*left->value))) {
      study.holes.push_back({x, *right->value});
    }
  }
}

}  // namespace curvatel::study
