// Changes of sign of the second differences between samples, each refined by bisection
// on the sign of a centred second difference of half-step 3·10⁻⁴ of the interval's width, with
// Richardson's correction.
#include "study/engine/second_derivative.h"

#include <algorithm>
#include <cmath>

#include "study/engine/refine.h"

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

}  // namespace

void StudySecondDerivative(const Text& f, const Domain& d, Study& study) {
  const Real w = d.width;
  const Real h = 3e-4 * w;
  // The corners found with the extrema: a change of concavity next to one is taken at it.
  std::vector<Real> corners;
  for (const auto* list : {&study.maxima, &study.minima}) {
    for (const Extremum& e : *list) {
      if (!e.differentiable) corners.push_back(e.x);
    }
  }
  for (const Segment& seg : d.segments) {
    const std::vector<Point> s = SamplesInside(d, seg);
    std::vector<Real> cuts = {seg.from};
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
        Real x = BisectSign(f, Follow::kCurvature, l, r, h, 1e-12 * w);
        x = RoundingsNear(x, 1e-10 * w).front();
        for (const Real c : corners) {
          if (std::fabs(c - x) <= 8 * h) x = c;
        }
        cuts.push_back(x);
        const Point p = Probe(f, x);
        // An inflection has f'' of one sign just left of it and of the other just right
        // (a jump of f, as FACT has, or a corner changes the second differences too).
        const int before = CurvatureSign(f, x - 10 * h, h);
        const int after = CurvatureSign(f, x + 10 * h, h);
        if (p.Finite() && before == lastSign && after == sign && !IsCorner(f, x, w)) {
          study.inflections.push_back({p.x, std::fabs(p.y) <= 1e-8 * d.scale ? 0 : p.y, lastSign});
        }
      }
      lastSign = sign;
      lastIndex = i;
    }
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
