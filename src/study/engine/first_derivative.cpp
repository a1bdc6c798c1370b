// Extrema from the changes of sign of f' between samples, each refined by bisection on
// the sign of a centred difference until x is known within 1e-12 of the interval's
// width; the intervals of monotony lie between them.
#include "study/engine/first_derivative.h"

#include <algorithm>
#include <cmath>

#include "study/engine/refine.h"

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

// The sign of f' on (l; r), which holds no extremum: from two points inside.
int Direction(const Text& f, Real l, Real r) {
  const Point p = Probe(f, l + (r - l) * 0.25);
  const Point q = Probe(f, l + (r - l) * 0.75);
  if (!p.Finite() || !q.Finite()) return 0;
  const Real noise = 1e-13 * (std::fabs(p.y) + std::fabs(q.y));
  return q.y - p.y > noise ? 1 : q.y - p.y < -noise ? -1 : 0;
}

}  // namespace

void StudyFirstDerivative(const Text& f, const Domain& d, Study& study) {
  const Real w = d.width;
  std::vector<Extremum> found;
  std::vector<bool> isMax;
  for (const Segment& seg : d.segments) {
    const std::vector<Point> s = SamplesInside(d, seg);
    std::vector<Real> cuts = {seg.from};
    const std::vector<SlopeRun> runs = SlopeRuns(s);
    for (size_t k = 1; k < runs.size(); ++k) {
      // The change lies between the last sample of the run before and the first of this.
      const Real l = s[runs[k - 1].last].x;
      const Real r = s[runs[k].first + 1].x;
      const Real h = 1e-7 * w;
      Real x = BisectSign(f, Follow::kSlope, std::max(l, seg.from + 2 * h),
                          std::min(r, seg.to - 2 * h), h, 1e-12 * w);
      // Where f is smooth the slope's sign is followed again with a step a thousand times
      // larger, its error cancelled, so that the rounding of the values no longer blurs
      // where f' is 0.
      if (!IsCorner(f, x, w)) {
        const Real fine = 1e-4 * w;
        const Real l2 = std::max(x - 1e-6 * w, seg.from + 3 * fine);
        const Real r2 = std::min(x + 1e-6 * w, seg.to - 3 * fine);
        const int atLeft = l2 < r2 ? FineSlopeSign(f, l2, fine) : 0;
        const int atRight = l2 < r2 ? FineSlopeSign(f, r2, fine) : 0;
        if (atLeft != 0 && atRight != 0 && atLeft != atRight) {
          x = BisectSign(f, Follow::kFineSlope, l2, r2, fine, 1e-13 * w);
        }
      }
      const bool max = runs[k - 1].sign > 0;
      Point best = Probe(f, x);
      for (const Real c : RoundingsNear(x, 1e-10 * w)) {
        const Point p = Probe(f, c);
        const Real slack = 1e-15 * (1 + std::fabs(best.y));
        if (p.Finite() && (max ? p.y >= best.y - slack : p.y <= best.y + slack)) {
          best = p;
          break;
        }
      }
      if (!best.Finite()) continue;
      Extremum e;
      e.x = best.x;
      e.y = std::fabs(best.y) <= 1e-12 * d.scale ? 0 : best.y;
      e.differentiable = !IsCorner(f, e.x, w);
      e.kind = e.differentiable ? ExtremumKind::kStationary : ExtremumKind::kCorner;
      found.push_back(e);
      isMax.push_back(max);
      cuts.push_back(e.x);
    }
    cuts.push_back(seg.to);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int dir = Direction(f, cuts[k], cuts[k + 1]);
      if (dir > 0) study.increasing.push_back({cuts[k], cuts[k + 1]});
      if (dir < 0) study.decreasing.push_back({cuts[k], cuts[k + 1]});
      // The borders of the domain inside the interval, where f has a value.
      const bool first = k == 0;
      const bool last = k + 2 == cuts.size();
      if (first && !seg.fromIsEnd && seg.fromIncluded && dir != 0) {
        const Point p{seg.from, seg.fromValue, PointKind::kValue};
        if (p.Finite()) {
          found.push_back({p.x, p.y, false, false, ExtremumKind::kDomainBorder, +1});
          isMax.push_back(dir < 0);
        }
      }
      if (last && !seg.toIsEnd && seg.toIncluded && dir != 0) {
        const Point p{seg.to, seg.toValue, PointKind::kValue};
        if (p.Finite()) {
          found.push_back({p.x, p.y, false, false, ExtremumKind::kDomainBorder, -1});
          isMax.push_back(dir > 0);
        }
      }
    }
  }

  // Absolute: no value of f in [a; b] goes beyond it, and f is bounded on that side.
  Real highest = -HUGE_VAL;
  Real lowest = HUGE_VAL;
  bool unboundedAbove = false;
  bool unboundedBelow = false;
  for (const Point& p : d.grid) {
    if (p.Finite()) {
      highest = std::max(highest, p.y);
      lowest = std::min(lowest, p.y);
    } else if (p.kind == PointKind::kUnbounded) {
      unboundedAbove = unboundedBelow = true;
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
  }
  for (size_t k = 0; k < found.size(); ++k) {
    Extremum& e = found[k];
    const Real slack = 1e-9 * (1 + std::fabs(e.y));
    e.absolute = isMax[k] ? !unboundedAbove && e.y >= highest - slack
                          : !unboundedBelow && e.y <= lowest + slack;
    (isMax[k] ? study.maxima : study.minima).push_back(e);
  }
  const auto byX = [](const Extremum& a, const Extremum& b) { return a.x < b.x; };
  std::sort(study.maxima.begin(), study.maxima.end(), byX);
  std::sort(study.minima.begin(), study.minima.end(), byX);
}

}  // namespace curvatel::study
