// Derivata prima: where f increases and decreases, and its relative and absolute maxima
// and minima in [a; b], also where f is not differentiable (a corner, as abs(x) at 0)
// and at the borders of the domain inside the interval.
#pragma once

#include "expr/text.h"
#include "study/engine/domain.h"
#include "study/engine/study.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

// Fills increasing, decreasing, maxima and minima. Needs study.vertical and the limits
// already found: near a vertical asymptote f has no absolute maximum or minimum.
void StudyFirstDerivative(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                          Study& study);

}  // namespace curvatel::study
