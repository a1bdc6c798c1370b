// The 50-digit evaluation with its error bound (bounded_value.h). Errors are carried in
// units of rounding, so that one evaluation gives both the bound at 50 digits and the
// noise of the same computation in doubles.
#include "support/bounded_value.h"

#include <boost/math/special_functions/fpclassify.hpp>
#include <limits>
#include <utility>

namespace curvatel::test {
namespace {

using boost::multiprecision::abs;
using boost::multiprecision::atan;
using boost::multiprecision::cos;
using boost::multiprecision::exp;
using boost::multiprecision::log;
using boost::multiprecision::pow;
using boost::multiprecision::sin;
using boost::multiprecision::sqrt;
using boost::multiprecision::trunc;
using symbolic::Expr;
using symbolic::Op;
using symbolic::Rational;

High ToHigh(const Rational& r) {
  // Through the decimal digits of both parts: exact for every number a text can hold.
  const High n(symbolic::DecimalText(numerator(r)));
  const High d(symbolic::DecimalText(denominator(r)));
  return n / d;
}

// A subtree without x built from numbers by + · and whole powers, as the exact rational
// it is (2/2 is 1, 0.1·30 is 3), so that "a whole exponent" is decided exactly.
std::optional<Rational> ExactNumber(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
      return e.value;
    case Op::kAdd:
    case Op::kMul: {
      Rational r = e.op == Op::kAdd ? 0 : 1;
      for (const Expr& a : e.args) {
        const std::optional<Rational> v = ExactNumber(a);
        if (!v) return std::nullopt;
        r = e.op == Op::kAdd ? Rational(r + *v) : Rational(r * *v);
      }
      return r;
    }
    case Op::kPow: {
      const std::optional<Rational> b = ExactNumber(e.args[0]);
      const std::optional<Rational> p = ExactNumber(e.args[1]);
      if (!b || !p || denominator(*p) != 1 || abs(numerator(*p)) > 64) return std::nullopt;
      if (*b == 0 && *p <= 0) return std::nullopt;
      const int n = numerator(*p).convert_to<int>();
      Rational r = 1;
      for (int k = 0; k < (n < 0 ? -n : n); ++k) r *= *b;
      return n < 0 ? Rational(1 / r) : r;
    }
    default:
      return std::nullopt;
  }
}

// e^u, never 0: below the range of the 50-digit numbers (2.7^(-10²⁹)) the least
// positive one, so that the sign of what underflows stays known.
High PositiveExp(const High& u) {
  const High v = exp(u);
  return v == 0 ? std::numeric_limits<High>::min() : v;
}

// A power 0 < p < 1 has no bounded derivative at 0: near it an error δ of the base
// moves the power by up to δ^p, more than the first-order bound (√ of a base 10⁻⁴⁴
// that rounding made of 0 is 10⁻²²).
High HolderBound(const BoundedValue& b, const High& p, const High& firstOrder) {
  // Beyond twice its error from 0 the base keeps the first-order bound (within 2^(1-p)).
  if (!(p > 0 && p < 1) || abs(b.value) > 2 * b.error * kHighUnit) return 2 * firstOrder;
  const High holder = pow(b.error * kHighUnit, p) / kHighUnit;
  return holder > firstOrder ? holder : firstOrder;
}

std::optional<BoundedValue> Power(const BoundedValue& b, const Expr& exponentTree,
                                  const BoundedValue& p) {
  const std::optional<Rational> exact = ExactNumber(exponentTree);
  const bool whole = exact ? denominator(*exact) == 1 : trunc(p.value) == p.value;
  if (whole && exact && abs(numerator(*exact)) <= 64) {
    // A small whole power by repeated multiplication: |p| roundings, and the base's
    // error |p| times over in relative terms.
    const int n = numerator(*exact).convert_to<int>();
    if (b.value == 0) {
      if (n <= 0) return std::nullopt;
      return BoundedValue{0, High(pow(b.error * kHighUnit, n) / kHighUnit)};
    }
    const High v = pow(b.value, n);
    const High m = abs(v);
    return BoundedValue{v, m * (abs(High(n)) * b.error / abs(b.value) + abs(High(n)) + 1)};
  }
  if (b.value == 0) {
    if (p.value <= 0) return std::nullopt;
    return BoundedValue{0, pow(b.error * kHighUnit, p.value) / kHighUnit};
  }
  if (b.value < 0 && !whole) return std::nullopt;
  const High magnitude = abs(b.value);
  if (exact && *exact == Rational(1, 2)) {
    const High v = sqrt(magnitude);
    return BoundedValue{v, HolderBound(b, p.value, v * (b.error / (2 * magnitude) + 1))};
  }
  // b^p as exp(p·ln|b|): the error of the exponent becomes the relative error of the
  // power.
  const High lnB = log(magnitude);
  const High v = PositiveExp(p.value * lnB);
  const High u =
      abs(p.value) * abs(lnB) * 2 + abs(lnB) * p.error + abs(p.value) * b.error / magnitude;
  const bool odd = b.value < 0 && trunc(p.value / 2) * 2 != p.value;
  return BoundedValue{odd ? High(-v) : v, HolderBound(b, p.value, v * (u + 1))};
}

std::optional<BoundedValue> Evaluate(const Expr& e, const High& x) {
  switch (e.op) {
    case Op::kNumber: {
      const High v = ToHigh(e.value);
      return BoundedValue{v, abs(v)};
    }
    case Op::kX:
      return BoundedValue{x, 0};
    case Op::kE: {
      static const High kE = exp(High(1));
      return BoundedValue{kE, kE};
    }
    case Op::kPi: {
      static const High kPi = 4 * atan(High(1));
      return BoundedValue{kPi, kPi};
    }
    case Op::kAdd: {
      BoundedValue sum{0, 0};
      for (const Expr& a : e.args) {
        const std::optional<BoundedValue> v = Evaluate(a, x);
        if (!v) return v;
        sum.value += v->value;
        sum.error += v->error + abs(sum.value);
      }
      return sum;
    }
    case Op::kMul: {
      BoundedValue product{1, 0};
      for (const Expr& a : e.args) {
        const std::optional<BoundedValue> v = Evaluate(a, x);
        if (!v) return v;
        product.error = product.error * abs(v->value) + abs(product.value) * v->error;
        product.value *= v->value;
        product.error += abs(product.value);
      }
      return product;
    }
    case Op::kPow: {
      const std::optional<BoundedValue> b = Evaluate(e.args[0], x);
      const std::optional<BoundedValue> p = Evaluate(e.args[1], x);
      if (!b || !p) return std::nullopt;
      return Power(*b, e.args[1], *p);
    }
    default:
      break;
  }
  const std::optional<BoundedValue> a = Evaluate(e.args[0], x);
  if (!a) return a;
  const High& u = a->value;
  switch (e.op) {
    case Op::kExp: {
      const High v = PositiveExp(u);
      return BoundedValue{v, v * (a->error + abs(u) + 1)};
    }
    case Op::kLn: {
      if (u <= 0) return std::nullopt;
      const High v = log(u);
      return BoundedValue{v, a->error / u + abs(v) + 1};
    }
    case Op::kSin:
    case Op::kCos: {
      // Both are 1-Lipschitz; the reduction of u by multiples of π costs |u| units.
      const High v = e.op == Op::kSin ? High(sin(u)) : High(cos(u));
      return BoundedValue{v, a->error + abs(u) + abs(v)};
    }
    case Op::kArctan: {
      const High v = atan(u);
      return BoundedValue{v, a->error / (1 + u * u) + abs(v)};
    }
    case Op::kAbs:
      return BoundedValue{abs(u), a->error};
    default:
      return std::nullopt;
  }
}

}  // namespace

bool BoundedValue::VanishesAtHighPrecision() const {
  // Beyond the range of the 50-digit numbers a value is no 0, and a bound beyond it
  // leaves only an exact 0 as 0.
  if (!boost::math::isfinite(value)) return false;
  if (!boost::math::isfinite(error)) return value == 0;
  return abs(value) <= error * kHighUnit;
}

High BoundedValue::DoubleNoise() const {
  return error * High(kDoubleUnit);
}

std::optional<BoundedValue> EvaluateBounded(const symbolic::Expr& f, const High& x) {
  return Evaluate(f, x);
}

symbolic::Expr WithTypedE(const symbolic::Expr& f, const symbolic::Rational& typed) {
  if (f.op == Op::kE) return symbolic::Number(typed);
  Expr copy = f;
  for (Expr& a : copy.args) a = WithTypedE(a, typed);
  return copy;
}

}  // namespace curvatel::test
