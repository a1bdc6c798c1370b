// Writing a tree in three notations:
// - kUnicode, readable text: x², √(x² - 4), e^(-x), (x² - 6x + 7)/(x - 3)², 3 - √2, π/4;
// - kMathMl, a <math> element for the HTML report (fractions, roots and powers drawn by
//   the browser itself, no script);
// - kPlain, the one plain syntax of the JSON report: whole numbers and fractions of
//   them, x, + - * /, ^, parentheses, sqrt ln exp sin cos tan arctan abs, pi and e,
//   every multiplication written, the usual precedence of mathematics (-x^2 is -(x²),
//   ^ groups from the right).
// Sums are written with the powers of x from the highest down, the other terms after
// them, and a positive term first where there is one (1 - x rather than -x + 1).
#pragma once

#include <string>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

enum class Notation { kUnicode, kMathMl, kPlain };

std::string Format(const Expr& e, Notation notation);
// The MathML of e as a whole <math> element.
std::string MathMl(const Expr& e);

}  // namespace curvatel::symbolic
