// Changes of sign of the second differences between samples, each refined by bisection
// on the sign of a centred second difference of half-step 3·10⁻⁴ of the interval's width, with
// Richardson's correction.
#include "study/engine/second_derivative.h"

#include <algorithm>
#include <cmath>

#include "study/engine/high_precision.h"
#include "study/engine/local_scale.h"
#include "study/engine/refine.h"
#include "study/engine/tolerances.h"
#include "symbolic/exact.h"

namespace curvatel::study {
namespace {

// The sign of f'' between cuts l and r, which hold no change of concavity, from the
// second differences of the samples inside: the sign most of them have.
int Concavity(const std::vector<Point>& s, Real l, Real r) {
  int up = 0;
  int down = 0;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i - 1].x <= l || s[i + 1].x >= r) continue;
    const Real dd = SecondDifference(s[i - 1], s[i], s[i + 1]);
    const Real h = s[i + 1].x - s[i - 1].x;
    const Real noise =
        1e-12 * (std::fabs(s[i - 1].y) + std::fabs(s[i].y) + std::fabs(s[i + 1].y)) / (h * h);
    if (dd > noise) ++up;
    if (dd < -noise) ++down;
  }
  // Most of the samples, not only most of those with a sign: a piece where f is
  // straight but for one jump or corner has no concavity.
  int inside = 0;
  for (size_t i = 1; i + 1 < s.size(); ++i) inside += s[i - 1].x > l && s[i + 1].x < r ? 1 : 0;
  if (up > 2 * down && 2 * up > inside) return 1;
  if (down > 2 * up && 2 * down > inside) return -1;
  return 0;
}

// How f'' changes sign at the inflection x: a tangent with f' = 0 makes it a horizontal
// one; f'' that stays away from 0 on both sides, as far from x as ten steps, jumps (for an
// f'' through 0 its magnitude a step away is about a tenth of that ten steps away).
InflectionKind InflectionKindAt(const Text& f, Real x, Real h, const Domain& d, Real w) {
  const Point a = Probe(f, x - 1e-5 * w);
  const Point b = Probe(f, x + 1e-5 * w);
  if (a.Finite() && b.Finite() &&
      std::fabs(Slope(a, b)) <= 1e-6 * LocalSlope(f, x, w, d.scale / w)) {
    return InflectionKind::kHorizontalTangent;
  }
  const Real nearLeft = std::fabs(SecondDerivative(f, x - 2 * h, h));
  const Real nearRight = std::fabs(SecondDerivative(f, x + 2 * h, h));
  const Real farLeft = std::fabs(SecondDerivative(f, x - 20 * h, h));
  const Real farRight = std::fabs(SecondDerivative(f, x + 20 * h, h));
  if (nearLeft > 0.5 * farLeft && nearRight > 0.5 * farRight) {
    return InflectionKind::kSecondDerivativeJump;
  }
  return InflectionKind::kSecondDerivativeZero;
}

// The exact place of an inflection that the doubles know only within radius of x (a
// multiple zero of f'', such as sin x·(1 - cos x) at 2π): a closed form within the
// radius where f'' vanishes at 50 digits and has opposite signs at 50 digits on its two
// sides; nullopt when there is none.
std::optional<Real> ExactInflection(const symbolic::SymbolicStudy& exact, Real x, Real radius) {
  if (!exact.available || !exact.second) return std::nullopt;
  return ExactSignChange(*exact.second, exact.factorZeros[2], x, radius, 0);
}

}  // namespace

