// Simplification of trees: the canonical form in which sums and products are collected
// and ordered (Simplify), products of sums multiplied out (Expand), and the form a
// textbook prints (Textbook): constants folded, like terms collected, a rational
// function over one common denominator with its numerator expanded or factored over
// the rationals and its denominator factored, common exponential, logarithmic and root
// factors taken out of a sum.
//
// Every step keeps the value wherever the expression it is given has one; it may give
// a value where that expression has none (x/x is 1), which is why the domain is always
// read from the tree as written.
#pragma once

#include "symbolic/expression.h"
#include "symbolic/work_budget.h"

namespace curvatel::symbolic {

Expr Simplify(const Expr& e);
Expr Expand(const Expr& e);
Expr Textbook(const Expr& e);
// The same, its conversions to rational functions taking their work (in the units of
// AsRationalFunction) from the given budget: where that runs out, the parts not yet
// brought to a fraction stay as simplified.
Expr Textbook(const Expr& e, WorkBudget& budget);
// The work one Textbook call may take when no budget is given.
constexpr long long kTextbookWork = 200'000;
// The rational function N/D (any tree AsRationalFunction takes) in textbook form.
Expr RationalTextbook(const Expr& e);

}  // namespace curvatel::symbolic
