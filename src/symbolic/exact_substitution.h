// Values at exact points: f(c) for an exact c, by putting c in place of x in f's tree and
// simplifying with the special values of the school (sin, cos and so tan of the multiples
// of π/12, arctan of 0, ±1, ±√3, ±√3/3 and of 2 ± √3, e^(ln a) = a, ln(e^a) = a, |u| by
// the sign of u, √(u²) = |u| and the nested roots that come out). The result is kept only
// when it is small and agrees at 50 digits with f evaluated at c.
#pragma once

#include <optional>

#include "symbolic/expression.h"
#include "symbolic/substitute.h"

namespace curvatel::symbolic {

// A tree without x with the special values above worked out, simplified.
Expr WithSpecialValues(const Expr& constant);
// f(c) in textbook form, verified at 50 digits; nullopt when f has no value at c, when
// the form is large (more than 40 nodes, or a number that is not a plain fraction), when
// a sine or cosine is left (sin(1) is given as a decimal) or when it disagrees.
std::optional<Expr> ExactValueBySubstitution(const Expr& f, const Expr& c);

}  // namespace curvatel::symbolic
