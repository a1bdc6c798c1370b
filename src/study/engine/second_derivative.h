// Derivata seconda: where f is concave up and concave down, and its inflection points
// (where the concavity changes and f has a tangent; a corner is no inflection).
#pragma once

#include "expr/text.h"
#include "study/engine/domain.h"
#include "study/engine/study.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

void StudySecondDerivative(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                           Study& study);

}  // namespace curvatel::study
