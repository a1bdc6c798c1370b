// Extrema from the changes of sign of f' between samples, each refined by bisection on
// the sign of a centred difference until x is known within 1e-12 of the interval's
// width; the intervals of monotony lie between them.
#include "study/engine/first_derivative.h"

#include <algorithm>
#include <cmath>

#include "study/engine/high_precision.h"
#include "study/engine/local_scale.h"
#include "study/engine/refine.h"
#include "study/engine/tolerances.h"
#include "symbolic/evaluate.h"
#include "symbolic/exact.h"

namespace curvatel::study {
namespace {

// The signs of the differences between neighbouring samples, 0 left out: each entry is
// the sample where a run of one sign starts.
struct SlopeRun {
  size_t first = 0;  // the run's first difference is s[first + 1] - s[first]
  size_t last = 0;   // and its last one s[last + 1] - s[last]
  int sign = 0;
};

std::vector<SlopeRun> SlopeRuns(const std::vector<Point>& s) {
  std::vector<SlopeRun> runs;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const Real diff = s[i + 1].y - s[i].y;
    const Real noise = 1e-14 * (std::fabs(s[i].y) + std::fabs(s[i + 1].y));
    const int sign = diff > noise ? 1 : diff < -noise ? -1 : 0;
    if (sign == 0) continue;
    if (runs.empty() || runs.back().sign != sign) runs.push_back({i, i, sign});
    runs.back().last = i;
  }
  return runs;
}

// The sign of f' on (l; r), which holds no extremum: from two points inside, their
// values decided at 50 digits where the doubles cannot tell them apart.
int Direction(const Text& f, const symbolic::SymbolicStudy& exact, Real l, Real r) {
  const Point p = DecidedProbe(f, exact, l + (r - l) * 0.25);
  const Point q = DecidedProbe(f, exact, l + (r - l) * 0.75);
  if (!p.Finite() || !q.Finite()) return 0;
  const Real noise = 1e-13 * (std::fabs(p.y) + std::fabs(q.y));
  return q.y - p.y > noise ? 1 : q.y - p.y < -noise ? -1 : 0;
}

// The x in [l; r] where f is greatest (or least), by the golden section on its values:
// for a corner, where f is unimodal around the turning point.
Real GoldenExtreme(const Text& f, Real l, Real r, bool greatest, Real tol) {
  constexpr Real kGolden = 0.6180339887498949;
  for (int i = 0; i < 200 && r - l > tol; ++i) {
    const Point p1 = Probe(f, r - kGolden * (r - l));
    const Point p2 = Probe(f, l + kGolden * (r - l));
    if (!p1.Finite() || !p2.Finite() || p1.x >= p2.x) break;
    const bool first = greatest ? p1.y > p2.y : p1.y < p2.y;
    (first ? r : l) = first ? p2.x : p1.x;
  }
  return ReadX((l + r) / 2);
}

// A turning point: where f' changes sign between the samples l and r of the segment,
// bisected on the sign of a centred difference, then, where f is smooth, on the sign of a
// finer estimate with a step a thousand times larger, its error cancelled, so that the
// rounding of the values no longer blurs where f' is 0; reported at the coarsest
// decimal where f is still as high (or low).
Point TurningPoint(const Text& f, const Segment& seg, Real l, Real r, bool max, Real w) {
  const Real h = 1e-7 * w;
  const Real from = std::max(l, seg.from + 2 * h);
  const Real to = std::min(r, seg.to - 2 * h);
  const Bisection plain = BisectSignRange(f, Follow::kSlope, from, to, h, kRefine * w);
  Real x = plain.x;
  if (IsCorner(f, x, w)) {
    // A corner: the centred differences straddle it within h of it and point the wrong
    // way there, so f itself is followed, by the golden section on its values.
    x = GoldenExtreme(f, std::max(from, x - 40 * h), std::min(to, x + 40 * h), max,
                      kFineRefine * w);
  } else {
    const Real fine = 1e-4 * w;
    const Real l2 = std::max(x - 1e-6 * w, seg.from + 3 * fine);
    const Real r2 = std::min(x + 1e-6 * w, seg.to - 3 * fine);
    const int atLeft = l2 < r2 ? FineSlopeSign(f, l2, fine) : 0;
    const int atRight = l2 < r2 ? FineSlopeSign(f, r2, fine) : 0;
    if (atLeft != 0 && atRight != 0 && atLeft != atRight) {
      // The finer estimate is kept only within what the plain one leaves open: its long
      // step is wrong where f bends sharply within it (e^(-5x)/x at -1/5 over [-100; 100],
      // where it moved x by 3·10⁻⁵).
      const Real better = BisectSign(f, Follow::kFineSlope, l2, r2, fine, kFineRefine * w);
      if (std::fabs(better - x) <= plain.halfWidth + kRefine * w) x = better;
    }
  }
  Point best = Probe(f, x);
  for (const Real c : RoundingsNear(x, kRounding * w)) {
    const Point p = Probe(f, c);
    const Real slack = 1e-15 * (1 + std::fabs(best.y));
    if (p.Finite() && (max ? p.y >= best.y - slack : p.y <= best.y + slack)) {
      best = p;
      break;
    }
  }
  return best;
}

// f is continuous at x: the gap between its values either side shrinks with the step
// (a jump, as FACT has at whole numbers, keeps it).
bool ContinuousAt(const Text& f, Real x, Real w) {
  const Point l1 = Probe(f, x - 1e-6 * w);
  const Point r1 = Probe(f, x + 1e-6 * w);
  const Point l2 = Probe(f, x - 1e-9 * w);
  const Point r2 = Probe(f, x + 1e-9 * w);
  if (!l1.Finite() || !r1.Finite() || !l2.Finite() || !r2.Finite()) return false;
  const Real near = std::fabs(r2.y - l2.y);
  return near < 0.5 * std::fabs(r1.y - l1.y) || near <= 1e-12 * (1 + std::fabs(r2.y));
}

// The place of a kink between l and r: the x where the slopes of the chords either side
// differ most, the search narrowed fourfold at each step around the best of seven.
Real LocateKink(const Text& f, Real l, Real r, Real tol) {
  for (int step = 0; step < 60 && r - l > tol; ++step) {
    const Real h = (r - l) / 8;
    Real best = (l + r) / 2;
    Real most = -1;
    for (int j = 1; j <= 7; ++j) {
      const Point c = Probe(f, l + j * h);
      const Point a = Probe(f, c.x - h);
      const Point b = Probe(f, c.x + h);
      if (!a.Finite() || !b.Finite() || !c.Finite()) continue;
      const Real m = std::fabs(Slope(c, b) - Slope(a, c));
      if (m > most) {
        most = m;
        best = c.x;
      }
    }
    l = best - h;
    r = best + h;
  }
  return (l + r) / 2;
}

// The points of the segment where f is continuous but has no derivative (corners,
// cusps, vertical tangents) that no turning point explains: each shows in the samples
// as a second difference far above those two samples away on both sides.
std::vector<std::pair<Real, Tangent>> Kinks(const Text& f, const std::vector<Point>& s,
                                            const std::vector<Real>& known, Real w) {
  std::vector<std::pair<Real, Tangent>> kinks;
  std::vector<Real> dd(s.size(), 0);
  for (size_t i = 1; i + 1 < s.size(); ++i)
    dd[i] = std::fabs(SecondDifference(s[i - 1], s[i], s[i + 1]));
  for (size_t i = 3; i + 3 < s.size(); ++i) {
    const Real step = s[i + 1].x - s[i - 1].x;
    const Real noise =
        1e-10 * (std::fabs(s[i - 1].y) + std::fabs(s[i].y) + std::fabs(s[i + 1].y)) / (step * step);
    if (!(dd[i] > noise && dd[i] >= dd[i - 1] && dd[i] > dd[i + 1] &&
          dd[i] > 30 * std::max(dd[i - 2], dd[i + 2]))) {
      continue;
    }
    const Real x = LocateKink(f, s[i - 1].x, s[i + 1].x, kRefine * w);
    bool seen = false;
    for (const Real k : known) seen = seen || std::fabs(k - x) <= 1e-6 * w;
    if (seen || !ContinuousAt(f, x, w)) continue;
    Real at = x;
    Tangent tangent = TangentAt(f, x, w);
    for (const Real c : RoundingsNear(x, kRounding * w)) {
      if (const Tangent t = TangentAt(f, c, w); t != Tangent::kSmooth) {
        at = c;
        tangent = t;
        break;
      }
    }
    if (tangent != Tangent::kSmooth) kinks.push_back({at, tangent});
  }
  return kinks;
}

// The kind of an extremum at x from its tangent; a border of the domain notes a
// vertical half-tangent.
void Classify(const Text& f, Extremum& e, Real w) {
  if (e.kind == ExtremumKind::kDomainBorder) {
    e.verticalHalfTangent = OneSidedSlope(f, e.x, e.domainSide, w).infinite;
    return;
  }
  switch (TangentAt(f, e.x, w)) {
    case Tangent::kSmooth:
      e.kind = ExtremumKind::kStationary;
      break;
    case Tangent::kCusp:
      e.kind = ExtremumKind::kCusp;
      break;
    case Tangent::kCorner:
    case Tangent::kVertical:
      e.kind = ExtremumKind::kCorner;
      break;
  }
  e.differentiable = e.kind == ExtremumKind::kStationary;
}

// An extremum is absolute when no value of f in [a; b] goes beyond it and f is bounded
// on that side.
void MarkAbsolute(const Domain& d, const Study& study, std::vector<Extremum>& found,
                  const std::vector<bool>& isMax) {
  Real highest = -HUGE_VAL;
  Real lowest = HUGE_VAL;
  bool unboundedAbove = false;
  bool unboundedBelow = false;
  for (const Point& p : d.grid) {
    if (p.Finite()) {
      highest = std::max(highest, p.y);
      lowest = std::min(lowest, p.y);
    } else if (p.kind == PointKind::kUnbounded) {
      unboundedAbove = unboundedAbove || !(p.y < 0);
      unboundedBelow = unboundedBelow || !(p.y > 0);
    }
  }
  for (const Extremum& e : found) {
    highest = std::max(highest, e.y);
    lowest = std::min(lowest, e.y);
  }
  for (const Limit& l : study.limits) {
    if (l.atInfinity) continue;  // outside [a; b]
    if (l.infinite > 0) unboundedAbove = true;
    if (l.infinite < 0) unboundedBelow = true;
    if (l.outcome == LimitOutcome::kOscillating && !l.bounded)
      unboundedAbove = unboundedBelow = true;
  }
  for (size_t k = 0; k < found.size(); ++k) {
    Extremum& e = found[k];
    const Real slack = 1e-9 * (1 + std::fabs(e.y));
    e.absolute = isMax[k] ? !unboundedAbove && e.y >= highest - slack
                          : !unboundedBelow && e.y <= lowest + slack;
  }
}

// Whether x is a point without value, or as near one as the evaluator's rounding
// reaches: never an extremum, whatever values the rounding gives around it.
bool AtPointWithoutValue(const Domain& d, Real x) {
  for (const Real p : d.points) {
    if (std::fabs(p - x) <= kSamePlace * d.width) return true;
  }
  for (const Range& g : d.gaps) {
    if ((g.fromIncluded ? x >= g.from : x > g.from) && (g.toIncluded ? x <= g.to : x < g.to))
      return true;
  }
  return false;
}

}  // namespace

