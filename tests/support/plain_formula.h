// Reading the plain syntax of the study's JSON report (a closed form such as
// "3-sqrt(2)", "-pi/4", "exp(-x)*(1-x)") into an expression tree, with the usual
// precedence of mathematics: -x^2 is -(x²), ^ groups from the right, ^ binds tighter than
// * and /, which bind tighter than + and -; the names sqrt ln exp sin cos tan arctan abs,
// the constants pi and e. Written for the tests on their own, so that a check of the
// report does not read the report with the code that wrote it.
#pragma once

#include <optional>
#include <string_view>

#include "symbolic/expression.h"

namespace curvatel::test {

// The tree, or nothing where the text is not a formula of the plain syntax.
std::optional<symbolic::Expr> ReadPlainFormula(std::string_view text);

}  // namespace curvatel::test