void StudySecondDerivative(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                           Study& study) {
  const Real w = d.width;
  const Real h = 3e-4 * w;
  // The points without derivative found with the first derivative: a change of
  // concavity next to one is taken at it, and every one cuts the intervals of concavity.
  std::vector<Real> corners;
  for (const auto* list : {&study.maxima, &study.minima}) {
    for (const Extremum& e : *list) {
      if (!e.differentiable && e.kind != ExtremumKind::kDomainBorder) corners.push_back(e.x);
    }
  }
  for (const Kink& k : study.kinks) {
    if (k.kind != KinkKind::kVertical) corners.push_back(k.x);
  }
  std::sort(corners.begin(), corners.end());
  for (const Segment& seg : d.segments) {
    const std::vector<Point> s = SamplesInside(d, seg);
    std::vector<Real> cuts = {seg.from};
    for (const Real c : corners) {
      if (c > seg.from && c < seg.to) cuts.push_back(c);
    }
    // Signs of the second differences, noise left out, with the sample at their middle.
    int lastSign = 0;
    size_t lastIndex = 0;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      const Real dd = SecondDifference(s[i - 1], s[i], s[i + 1]);
      const Real step = s[i + 1].x - s[i - 1].x;
      const Real noise = 1e-12 *
                         (std::fabs(s[i - 1].y) + std::fabs(s[i].y) + std::fabs(s[i + 1].y)) /
                         (step * step);
      const int sign = dd > noise ? 1 : dd < -noise ? -1 : 0;
      if (sign == 0) continue;
      if (lastSign != 0 && sign != lastSign) {
        // A sample away on each side: where the change lies at a sample itself, the
        // second differences around it may both lean one way.
        const Real l = std::max(s[lastIndex > 0 ? lastIndex - 1 : 0].x, seg.from + 3 * h);
        const Real r = std::min(s[std::min(i + 1, s.size() - 1)].x, seg.to - 3 * h);
        const int atLeft = l < r ? PlainCurvatureSign(f, l, h) : 0;
        const int atRight = l < r ? PlainCurvatureSign(f, r, h) : 0;
        if (atLeft == 0 || atRight == 0 || atLeft == atRight) {
          // The samples' second differences changed sign, the finer ones do not: noise.
          lastSign = sign;
          lastIndex = i;
          continue;
        }
        Bisection found = BisectSignRange(f, Follow::kCurvature, l, r, h, kRefine * w);
        Real x = RoundingsNear(found.x, std::max(kRounding * w, found.halfWidth)).front();
        // Beyond the reach of the closed forms sought near a zero found in doubles
        // (symbolic::CandidatesNear, 10⁻⁷ of x), which find the others at no cost here.
        if (found.halfWidth > 1e-7 * (1 + std::fabs(found.x))) {
          if (const std::optional<Real> at = ExactInflection(exact, found.x, found.halfWidth)) {
            x = *at;
            found.halfWidth = 0;
          }
        }
        bool atCorner = false;
        for (const Real c : corners) {
          if (std::fabs(c - x) <= 8 * h) {
            x = c;
            atCorner = true;
          }
        }
        cuts.push_back(x);
        const Point p = Probe(f, x);
        // An inflection has f'' of one sign just left of it and of the other just right
        // (a jump of f, as FACT has, or a corner changes the second differences too).
        const int before = CurvatureSign(f, x - 10 * h, h);
        const int after = CurvatureSign(f, x + 10 * h, h);
        const Tangent tangent = TangentAt(f, x, w);
        if (p.Finite() && !atCorner && !InStretch(study.zeroOn, x) && before == lastSign &&
            after == sign && (tangent == Tangent::kSmooth || tangent == Tangent::kVertical)) {
          const bool flat = std::fabs(p.y) <= 1e-8 * LocalScale(f, p.x, w, d.scale);
          Inflection inflection{p.x, flat ? 0 : p.y, lastSign};
          inflection.kind = tangent == Tangent::kVertical ? InflectionKind::kVerticalTangent
                                                          : InflectionKindAt(f, x, h, d, w);
          if (found.halfWidth > 1e-9 * w) inflection.uncertainty = found.halfWidth;
          study.inflections.push_back(inflection);
        }
      }
      lastSign = sign;
      lastIndex = i;
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.push_back(seg.to);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int c = Concavity(s, cuts[k], cuts[k + 1]);
      auto& list = c > 0 ? study.concaveUp : study.concaveDown;
      if (c == 0) continue;
      // Neighbouring pieces of the same concavity (across a corner) stay apart: the cut
      // is a border the student sees on the graph.
      list.push_back({cuts[k], cuts[k + 1]});
    }
  }
}

}  // namespace curvatel::study