// The exact place of a maximum (max) or minimum that the doubles know only roughly,
// where f is too flat for its values to place it (a multiple zero of f', such as
// -4cos x·(1 + sin x) at -5π/2): a closed form within 10⁻⁴ of x where f' vanishes at 50
// digits and changes sign the way the extremum needs; nullopt when there is none.
std::optional<Real> ExactTurningPoint(const symbolic::SymbolicStudy& exact, Real x, bool max) {
  if (!exact.available || !exact.first) return std::nullopt;
  return ExactSignChange(*exact.first, exact.factorZeros[1], x, 1e-4 * (1 + std::fabs(x)),
                         max ? 1 : -1);
}

void StudyFirstDerivative(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                          Study& study) {
  const Real w = d.width;
  std::vector<Extremum> found;
  std::vector<bool> isMax;
  for (const Segment& seg : d.segments) {
    const std::vector<Point> s = SamplesInside(d, seg);
    std::vector<Real> cuts = {seg.from};
    const std::vector<SlopeRun> runs = SlopeRuns(s);
    for (size_t k = 1; k < runs.size(); ++k) {
      // The change lies between the last sample of the run before and the first of this.
      const bool max = runs[k - 1].sign > 0;
      Point best = TurningPoint(f, seg, s[runs[k - 1].last].x, s[runs[k].first + 1].x, max, w);
      // Only where the usual search near x finds no closed form: the wider one is costly.
      if (best.Finite() && exact.available && !symbolic::ExactZero(exact, 1, best.x)) {
        if (const std::optional<Real> at = ExactTurningPoint(exact, best.x, max)) {
          const Point p = Probe(f, *at);
          if (p.Finite()) best = p;
        }
      }
      if (!best.Finite() || AtPointWithoutValue(d, best.x) || InStretch(study.zeroOn, best.x))
        continue;
      Extremum e;
      e.x = best.x;
      e.y = std::fabs(best.y) <= 1e-12 * LocalScale(f, best.x, w, d.scale) ? 0 : best.y;
      Classify(f, e, w);
      found.push_back(e);
      isMax.push_back(max);
      cuts.push_back(e.x);
    }
    // The kinks that are no extrema cut the intervals of monotony as well.
    for (const auto& [x, tangent] : Kinks(f, s, cuts, w)) {
      bool inside = false;
      for (const Range& r : study.zeroOn) inside = inside || (x > r.from && x < r.to);
      if (inside) continue;
      const Point p = Probe(f, x);
      study.kinks.push_back({p.x, p.y,
                             tangent == Tangent::kCusp       ? KinkKind::kCusp
                             : tangent == Tangent::kVertical ? KinkKind::kVertical
                                                             : KinkKind::kCorner});
      cuts.push_back(p.x);
    }
    // Where f is 0 throughout, it is constant: the ends of such a stretch cut too.
    for (const Range& r : study.zeroOn) {
      for (const Real end : {r.from, r.to}) {
        if (end > seg.from && end < seg.to) cuts.push_back(end);
      }
    }
    std::sort(cuts.begin() + 1, cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.push_back(seg.to);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int dir = InStretch(study.zeroOn, (cuts[k] + cuts[k + 1]) / 2)
                          ? 0
                          : Direction(f, exact, cuts[k], cuts[k + 1]);
      if (dir > 0) study.increasing.push_back({cuts[k], cuts[k + 1]});
      if (dir < 0) study.decreasing.push_back({cuts[k], cuts[k + 1]});
      if (dir == 0) study.constant.push_back({cuts[k], cuts[k + 1]});
      // The borders of the domain inside the interval, where f has a value: a maximum
      // where f decreases away from it, a minimum where it increases.
      const bool first = k == 0;
      const bool last = k + 2 == cuts.size();
      if (first && !seg.fromIsEnd && seg.fromIncluded && dir != 0) {
        Extremum e{seg.from, seg.fromValue, false, false, ExtremumKind::kDomainBorder, +1};
        Classify(f, e, w);
        found.push_back(e);
        isMax.push_back(dir < 0);
      }
      if (last && !seg.toIsEnd && seg.toIncluded && dir != 0) {
        Extremum e{seg.to, seg.toValue, false, false, ExtremumKind::kDomainBorder, -1};
        Classify(f, e, w);
        found.push_back(e);
        isMax.push_back(dir > 0);
      }
    }
  }
  MarkAbsolute(d, study, found, isMax);
  for (size_t k = 0; k < found.size(); ++k)
    (isMax[k] ? study.maxima : study.minima).push_back(found[k]);
  const auto byX = [](const Extremum& a, const Extremum& b) { return a.x < b.x; };
  std::sort(study.maxima.begin(), study.maxima.end(), byX);
  std::sort(study.minima.begin(), study.minima.end(), byX);
}

}  // namespace curvatel::study
