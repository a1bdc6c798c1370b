// Simmetrie: even (f(-x) = f(x)), odd (f(-x) = -f(x)) or neither, tested on many pairs
// of points; and the period, when f repeats itself with a period of the sine's family
// (2π times a small fraction), as sin and cos texts do.
#pragma once

#include "expr/text.h"
#include "study/engine/domain.h"
#include "study/engine/study.h"

namespace curvatel::study {

void StudySymmetry(const Text& f, const Domain& d, Study& study);

}  // namespace curvatel::study
