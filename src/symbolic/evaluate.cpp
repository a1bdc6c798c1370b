// One evaluation procedure for both number types.
#include "symbolic/evaluate.h"

#include <cmath>

#include "expr/real.h"

namespace curvatel::symbolic {
namespace {

using boost::multiprecision::atan;
using boost::multiprecision::cos;
using boost::multiprecision::exp;
using boost::multiprecision::ldexp;
using boost::multiprecision::log;
using boost::multiprecision::sin;
using std::atan;
using std::cos;
using std::exp;
using std::log;
using std::sin;

template <typename T>
T FromRational(const Rational& r);
template <>
double FromRational<double>(const Rational& r) {
  // Where both parts are exact in a double, one division rounds the quotient correctly,
  // as the exact conversion does, at a small part of its cost (the trees are evaluated
  // at many points, and most of their numbers are small fractions).
  constexpr long long kExact = 1LL << 53;
  const Integer n = boost::multiprecision::numerator(r);
  const Integer d = boost::multiprecision::denominator(r);
  if (n <= kExact && n >= -kExact && d <= kExact) {
    return static_cast<double>(n.convert_to<long long>()) /
           static_cast<double>(d.convert_to<long long>());
  }
  return static_cast<double>(r);
}
template <>
HighPrecision FromRational<HighPrecision>(const Rational& r) {
  // Through long long, 62 bits at a time: GCC's flow analysis of Boost's own conversion
  // from cpp_int warns of an uninitialised limb.
  const auto convert = [](Integer i) {
    const bool negative = i < 0;
    if (negative) i = -i;
    HighPrecision v = 0;
    HighPrecision scale = 1;
    const Integer mask = (Integer(1) << 62) - 1;
    while (i != 0) {
      v += HighPrecision(static_cast<long long>(i & mask)) * scale;
      scale = ldexp(scale, 62);
      i >>= 62;
    }
    return negative ? HighPrecision(-v) : v;
  };
  return convert(numerator(r)) / convert(denominator(r));
}

// π and e; at high precision computed from atan and exp once, rather than through
// Boost.Math's constants, which convert a text through the C++ streams.
template <typename T>
T PiValue() {
  if constexpr (std::is_same_v<T, double>) {
    return 3.14159265358979323846;
  } else {
    return HighPi();
  }
}
template <typename T>
T EValue() {
  if constexpr (std::is_same_v<T, double>) {
    return 2.71828182845904523536;
  } else {
    static const HighPrecision e = exp(HighPrecision(1));
    return e;
  }
}

template <typename T>
std::optional<T> InRange(T v) {
  if constexpr (std::is_same_v<T, double>) {
    const double m = std::fabs(v);
    if (!(m <= kRealMax)) return std::nullopt;
    if (m < kRealMinPositive) return 0.0;
  }
  return v;
}

template <typename T>
bool IsWhole(const T& v) {
  using boost::multiprecision::trunc;
  using std::trunc;
  return trunc(v) == v;
}

template <typename T>
std::optional<T> Power(const T& b, const Expr& exponentTree, const T& e) {
  if (b > 0) {
    // A positive base is raised as exp(e·ln b), in doubles as the evaluator does and at
    // 50 digits by the same formula, whose rounding lies far below what the checks ask.
    return InRange<T>(exp(e * log(b)));
  }
  if (b == 0) {
    if (e > 0) return T(0);
    return std::nullopt;
  }
  const bool whole = exponentTree.op == Op::kNumber ? IsInteger(exponentTree.value) : IsWhole(e);
  if (!whole) return std::nullopt;
  const T magnitude = exp(e * log(-b));
  using boost::multiprecision::fmod;
  using std::fmod;
  return InRange<T>(fmod(e, T(2)) != 0 ? T(-magnitude) : magnitude);
}

template <typename T>
std::optional<T> Eval(const Expr& e, const T& x) {
  switch (e.op) {
    case Op::kNumber:
      return FromRational<T>(e.value);
    case Op::kX:
      return x;
    case Op::kE:
      return EValue<T>();
    case Op::kPi:
      return PiValue<T>();
    case Op::kAdd: {
      T sum = 0;
      for (const Expr& a : e.args) {
        const std::optional<T> v = Eval<T>(a, x);
        if (!v) return v;
        sum += *v;
      }
      return InRange<T>(sum);
    }
    case Op::kMul: {
      T product = 1;
      bool none = false;
      for (const Expr& a : e.args) {
        const std::optional<T> v = Eval<T>(a, x);
        if (!v) none = true;
        if (!none) product *= *v;
      }
      if (none) return std::nullopt;
      return InRange<T>(product);
    }
    case Op::kPow: {
      const std::optional<T> b = Eval<T>(e.args[0], x);
      const std::optional<T> p = Eval<T>(e.args[1], x);
      if (!b || !p) return std::nullopt;
      return Power<T>(*b, e.args[1], *p);
    }
    default:
      break;
  }
  const std::optional<T> a = Eval<T>(e.args[0], x);
  if (!a) return a;
  switch (e.op) {
    case Op::kExp:
      return InRange<T>(exp(*a));
    case Op::kLn:
      if (*a > 0) return InRange<T>(log(*a));
      return std::nullopt;
    case Op::kSin:
      return T(sin(*a));
    case Op::kCos:
      return T(cos(*a));
    case Op::kArctan:
      return T(atan(*a));
    case Op::kAbs:
      return *a < 0 ? T(-*a) : *a;
    default:
      return std::nullopt;
  }
}

HighPrecision Larger(const HighPrecision& a, const HighPrecision& b) {
  return a < b ? b : a;
}

// The value as Eval<HighPrecision> gives it, with its size (SizedValue).
std::optional<SizedValue> Sized(const Expr& e, const HighPrecision& x) {
  using boost::multiprecision::abs;
  using boost::multiprecision::pow;
  switch (e.op) {
    case Op::kNumber:
    case Op::kX:
    case Op::kE:
    case Op::kPi: {
      const std::optional<HighPrecision> v = Eval<HighPrecision>(e, x);
      return SizedValue{*v, abs(*v)};
    }
    case Op::kAdd: {
      SizedValue sum{0, 0};
      for (const Expr& a : e.args) {
        const std::optional<SizedValue> v = Sized(a, x);
        if (!v) return v;
        sum.value += v->value;
        sum.size += v->size;
      }
      return sum;
    }
    case Op::kMul: {
      SizedValue product{1, 1};
      for (const Expr& a : e.args) {
        const std::optional<SizedValue> v = Sized(a, x);
        if (!v) return v;
        product.value *= v->value;
        product.size *= v->size;
      }
      return product;
    }
    case Op::kPow: {
      const std::optional<SizedValue> b = Sized(e.args[0], x);
      const std::optional<SizedValue> p = Sized(e.args[1], x);
      if (!b || !p) return std::nullopt;
      const std::optional<HighPrecision> v = Power<HighPrecision>(b->value, e.args[1], p->value);
      if (!v) return std::nullopt;
      if (e.args[1].op == Op::kNumber) {
        // A positive exponent keeps the cancellation in the base (a multiple zero is as
        // small as the base's size allows); a divisor is taken at its value, a zero of
        // f being none of a divisor.
        if (e.args[1].value > 0) return SizedValue{*v, Larger(abs(*v), pow(b->size, p->value))};
        return SizedValue{*v, abs(*v)};
      }
      // b^e = e^(e·ln b): the size of e·ln b, passed through the exponential.
      HighPrecision spread = p->size * (b->value == 0 ? HighPrecision(0) : abs(log(abs(b->value))));
      if (b->value != 0) spread += abs(p->value) * b->size / abs(b->value);
      return SizedValue{*v, abs(*v) * Larger(1, spread)};
    }
    default:
      break;
  }
  const std::optional<SizedValue> a = Sized(e.args[0], x);
  if (!a) return a;
  const HighPrecision u = a->value;
  switch (e.op) {
    case Op::kExp: {
      const HighPrecision v = exp(u);
      return SizedValue{v, v * Larger(1, a->size)};
    }
    case Op::kLn: {
      if (u <= 0) return std::nullopt;
      const HighPrecision v = log(u);
      return SizedValue{v, abs(v) + a->size / u};
    }
    case Op::kSin:
    case Op::kCos: {
      const HighPrecision v = e.op == Op::kSin ? HighPrecision(sin(u)) : HighPrecision(cos(u));
      return SizedValue{v, abs(v) + a->size};
    }
    case Op::kArctan: {
      const HighPrecision v = atan(u);
      return SizedValue{v, abs(v) + a->size / (1 + u * u)};
    }
    case Op::kAbs:
      return SizedValue{abs(u), a->size};
    default:
      return std::nullopt;
  }
}

}  // namespace

HighPrecision HighPi() {
  static const HighPrecision pi = 4 * atan(HighPrecision(1));
  return pi;
}

HighPrecision TenTo(int k) {
  // By squaring: a handful of products where the checks ask for 10⁻³⁰ and 10⁻⁴⁰ often.
  HighPrecision v = 1;
  HighPrecision square = 10;
  for (int n = k < 0 ? -k : k; n > 0; n /= 2) {
    if (n % 2 != 0) v *= square;
    if (n > 1) square *= square;
  }
  return k < 0 ? HighPrecision(1 / v) : v;
}

std::optional<double> Evaluate(const Expr& e, double x) {
  std::optional<double> v = Eval<double>(e, x);
  if (v && *v == 0) *v = 0;
  return v;
}
std::optional<HighPrecision> EvaluateHigh(const Expr& e, const HighPrecision& x) {
  return Eval<HighPrecision>(e, x);
}
std::optional<SizedValue> EvaluateSized(const Expr& e, const HighPrecision& x) {
  return Sized(e, x);
}
std::optional<SizedValue> SizedValueOf(const Expr& constant) {
  return Sized(constant, HighPrecision(0));
}
std::optional<double> ValueOf(const Expr& constant) {
  return Evaluate(constant, 0);
}
std::optional<HighPrecision> HighValueOf(const Expr& constant) {
  return EvaluateHigh(constant, HighPrecision(0));
}

}  // namespace curvatel::symbolic
