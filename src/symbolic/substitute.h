// An expression with x replaced: by -x for f(-x), by a number in closed form for a value
// at a point (the one-sided derivatives at a corner, the missing point of a removable
// discontinuity). The tree is kept as written; the caller simplifies it when it wants.
#pragma once

#include "symbolic/expression.h"

namespace curvatel::symbolic {

Expr Substitute(const Expr& e, const Expr& replacement);
// e at the point c (a tree without x), simplified.
Expr ValueAtPoint(const Expr& e, const Expr& c);

}  // namespace curvatel::symbolic
