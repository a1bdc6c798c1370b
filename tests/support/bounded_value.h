// The value of an expression tree at 50 digits with a bound on its rounding error, for
// the tests that check a study's results against the function's own expression.
//
// The bound is a first-order running error analysis, independent of the study's own
// estimates of size and noise: every operation adds one unit of rounding of its result
// and passes on the errors of its operands scaled by its derivative (a sum adds them, a
// product weighs each by the other factor, sin u adds |u| units for the reduction of its
// argument). A value within its bound is indistinguishable from 0 at this precision; a
// value beyond it is a true value, however small (e^(-100) is far from 0). Scaled to the
// unit of a double, the same bound is the rounding noise of the program's own evaluation.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <optional>

#include "symbolic/expression.h"

namespace curvatel::test {

using High = boost::multiprecision::cpp_bin_float_50;

// One unit of rounding at 50 digits, taken generously: cpp_bin_float_50 carries 168
// bits (6·10⁻⁵¹), and its exp, ln, sin and atan are good to a few units.
inline const High kHighUnit = High(1e-48);
// One unit of rounding of a double (2⁻⁵³ is 1.1·10⁻¹⁶, doubled for the library's
// functions).
inline constexpr double kDoubleUnit = 2.3e-16;

struct BoundedValue {
  High value;
  High error;  // in units of rounding: the error at 50 digits is error·kHighUnit
  // Whether the value is 0 within the rounding of the evaluation at 50 digits.
  bool VanishesAtHighPrecision() const;
  // The bound of the rounding noise of the same evaluation in doubles.
  High DoubleNoise() const;
};

// f at x (x taken as exact); nothing where an operation has no value there (a divisor
// 0, ln of a number not above 0, an even root of a negative number, 0 to a power not
// above 0, a negative base to an exponent that is not whole). No range rule.
std::optional<BoundedValue> EvaluateBounded(const symbolic::Expr& f, const High& x);

// The tree with the constant e replaced by the decimal that the text typed for it
// (2.718281828): the function as the program's evaluator computes it.
symbolic::Expr WithTypedE(const symbolic::Expr& f, const symbolic::Rational& typed);

}  // namespace curvatel::test
