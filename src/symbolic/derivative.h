// The derivative of a tree by the rules (sum, product, chain; powers, e^u, ln u, the
// trigonometric functions, arctan, |u|), simplified to canonical form.
#pragma once

#include "symbolic/expression.h"

namespace curvatel::symbolic {

Expr Derivative(const Expr& e);
// The rules applied and nothing simplified: what Derivative simplifies, whose size tells
// what simplifying it costs.
Expr RawDerivative(const Expr& e);

}  // namespace curvatel::symbolic
