// The tables hold the first quadrant in twelfths of π; the other angles follow from the
// symmetries sin(π - a) = sin a, sin(a + π) = -sin a and cos a = sin(a + π/2). A
// constant is matched against a table by its value at 50 digits, so that any tree of the
// same number (√3/2, 3^(1/2)/2, ...) is found.
#include "symbolic/special_angles.h"

#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/exact.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

Expr Root(long n) {
  return Pow(Number(n), Number(1, 2));
}

// sin(k·π/12) for k = 0 … 6.
Expr FirstQuadrantSine(long k) {
  switch (k) {
    case 0:
      return Number(0);
    case 1:
      return Mul(Number(1, 4), Sub(Root(6), Root(2)));
    case 2:
      return Number(1, 2);
    case 3:
      return Mul(Number(1, 2), Root(2));
    case 4:
      return Mul(Number(1, 2), Root(3));
    case 5:
      return Mul(Number(1, 4), Add(Root(6), Root(2)));
    default:
      return Number(1);
  }
}

// sin(k·π/12) for any whole k.
Expr SineOfTwelfths(long k) {
  k %= 24;
  if (k < 0) k += 24;
  const bool negative = k >= 12;
  if (negative) k -= 12;
  if (k > 6) k = 12 - k;
  return Simplify(negative ? Neg(FirstQuadrantSine(k)) : FirstQuadrantSine(k));
}

std::optional<long> Twelfths(const Rational& r) {
  const Rational t = r * 12;
  if (!IsInteger(t)) return std::nullopt;
  const Integer n = numerator(t) % 24;
  return n.convert_to<long>();
}

// Only plain fractions in it: 1 + 10⁻⁴⁵ typed is not 1 here, however near.
bool PlainNumbers(const Expr& e) {
  if (e.op == Op::kNumber) return IsPlainFraction(e.value);
  for (const Expr& a : e.args) {
    if (!PlainNumbers(a)) return false;
  }
  return true;
}

bool SameValue(const Expr& a, const Expr& b) {
  if (!PlainNumbers(a)) return false;
  const std::optional<HighPrecision> va = HighValueOf(a);
  const std::optional<HighPrecision> vb = HighValueOf(b);
  return va && vb && abs(*va - *vb) <= TenTo(-40) * (1 + abs(*va));
}

// c/√(1 - c²) (sine over cosine) for |c| < 1, or its inverse: one root when c² is
// rational (√7·√3/... would otherwise stay two).
Expr TangentFromSine(const Expr& c, bool inverse) {
  const Expr square = Expand(Mul(c, c));
  if (IsNumber(square)) {
    const Rational q = square.value / (1 - square.value);
    const Expr root = Simplify(Pow(Number(inverse ? 1 / q : q), Number(1, 2)));
    return *HighValueOf(c) < 0 ? Simplify(Neg(root)) : root;
  }
  const Expr complement = Simplify(Pow(Expand(Sub(Number(1), square)), Number(1, 2)));
  return Simplify(inverse ? Mul(complement, Pow(c, Number(-1)))
                          : Mul(c, Pow(complement, Number(-1))));
}

// The angle r·π of c = sin(r·π) or cos(r·π) as written (a zero of 8c³ - 6c + 1 is
// cos(2π/9)): arcsin c / π, in [-1/2; 1/2].
std::optional<Rational> ArcsineOfWritten(const Expr& c) {
  if (c.op != Op::kSin && c.op != Op::kCos) return std::nullopt;
  const std::optional<Rational> r = PiMultiple(c.args[0]);
  if (!r) return std::nullopt;
  const Rational angle = c.op == Op::kSin ? *r : Rational(1, 2) - *r;
  if (angle < Rational(-1, 2) || angle > Rational(1, 2)) return std::nullopt;
  return angle;
}

}  // namespace

