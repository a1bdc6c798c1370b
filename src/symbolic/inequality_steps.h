// An inequality g(x) ⋚ 0 solved as a student solves it: g in product form, each factor's
// sign studied on its own (x - 2 > 0 ⇔ x > 2, x² + 1 > 0 for every x), then the solution
// of the whole read off the chart of those signs. The same working serves the sign of f,
// of f' and of f'' (the chart is the solution of f'(x) > 0) and the conditions of the
// domain that are quotients ((x + 1)/(x - 2) > 0).
#pragma once

#include <optional>
#include <vector>

#include "symbolic/steps.h"

namespace curvatel::symbolic {

// The x where operand ⋚ 0 holds (and, with within, where within has a value), exact;
// nullopt where a zero of the operand has no closed form here.
std::optional<SolutionSet> SolveSign(const Expr& operand, Comparison comparison,
                                     const std::optional<Expr>& within);

// The factors of g (numerator's, then denominator's, each as a positive power): one
// kFactorSign step per factor with x, factor > 0 solved; then one kSignOfFactors step,
// g ⋚ 0 solved within the given function's domain. Steps that cannot be solved or
// checked are left out (the last one too, where a factor has no solved sign).
std::vector<Step> SignSteps(const Expr& g, Comparison comparison,
                            const std::optional<Expr>& within);

// The factors with x of g as SignSteps studies them.
std::vector<Expr> SignFactors(const Expr& g);

}  // namespace curvatel::symbolic
