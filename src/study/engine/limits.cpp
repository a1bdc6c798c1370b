// Limits by evaluation at points closer and closer to where they are taken: at
// distances 10⁻³, 10⁻⁶ and 10⁻⁹ of the interval's width from a point, and at 10⁶, 10⁷
// and 10⁸ (or more, for a far interval) for ±∞. Three values alone cannot tell a
// bounded oscillation from growth (sin(x)+2 at 10⁶, 10⁷, 10⁸ reads 1,65, 2,42, 2,93), so
// each of them opens a window of many more values, from that distance to twice it: a
// function that rises and falls inside the windows, and keeps doing so as they move
// out, has no limit. Where the rules decide a limit (symbolic::ExactLimit), their
// outcome is the limit and the values only confirm it.
#include "study/engine/limits.h"

#include <algorithm>
#include <cmath>

#include "study/engine/high_precision.h"
#include "study/engine/trend.h"
#include "symbolic/evaluate.h"

namespace curvatel::study {
namespace {

// Values of f in one window, from distance `near` to twice it.
constexpr int kWindowPoints = 48;
// A swing below this share of the magnitudes met in evaluating f may be a cancellation's.
constexpr Real kCancelledSwing = 1e-9;

struct Window {
  bool gap = false;     // a point without value inside
  bool beyond = false;  // a point beyond the range inside
  Real low = HUGE_VAL;
  Real high = -HUGE_VAL;
  // The back-and-forth part of the path of the values: their total variation less the
  // net change, halved. 0 for a monotone f, about the swing for an oscillating one.
  Real swing = 0;
  Real scale = 0;  // the largest magnitude seen
  Real noise = 0;  // the rounding noise of the values at the window's far end
};

// The window of the distances [near; 2 near] from x towards side (x = 0 and side ±1
// with near far out for ±∞).
Window WindowAt(const Text& f, const symbolic::SymbolicStudy* exact, Real x, int side, Real near) {
  Window w;
  Real total = 0;
  Real first = 0;
  Real last = 0;
  bool any = false;
  for (int j = 0; j < kWindowPoints; ++j) {
    // Irregular steps, so that no period of f matches them.
    const Real t = 1 + (j + 0.5 * std::sin(1.7 * j + 0.3) * 0.5) / kWindowPoints;
    const Real at = x + side * near * t;
    const Point p = exact != nullptr ? DecidedProbe(f, *exact, at) : Probe(f, at);
    if (!p.Defined()) {
      w.gap = true;
      continue;
    }
    if (!p.Finite()) {
      w.beyond = true;
      continue;
    }
    w.low = std::min(w.low, p.y);
    w.high = std::max(w.high, p.y);
    w.scale = std::max(w.scale, std::fabs(p.y));
    if (any) total += std::fabs(p.y - last);
    if (!any) first = p.y;
    last = p.y;
    any = true;
  }
  w.swing = (total - std::fabs(last - first)) / 2;
  w.noise = kRoundingPerX * std::fabs(x + side * 2 * near);
  return w;
}

// A swing above rounding noise: values that rise and fall by more than their last
// digits, and by more than the arithmetic at such x can tell apart.
bool Swings(const Window& w) {
  return w.swing > std::max(1e-9 * (1 + w.scale), w.noise);
}

// The three values nearest the place (at x + side·near[k]) and their windows, decided at
// 50 digits when the doubles' windows show a swing that a cancellation may have made, far
// below the magnitudes met on the way (x·x² - x³ far out: 10⁹ among 10²⁴); the swing of
// sin x far out is 1 beside x. Other values need no deciding and cost nothing more.
// Gives whether they were decided.
bool ProbesAndWindows(const Text& f, const symbolic::SymbolicStudy& exact, Real x, int side,
                      const Real (&near)[3], Point (&p)[3], Window (&w)[3]) {
  bool decide = false;
  for (int k = 0; k < 3; ++k) {
    w[k] = WindowAt(f, nullptr, x, side, near[k]);
    if (decide || !exact.available || !Swings(w[k])) continue;
    // The magnitudes met, from one traced value at the window's middle.
    GuardTrace trace;
    const Point middle = Probe(f, x + side * near[k] * 1.5, trace);
    decide = w[k].swing <= kCancelledSwing * std::max(trace.largest, std::fabs(middle.y));
  }
  for (int k = 0; k < 3; ++k) {
    if (decide) w[k] = WindowAt(f, &exact, x, side, near[k]);
    p[k] = decide ? DecidedProbe(f, exact, x + side * near[k]) : Probe(f, x + side * near[k]);
  }
  return decide;
}

// What the three windows say: kOscillating (with the bounds, when f stays bounded) or
// kInfinite when the values swing and keep swinging; nothing when they do not swing,
// or their swing dies away, which is for the three values to decide.
bool OscillationOf(const Window (&w)[3], Limit& l) {
  // Every window swings, the nearest as much as the others: rounding noise, which grows
  // as a limit at a point is approached ((x*x-4)/(x-2) near 2), swings only in the last.
  if (!Swings(w[0]) || !Swings(w[1]) || !Swings(w[2]) || w[2].swing < 0.3 * w[1].swing ||
      w[1].swing < 0.3 * w[0].swing || w[2].beyond) {
    return false;
  }
  // Swinging, but above everything before: f grows without bound all the same (x + sin x).
  if (w[2].low > 0 && w[2].low > 10 * w[0].high) {
    l.outcome = LimitOutcome::kInfinite;
    l.infinite = 1;
    return true;
  }
  if (w[2].high < 0 && w[2].high < 10 * w[0].low) {
    l.outcome = LimitOutcome::kInfinite;
    l.infinite = -1;
    return true;
  }
  l.outcome = LimitOutcome::kOscillating;
  l.bounded = w[2].scale <= 4 * (1 + w[0].scale);
  l.low = std::min({w[0].low, w[1].low, w[2].low});
  l.high = std::max({w[0].high, w[1].high, w[2].high});
  return true;
}

// Fills the outcome from the windows and the three values.
void Decide(const Window (&w)[3], const Trend& t, Limit& l) {
  if (OscillationOf(w, l)) return;
  if (t.finite) {
    l.outcome = LimitOutcome::kFinite;
    l.value = t.value;
  } else if (t.infinite != 0) {
    l.outcome = LimitOutcome::kInfinite;
    l.infinite = t.infinite;
  } else {
    // Moving one way without settling or growing (2/ln(x*x+1) far out): not shown.
    l.outcome = LimitOutcome::kUndecided;
  }
}

// The limit the rules decided at the place of l, when they did: its outcome replaces
// what the values showed (2/ln(x*x+1) → 0 at ±∞ far too slowly for them).
void TakeRules(const symbolic::SymbolicStudy& exact, Limit& l) {
  if (!exact.available || l.outcome == LimitOutcome::kUndefined) return;
  for (const symbolic::ExactLimit& r : exact.limits) {
    if (r.atInfinity != l.atInfinity || r.side != l.side) continue;
    if (!l.atInfinity && (!r.x || std::fabs(r.x->approx - l.x) > 1e-6 * (1 + std::fabs(l.x))))
      continue;
    if (r.value) {
      const std::optional<double> v = symbolic::ValueOf(*r.value);
      if (!v) continue;
      l.outcome = LimitOutcome::kFinite;
      l.value = *v;
      l.infinite = 0;
    } else if (r.infinite != 0) {
      l.outcome = LimitOutcome::kInfinite;
      l.value.reset();
      l.infinite = r.infinite;
    } else if (r.none) {
      if (l.outcome != LimitOutcome::kOscillating) l.bounded = false;
      l.outcome = LimitOutcome::kOscillating;
      l.value.reset();
      l.infinite = 0;
    } else {
      continue;
    }
    l.rules = r;
    return;
  }
}

// The limit for x → p from the side, where f has values on that side.
void SideLimit(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact, Real x,
               int side, Study& study) {
  Limit l;
  l.x = x;
  l.side = side;
  Window w[3];
  Real near[3];
  for (int k = 0; k < 3; ++k) near[k] = d.width * std::pow(10.0, -3.0 * (k + 1));
  ProbesAndWindows(f, exact, x, side, near, l.probes, w);
  Decide(w, TrendOf(l.probes), l);
  TakeRules(exact, l);
  study.limits.push_back(l);
  if (l.outcome == LimitOutcome::kInfinite &&
      (study.vertical.empty() || study.vertical.back().x != x)) {
    Asymptote a;
    a.kind = Asymptote::Kind::kVertical;
    a.x = x;
    study.vertical.push_back(a);
  }
}

Real FarStart(const Domain& d) {
  return std::min<Real>(1e30, std::max<Real>(1e6, 1e3 * std::max(std::fabs(d.a), std::fabs(d.b))));
}

void InfinityLimit(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact, int side,
                   Study& study) {
  const Real start = FarStart(d);
  Limit l;
  l.side = side;
  l.atInfinity = true;
  Point(&p)[3] = l.probes;
  Window w[3];
  Real distance[3];
  for (int k = 0; k < 3; ++k) distance[k] = start * std::pow(10.0, k);
  const bool decided = ProbesAndWindows(f, exact, 0, side, distance, p, w);
  Trend t = TrendOf(p);
  if (!t.defined || w[2].gap) {
    l.outcome = LimitOutcome::kUndefined;
    study.limits.push_back(l);
    return;
  }
  if (t.infinite != 0 && p[2].kind == PointKind::kUnbounded && p[2].y == 0) {
    // Beyond the range of Real with no sign known: that of the last value still in range.
    Real x = start;
    for (int step = 0; step < 400 && x >= 1; ++step, x /= 10) {
      const Point q = Probe(f, side * x);
      if (q.Finite() && q.y != 0) {
        t.infinite = q.y > 0 ? 1 : -1;
        break;
      }
    }
  }
  Decide(w, t, l);
  TakeRules(exact, l);
  if (l.outcome == LimitOutcome::kFinite) {
    Asymptote a;
    a.kind = Asymptote::Kind::kHorizontal;
    a.side = side;
    a.q = *l.value;
    study.horizontal.push_back(a);
    study.limits.push_back(l);
    return;
  }
  study.limits.push_back(l);
  if (l.outcome != LimitOutcome::kInfinite) return;
  if (l.rules) {
    // The rules' asymptote y = m·x + q, where they found one.
    for (const symbolic::ExactLimit& r : exact.limits) {
      if (!r.atInfinity || r.side != side || !r.m || !r.q) continue;
      const std::optional<double> m = symbolic::ValueOf(*r.m);
      const std::optional<double> q = symbolic::ValueOf(*r.q);
      if (!m || !q) continue;
      Asymptote a;
      a.kind = Asymptote::Kind::kOblique;
      a.side = side;
      a.m = *m;
      a.q = *q;
      study.oblique.push_back(a);
      return;
    }
  }
  if (Swings(w[2])) return;
  // Oblique: m = lim f(x)/x from the slopes between x and 2x, q = lim f(x) - m x.
  Real m[3];
  Point far[3];
  for (int k = 0; k < 3; ++k) {
    const Point q = decided ? DecidedProbe(f, exact, 2 * p[k].x) : Probe(f, 2 * p[k].x);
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

namespace {

// The least (or greatest) value of f on one period from a, by samples and the golden
// section around the best of them.
Real ExtremeOverPeriod(const Text& f, Real a, Real period, bool greatest) {
  constexpr int kPoints = 1000;
  const Real step = period / kPoints;
  const auto better = [&](const Point& p, Real best) {
    return p.Finite() && (greatest ? p.y > best : p.y < best);
  };
  Real best = greatest ? -HUGE_VAL : HUGE_VAL;
  Real at = a;
  for (int i = 0; i <= kPoints; ++i) {
    const Point p = Probe(f, a + i * step);
    if (better(p, best)) {
      best = p.y;
      at = p.x;
    }
  }
  constexpr Real kGolden = 0.6180339887498949;
  Real l = at - step;
  Real r = at + step;
  for (int i = 0; i < 80 && r - l > 1e-12 * (1 + std::fabs(at)); ++i) {
    const Point p1 = Probe(f, r - kGolden * (r - l));
    const Point p2 = Probe(f, l + kGolden * (r - l));
    if (better(p1, best)) best = p1.y;
    if (better(p2, best)) best = p2.y;
    const bool firstBetter =
        p1.Finite() && (!p2.Finite() || (greatest ? p1.y > p2.y : p1.y < p2.y));
    (firstBetter ? r : l) = (firstBetter ? p2.x : p1.x);
  }
  return best;
}

}  // namespace

void OscillationBounds(const Text& f, const Domain& d, Study& study) {
  if (!study.period || study.to - study.from < study.period->value) return;
  // A periodic f that is not constant has no limit at ±∞. It is bounded there when it
  // is bounded over a period of [a; b]: no infinite limit inside, nothing beyond the
  // range (2/cos(x) is not, whatever values its windows far out met).
  bool bounded = study.beyondRange.empty() && study.vertical.empty();
  for (const Limit& l : study.limits) {
    if (l.atInfinity) continue;
    if (l.outcome == LimitOutcome::kInfinite) bounded = false;
    if (l.outcome == LimitOutcome::kOscillating && !l.bounded) bounded = false;
  }
  Real low = HUGE_VAL;
  Real high = -HUGE_VAL;
  if (bounded) {
    for (const Extremum& e : study.maxima) high = std::max(high, e.y);
    for (const Extremum& e : study.minima) low = std::min(low, e.y);
    high = std::max(high, ExtremeOverPeriod(f, d.a, study.period->value, true));
    low = std::min(low, ExtremeOverPeriod(f, d.a, study.period->value, false));
    bounded = low <= high;
  }
  for (Limit& l : study.limits) {
    if (!l.atInfinity || l.outcome == LimitOutcome::kUndefined) continue;
    l.outcome = LimitOutcome::kOscillating;
    l.value.reset();
    l.infinite = 0;
    l.bounded = bounded;
    l.low = bounded ? low : 0;
    l.high = bounded ? high : 0;
  }
  // No limit, so no horizontal or oblique asymptote either.
  study.horizontal.clear();
  study.oblique.clear();
}

void StudyLimits(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                 Study& study) {
  InfinityLimit(f, d, exact, -1, study);
  // The places inside [a; b] where f has no value, in increasing x: the open borders of
  // the domain, each from the side where f has values.
  for (const Segment& s : d.segments) {
    if (!s.fromIsEnd && !s.fromIncluded) SideLimit(f, d, exact, s.from, +1, study);
    if (!s.toIsEnd && !s.toIncluded) SideLimit(f, d, exact, s.to, -1, study);
  }
  InfinityLimit(f, d, exact, +1, study);
  // A point without value where both sides have the same finite limit: a hole.
  for (const Real x : d.points) {
    const Limit* left = nullptr;
    const Limit* right = nullptr;
    for (const Limit& l : study.limits) {
      if (l.atInfinity || l.x != x) continue;
      (l.side < 0 ? left : right) = &l;
    }
    if (left == nullptr || right == nullptr) continue;
    Discontinuity c;
    c.x = x;
    if (left->value && right->value) {
      c.left = *left->value;
      c.right = *right->value;
      const bool same = std::fabs(c.left - c.right) <= 1e-6 * (1 + std::fabs(c.left));
      c.kind = same ? DiscontinuityKind::kRemovable : DiscontinuityKind::kJump;
      if (same) study.holes.push_back({x, c.right});
    } else if (left->outcome == LimitOutcome::kUndecided ||
               right->outcome == LimitOutcome::kUndecided) {
      continue;  // not shown either way
    }
    study.discontinuities.push_back(c);
  }
}

}  // namespace curvatel::study
