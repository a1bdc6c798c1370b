// Zeros from the changes of sign between samples, each bisected until x is known within
// 1e-12 of the interval's width, then written at the coarsest decimal where f is still
// as near 0; the sign of each piece between them from its middle. A sample where f is 0
// is a zero only where f vanishes there (decided at 50 digits where the doubles cannot
// tell: an underflowed value is no zero), and the stretches where f is 0 throughout hold
// no zero and no sign.
#include "study/engine/zeros_sign.h"

#include <algorithm>
#include <cmath>

#include "study/engine/high_precision.h"
#include "study/engine/refine.h"
#include "study/engine/tolerances.h"
#include "symbolic/evaluate.h"

namespace curvatel::study {
namespace {

// f counts as 0 at a value this small (against the typical magnitude of f).
bool NearZero(Real y, Real scale) {
  return std::fabs(y) <= 1e-10 * scale;
}

// Without the function's expression to decide it: f is 0 at x and still exactly 0 a
// little way off on both sides, which an isolated zero is not (x*x at 0 is 10⁻¹⁴ there),
// but an underflowed value is.
bool FlatAround(const Text& f, Real x, Real width) {
  const Point l = Probe(f, x - 1e-7 * width);
  const Point r = Probe(f, x + 1e-7 * width);
  return l.Finite() && r.Finite() && l.y == 0 && r.y == 0;
}

// Whether an extremum at x of a value near 0 is a zero of f: with the expression, where
// an exact zero of f lies there or f at 50 digits is below 10⁻¹² of the size of its
// terms ((x - c)² a rounding away from c); without it, as the doubles say.
bool TouchesTheAxis(const symbolic::SymbolicStudy& s, Real x) {
  if (!s.available) return true;
  if (symbolic::ExactZero(s, 0, x)) return true;
  const std::optional<symbolic::SizedValue> v =
      symbolic::EvaluateSized(s.f, symbolic::HighPrecision(x));
  if (!v) return true;
  return boost::multiprecision::abs(v->value) <= symbolic::HighPrecision("1e-12") * v->size;
}

void AddZero(const Zero& zero, std::vector<Zero>& zeros, Real width) {
  for (const Zero& z : zeros) {
    if (std::fabs(z.x - zero.x) <= kSamePlace * width) return;
  }
  zeros.push_back(zero);
}

}  // namespace

void StudyZerosAndSign(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                       Study& study) {
  const Point origin = DecidedProbe(f, exact, 0);
  if (origin.Finite()) study.yIntercept = origin.y;
  const Real w = d.width;
  std::vector<Zero> zeros;
  for (const Segment& seg : d.segments) {
    std::vector<Point> s;
    if (seg.fromIncluded && seg.fromFinite)
      s.push_back({seg.from, seg.fromValue, PointKind::kValue});
    for (const Point& p : SamplesInside(d, seg)) s.push_back(p);
    if (seg.toIncluded && seg.toFinite) s.push_back({seg.to, seg.toValue, PointKind::kValue});
    std::vector<Real> cuts;
    for (size_t i = 0; i < s.size(); ++i) {
      if (!s[i].Finite() || InStretch(study.zeroOn, s[i].x)) continue;
      // Where f is 0 on a whole run of samples (x-x), there is no single zero to give.
      const bool run = (i > 0 && s[i - 1].Finite() && s[i - 1].y == 0) ||
                       (i + 1 < s.size() && s[i + 1].Finite() && s[i + 1].y == 0);
      if (s[i].y == 0 && run) continue;
      if (s[i].y == 0) {
        if (!exact.available && FlatAround(f, s[i].x, w)) continue;
        const bool both = i > 0 && i + 1 < s.size() && s[i - 1].Finite() && s[i + 1].Finite();
        const bool across = both && s[i - 1].y * s[i + 1].y < 0;
        const bool touch = both && s[i - 1].y * s[i + 1].y > 0;
        Zero z{s[i].x};
        z.kind = across  ? ZeroKind::kCrossing
                 : touch ? ZeroKind::kTouch
                 : (i == 0 && !seg.fromIsEnd) || (i + 1 == s.size() && !seg.toIsEnd)
                     ? ZeroKind::kAtDomainBorder
                     : ZeroKind::kValue;
        z.atSample = true;
        if (across) z.signBefore = s[i - 1].y < 0 ? -1 : 1;
        AddZero(z, zeros, w);
        continue;
      }
      if (i + 1 >= s.size() || !s[i + 1].Finite() || s[i + 1].y == 0 ||
          InStretch(study.zeroOn, s[i + 1].x)) {
        continue;
      }
      if ((s[i].y > 0) == (s[i + 1].y > 0)) continue;
      Real x = BisectSign(f, Follow::kValue, s[i].x, s[i + 1].x, 0, kRefine * w);
      Point best = Probe(f, x);
      for (const Real c : RoundingsNear(x, kRounding * w)) {
        const Point p = Probe(f, c);
        if (p.Finite() && std::fabs(p.y) <= std::fabs(best.y)) {
          best = p;
          break;
        }
      }
      // A zero where f, bisected, comes near 0 against its typical size or against the
      // samples beside it: sin(x)·e^(2x) crosses at 2π with a slope of 2,9·10⁵, so that
      // f there is 10⁻⁵ where its median size is 0,5, but 10⁻⁹ of its samples beside. A
      // jump (a pole, |x|/x) stays as large as those samples.
      const Real beside = std::max(std::fabs(s[i].y), std::fabs(s[i + 1].y));
      const bool vanishes = best.Finite() && (NearZero(best.y, d.scale * 1e4) ||
                                              std::fabs(best.y) <= 1e-6 * beside);
      if (!vanishes) continue;  // a jump, not a zero
      AddZero({best.x, ZeroKind::kCrossing, false, s[i].y < 0 ? -1 : 1}, zeros, w);
    }
  }
  // Zeros where f touches the axis: an extremum of value 0. Small against f's typical
  // magnitude is not enough where the expression can tell: the minimum of e^(2x² - 6x - 6)
  // is 2,75·10⁻⁵ where f reaches 10⁸⁷, and no zero.
  for (const auto* list : {&study.maxima, &study.minima}) {
    for (const Extremum& e : *list) {
      if (NearZero(e.y, d.scale) && !InStretch(study.zeroOn, e.x) && TouchesTheAxis(exact, e.x)) {
        AddZero({e.x, ZeroKind::kExtremum, false, list == &study.maxima ? -1 : 1}, zeros, w);
      }
    }
  }
  std::sort(zeros.begin(), zeros.end(), [](const Zero& a, const Zero& b) { return a.x < b.x; });
  study.zeros = zeros;

  // The sign table: each segment cut at the zeros and at the ends of the stretches where
  // f is 0, which have no sign.
  for (const Segment& seg : d.segments) {
    std::vector<Real> cuts = {seg.from};
    for (const Zero& z : study.zeros) {
      if (z.x > seg.from && z.x < seg.to) cuts.push_back(z.x);
    }
    for (const Range& r : study.zeroOn) {
      for (const Real end : {r.from, r.to}) {
        if (end > seg.from && end < seg.to) cuts.push_back(end);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(seg.to);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const Real middle = (cuts[k] + cuts[k + 1]) / 2;
      if (InStretch(study.zeroOn, middle)) continue;
      const Point mid = DecidedProbe(f, exact, middle);
      if (!mid.Finite() || mid.y == 0) continue;
      study.sign.push_back({cuts[k], cuts[k + 1], mid.y > 0 ? 1 : -1});
    }
  }
}

}  // namespace curvatel::study
