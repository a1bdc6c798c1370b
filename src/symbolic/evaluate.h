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

std::optional<double> Evaluate(const Expr& e, double x);
std::optional<HighPrecision> EvaluateHigh(const Expr& e, const HighPrecision& x);
// A tree without x (an exact value), in doubles and at high precision.
std::optional<double> ValueOf(const Expr& constant);
std::optional<HighPrecision> HighValueOf(const Expr& constant);

}  // namespace curvatel::symbolic
