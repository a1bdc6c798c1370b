// The value of a tree at a point, with the evaluator's meaning of every operation: a
// power of a positive base is exp(e·ln b), of the base 0 is 0 for e > 0, of a negative
// base only for a whole e; LN and a divisor have no value at 0 and below / at 0. In
// doubles the program's range rule holds too (a result beyond 1.7·10³⁸ has no value); in
// HighPrecision (50 significant digits) it does not, which is what the checks of exact
// values need.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <optional>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

using HighPrecision = boost::multiprecision::cpp_bin_float_50;

// 10^k at high precision, without parsing a text.
HighPrecision TenTo(int k);
// π at high precision.
HighPrecision HighPi();

// A value at high precision with the size of the terms it was computed from: a sum's
// size is that of its terms, a product's the product of its factors' sizes, and a
// function passes on what it does to its argument's size (sin u near kπ is as small as
// u - kπ, but its size is |u|). Rounding leaves a value near 10⁻⁵⁰ of its size, so a
// value that vanishes relative to it is 0, and one that does not is a true value, however
// small (e^(-100) has its own size).
struct SizedValue {
  HighPrecision value;
  HighPrecision size;  // never below |value|
};

std::optional<double> Evaluate(const Expr& e, double x);
std::optional<HighPrecision> EvaluateHigh(const Expr& e, const HighPrecision& x);
std::optional<SizedValue> EvaluateSized(const Expr& e, const HighPrecision& x);
// A tree without x (an exact value), in doubles and at high precision.
std::optional<double> ValueOf(const Expr& constant);
std::optional<HighPrecision> HighValueOf(const Expr& constant);
std::optional<SizedValue> SizedValueOf(const Expr& constant);

}  // namespace curvatel::symbolic
