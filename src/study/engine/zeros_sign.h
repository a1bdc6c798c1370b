// Intersezioni con gli assi e Segno: the zeros of f in [a; b], f(0) where 0 lies in the
// domain, and the sign table over [a; b] with the zeros and the gaps as its borders.
#pragma once

#include "expr/text.h"
#include "study/engine/domain.h"
#include "study/engine/study.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

// Needs the extrema already found: a zero where f touches the axis without crossing it
// is a maximum or minimum with value 0.
void StudyZerosAndSign(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                       Study& study);

}  // namespace curvatel::study
