// Four and two probes of f: cheap beside the refinement that found the place.
#include "study/engine/local_scale.h"

#include <algorithm>
#include <cmath>

#include "study/engine/probe.h"

namespace curvatel::study {

Real LocalScale(const Text& f, Real x, Real width, Real typical) {
  Real most = 0;
  // x itself is not probed, so a zero of f there does not shrink the scale: with width 20 the
  // probes fall at x ± 0.2 and x ± 1.
  for (const Real step : {width / 100, width / 20}) {
    for (const Real at : {x - step, x + step}) {
      const Point p = Probe(f, at);
      if (p.Finite()) most = std::max(most, std::fabs(p.y));
    }
  }
  return std::min(most, typical);
}

Real LocalSlope(const Text& f, Real x, Real width, Real typical) {
  const Point centre = Probe(f, x);
  // No difference can be formed without f(x), so the cap itself is returned.
  if (!centre.Finite()) return typical;
  const Real step = width / 20;
  Real most = 0;
  for (const Real at : {x - step, x + step}) {
    const Point p = Probe(f, at);
    // Each side is measured against the centre, so at the minimum of x² (width 20) this gives 1,
    // where f(x + step) - f(x - step) would cancel to 0.
    if (p.Finite()) most = std::max(most, std::fabs(p.y - centre.y) / step);
  }
  return std::min(most, typical);
}

}  // namespace curvatel::study