std::optional<Rational> PiMultiple(const Expr& constant) {
  if (IsNumber(constant, 0)) return Rational(0);
  if (constant.op == Op::kPi) return Rational(1);
  if (constant.op == Op::kMul && constant.args.size() == 2 && constant.args[0].op == Op::kNumber &&
      constant.args[1].op == Op::kPi) {
    return constant.args[0].value;
  }
  return std::nullopt;
}

std::optional<Expr> SineOfPiMultiple(const Rational& r) {
  const std::optional<long> k = Twelfths(r);
  if (!k) return std::nullopt;
  return SineOfTwelfths(*k);
}

std::optional<Expr> CosineOfPiMultiple(const Rational& r) {
  const std::optional<long> k = Twelfths(r);
  if (!k) return std::nullopt;
  return SineOfTwelfths(*k + 6);
}

std::optional<Expr> TangentOfPiMultiple(const Rational& r) {
  const std::optional<long> k = Twelfths(r);
  if (!k) return std::nullopt;
  long m = *k % 12;  // tan has the period π
  if (m < 0) m += 12;
  if (m == 6) return std::nullopt;
  const bool negative = m > 6;
  if (negative) m = 12 - m;
  const Expr tangents[] = {
      Number(0), Sub(Number(2), Root(3)), Mul(Number(1, 3), Root(3)), Number(1),
      Root(3),   Add(Number(2), Root(3))};
  return Simplify(negative ? Neg(tangents[m]) : tangents[m]);
}

std::optional<Rational> SpecialArcsine(const Expr& c) {
  if (const std::optional<Rational> r = ArcsineOfWritten(c)) return r;
  const std::optional<double> v = ValueOf(c);
  if (!v) return std::nullopt;
  for (long k = -6; k <= 6; ++k) {
    // In doubles first: only the angle that is near is built and compared at 50 digits.
    if (std::fabs(std::sin(static_cast<double>(k) * M_PI / 12) - *v) > 1e-9) continue;
    if (SameValue(c, SineOfTwelfths(k))) return Rational(k, 12);
  }
  return std::nullopt;
}

std::optional<Rational> SpecialArctangent(const Expr& c) {
  const std::optional<double> v = ValueOf(c);
  if (!v) return std::nullopt;
  for (long k = -5; k <= 5; ++k) {
    const double t = std::tan(static_cast<double>(k) * M_PI / 12);
    if (std::fabs(t - *v) > 1e-9 * (1 + std::fabs(t))) continue;
    if (SameValue(c, *TangentOfPiMultiple(Rational(k, 12)))) return Rational(k, 12);
  }
  return std::nullopt;
}

std::optional<Expr> Arcsine(const Expr& c) {
  const std::optional<HighPrecision> v = HighValueOf(c);
  if (!v || abs(*v) > 1) return std::nullopt;
  if (const std::optional<Rational> r = SpecialArcsine(c)) {
    return Simplify(Mul(Number(*r), ConstPi()));
  }
  return Simplify(Apply(Op::kArctan, TangentFromSine(c, false)));
}

std::optional<Expr> Arccosine(const Expr& c) {
  const std::optional<HighPrecision> v = HighValueOf(c);
  if (!v || abs(*v) > 1) return std::nullopt;
  if (const std::optional<Rational> r = SpecialArcsine(c)) {
    return Simplify(Mul(Number(Rational(1, 2) - *r), ConstPi()));
  }
  // Not special, so c is not 0.
  Expr angle = Simplify(Apply(Op::kArctan, TangentFromSine(c, true)));
  if (*v < 0) angle = Simplify(Add(ConstPi(), angle));
  return angle;
}

std::optional<Expr> Arctangent(const Expr& c) {
  if (!HighValueOf(c)) return std::nullopt;
  if (const std::optional<Rational> r = SpecialArctangent(c)) {
    return Simplify(Mul(Number(*r), ConstPi()));
  }
  return Simplify(Apply(Op::kArctan, c));
}

}  // namespace curvatel::symbolic
