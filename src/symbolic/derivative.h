// The derivative of a tree by the rules (sum, product, chain; powers, e^u, ln u, the
// trigonometric functions, arctan, |u|), simplified to canonical form.
#pragma once

#include "symbolic/expression.h"

namespace curvatel::symbolic {

Expr Derivative(const Expr& e);

}  // namespace curvatel::symbolic
