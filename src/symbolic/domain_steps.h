// The working of the domain: each condition of existence stated, then solved
// (x² - 4 ≠ 0 ⇔ x ≠ ±2, 4 - x² ≥ 0 ⇔ -2 ≤ x ≤ 2; a quotient or product by the sign of
// its factors first), then all of them together. And for a rational function whose
// numerator and denominator share a factor, the simplification that removes it and the
// points missing from the graph ((x - 1)(x - 2)/((x - 2)(x + 2)) = (x - 1)/(x + 2) for
// x ≠ 2, the point (2; 1/4) missing). Every step checked.
#pragma once

#include <vector>

#include "symbolic/steps.h"

namespace curvatel::symbolic {

// kConditionStated, [kFactorSign...], kConditionSolved for each condition, then
// kConditionsJoined with the domain, where it is solved.
std::vector<Step> DomainSteps(const Expr& f);

// kFactor (numerator and denominator factored), kCancel (the reduced form, the x where
// the cancelled factor vanishes, the missing points); empty where nothing cancels.
std::vector<Step> RemovableSteps(const Expr& f);

}  // namespace curvatel::symbolic
