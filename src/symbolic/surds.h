// Square roots of constants with what can be taken out of them: √(u²) = |u| by the sign
// of u, and a nested root √(a + b√c) written as √p ± √q when a² - b²c is the square of a
// rational (√(4 - 2√3) = √3 - 1, √(5 + 2√6) = √3 + √2).
#pragma once

#include <optional>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

// √r for a simplified constant r ≥ 0, simplified; nullopt when r has no value or is
// negative.
std::optional<Expr> SquareRoot(const Expr& r);
// √(a + b√c) as √p + s·√q (s = ±1) when the root comes out, nullopt otherwise.
std::optional<Expr> Denested(const Expr& radicand);
// The sign of a constant at 50 digits (-1, 0 or 1), 0 within 10⁻⁴⁰ of the size of its
// terms; nullopt when it has no value.
std::optional<int> SignOf(const Expr& constant);

}  // namespace curvatel::symbolic
