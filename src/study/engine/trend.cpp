// The reading of three values approaching a limit.
#include "study/engine/trend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace curvatel::study {

Trend TrendOf(const Point (&p)[3]) {
  Trend t;
  int lastSign = 0;
  for (const Point& q : p) {
    if (!q.Defined()) t.defined = false;
    if (q.Finite() && q.y != 0) lastSign = q.y > 0 ? 1 : -1;
  }
  if (!t.defined) return t;
  if (p[2].kind == PointKind::kUnbounded || p[1].kind == PointKind::kUnbounded) {
    const Real beyond = p[2].kind == PointKind::kUnbounded ? p[2].y : p[1].y;
    t.infinite = beyond > 0 ? 1 : beyond < 0 ? -1 : lastSign != 0 ? lastSign : 1;
    return t;
  }
  if (!p[0].Finite()) return t;
  const Real a0 = std::fabs(p[0].y);
  const Real a1 = std::fabs(p[1].y);
  const Real a2 = std::fabs(p[2].y);
  const Real step1 = std::fabs(p[1].y - p[0].y);
  const Real step2 = std::fabs(p[2].y - p[1].y);
  // A finite limit: the values settle (a step at most a fifth of the one before, as the
  // distances shrink a thousandfold), or have settled already. The limit is the last
  // value carried on by the geometric rest of its steps (Aitken), written at the
  // coarsest decimal within what that rest may be wrong by.
  const bool settled = step2 <= std::max(1e-9 * (1 + a2), kRoundingPerX * std::fabs(p[2].x));
  if (settled || step2 <= 0.2 * step1) {
    const Real ratio = step1 > 0 ? step2 / step1 : 0;
    const Real limit = p[2].y + (p[2].y - p[1].y) * ratio / (1 - ratio);
    const Real tol = std::max(10 * step2 * ratio, 1e-12 * (1 + std::fabs(limit)));
    t.finite = true;
    t.value = RoundingsNear(limit, settled ? std::max(2 * step2, tol) : tol).front();
    return t;
  }
  // Towards 0 like a power of the distance (as a square root at its border): each value
  // at most a tenth of the one before.
  t.towardZero = a1 <= 0.1 * a0 && a2 <= 0.1 * a1;
  // Without bound: the magnitude grows, by steps that do not die away (ln grows by
  // equal steps, 1/x by ever larger ones), keeping its sign.
  if (a1 - a0 > 0 && a2 - a1 >= 0.5 * (a1 - a0) && (p[1].y > 0) == (p[2].y > 0) &&
      (p[0].y > 0) == (p[1].y > 0)) {
    t.infinite = p[2].y > 0 ? 1 : -1;
  }
  return t;
}

Trend TrendAt(const Text& f, Real x, int side, Real width, Point (&p)[3]) {
  for (int k = 0; k < 3; ++k) p[k] = Probe(f, x + side * width * std::pow(10.0, -3.0 * (k + 1)));
  return TrendOf(p);
}

}  // namespace curvatel::study
