// The special angles of the school: the sine, cosine and tangent of the multiples of
// π/12 in closed form (0, 1/2, √2/2, √3/2, (√6 ± √2)/4, 2 ± √3, ...), and the inverse
// functions of a constant written with what the tree has: the angle r·π when the value
// is special, arctan otherwise (arcsin c = arctan(c/√(1 - c²)), arccos c from
// arctan(√(1 - c²)/c), shifted by π for a negative c).
#pragma once

#include <optional>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

// r when the simplified constant is r·π (0 included).
std::optional<Rational> PiMultiple(const Expr& constant);
// sin(r·π) and cos(r·π) when 12·r is whole.
std::optional<Expr> SineOfPiMultiple(const Rational& r);
std::optional<Expr> CosineOfPiMultiple(const Rational& r);
// tan(r·π) when 12·r is whole and the cosine is not 0.
std::optional<Expr> TangentOfPiMultiple(const Rational& r);

// The angle r·π with sin(r·π) = c, r in [-1/2; 1/2], or with tan(r·π) = c, r in
// (-1/2; 1/2), when c is one of the special values (compared at 50 digits), or for the
// arcsine when c is written as sin(r·π) or cos(r·π) with r in range.
std::optional<Rational> SpecialArcsine(const Expr& c);
std::optional<Rational> SpecialArctangent(const Expr& c);

// arcsin c in [-π/2; π/2], arccos c in [0; π], arctan c in (-π/2; π/2), for a constant
// c (|c| ≤ 1 for the first two; nullopt when c has no value or lies outside).
std::optional<Expr> Arcsine(const Expr& c);
std::optional<Expr> Arccosine(const Expr& c);
std::optional<Expr> Arctangent(const Expr& c);

}  // namespace curvatel::symbolic
