// The expression tree of a function of x, the form in which the symbolic layer reads,
// differentiates and simplifies it. A tree is a plain value: a node with its operands.
//
// Subtraction and division are not nodes: a - b is a + (-1)·b and a / b is a·b^(-1),
// so that sums and products can be collected and ordered as one list each. Numbers are
// exact rationals (Boost.Multiprecision's cpp_rational); e and π are constants of
// their own.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace curvatel::symbolic {

// Without expression templates: plain values, simpler to pass around and compile.
using Integer = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>,
                                              boost::multiprecision::et_off>;
using Rational = boost::multiprecision::number<
    boost::multiprecision::rational_adaptor<boost::multiprecision::cpp_int_backend<>>,
    boost::multiprecision::et_off>;

enum class Op : uint8_t {
  kNumber,  // value
  kX,
  kE,
  kPi,
  kAdd,  // args: two or more terms
  kMul,  // args: two or more factors
  kPow,  // args: base, exponent (a square root is the exponent 1/2)
  kExp,  // e^arg, args: one
  kLn,
  kSin,
  kCos,
  kArctan,
  kAbs,
};

struct Expr {
  Op op = Op::kNumber;
  Rational value = 0;  // kNumber only
  std::vector<Expr> args;
};

Expr Number(const Rational& r);
Expr Number(long n, long d = 1);
Expr X();
Expr ConstE();
Expr ConstPi();
Expr Add(std::vector<Expr> terms);
Expr Add(Expr a, Expr b);
Expr Sub(Expr a, Expr b);
Expr Mul(std::vector<Expr> factors);
Expr Mul(Expr a, Expr b);
Expr Div(Expr a, Expr b);
Expr Neg(Expr a);
Expr Pow(Expr base, Expr exponent);
Expr Pow(Expr base, const Rational& exponent);
Expr Sqrt(Expr a);
Expr Apply(Op function, Expr argument);

bool IsNumber(const Expr& e);
bool IsNumber(const Expr& e, long n);
bool IsInteger(const Rational& r);
// True when x does not occur in e.
bool IsConstant(const Expr& e);
// A total order of trees (the order in which sums and products keep their operands):
// negative, 0 or positive.
int Compare(const Expr& a, const Expr& b);
inline bool operator==(const Expr& a, const Expr& b) {
  return Compare(a, b) == 0;
}
inline bool operator<(const Expr& a, const Expr& b) {
  return Compare(a, b) < 0;
}
// The number of nodes, to keep what grows in check.
int Size(const Expr& e);
// The decimal digits of a whole number (without Boost's stream-based str(), which
// would bring the C++ streams into the browser's module).
std::string DecimalText(const Integer& i);

}  // namespace curvatel::symbolic
