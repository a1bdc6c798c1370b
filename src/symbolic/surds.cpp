// Denesting: √(a + b√c) = √p + sign(b)·√q with p + q = a and 4pq = b²c, that is p, q =
// (a ± √(a² - b²c))/2, which are rational exactly when a² - b²c is a rational square.
#include "symbolic/surds.h"

#include <boost/multiprecision/integer.hpp>

#include "symbolic/evaluate.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

// The integer square root rounds down, so squaring it back tells a perfect square from the rest: 8
// gives 2, and 4 ≠ 8.
std::optional<Integer> WholeRoot(const Integer& n) {
  if (n < 0) return std::nullopt;
  const Integer r = boost::multiprecision::sqrt(n);
  if (r * r != n) return std::nullopt;
  return r;
}

// A Rational is held in lowest terms with its sign in the numerator, so it is a square exactly
// when both parts are; a negative q fails in WholeRoot.
std::optional<Rational> RationalRoot(const Rational& q) {
  const std::optional<Integer> n = WholeRoot(numerator(q));
  const std::optional<Integer> d = WholeRoot(denominator(q));
  if (!n || !d) return std::nullopt;
  return Rational(*n, *d);
}

// b and c of a term b·√c (b = 1 for √c alone).
bool SurdTerm(const Expr& t, Rational& b, Rational& c) {
  const Expr* root = &t;
  b = 1;
  // The coefficient is recognised only as the first of exactly two factors. b may already be
  // overwritten when the result is false.
  if (t.op == Op::kMul && t.args.size() == 2 && t.args[0].op == Op::kNumber) {
    b = t.args[0].value;
    root = &t.args[1];
  }
  if (root->op != Op::kPow || !IsNumber(root->args[0]) || !IsNumber(root->args[1]) ||
      root->args[1].value != Rational(1, 2)) {
    return false;
  }
  c = root->args[0].value;
  return true;
}

}  // namespace

std::optional<int> SignOf(const Expr& constant) {
  const std::optional<SizedValue> v = SizedValueOf(constant);
  if (!v) return std::nullopt;
  // Terms that cancel leave a rounding residue in proportion to their size, so the threshold
  // scales with it.
  if (abs(v->value) <= TenTo(-40) * v->size) return 0;
  return v->value < 0 ? -1 : 1;
}

std::optional<Expr> Denested(const Expr& radicand) {
  if (radicand.op != Op::kAdd || radicand.args.size() != 2 || !IsNumber(radicand.args[0])) {
    return std::nullopt;
  }
  const Rational a = radicand.args[0].value;
  Rational b, c;
  if (!SurdTerm(radicand.args[1], b, c)) return std::nullopt;
  // For 7 - 4√3: s = √(49 - 48) = 1, p = 4, q = 3, giving 2 - √3.
  const std::optional<Rational> s = RationalRoot(a * a - b * b * c);
  if (!s || a <= 0) return std::nullopt;
  const Rational p = (a + *s) / 2;
  const Rational q = (a - *s) / 2;
  // Happens when c is negative, since s then exceeds a.
  if (q < 0) return std::nullopt;
  const Expr rootQ = Pow(Number(q), Number(1, 2));
  // p ≥ q because s ≥ 0, so the difference is never negative.
  return Simplify(Add(Pow(Number(p), Number(1, 2)), b < 0 ? Neg(rootQ) : rootQ));
}

std::optional<Expr> SquareRoot(const Expr& r) {
  if (IsNumber(r)) {
    if (r.value < 0) return std::nullopt;
    return Simplify(Pow(r, Number(1, 2)));
  }
  const std::optional<int> sign = SignOf(r);
  if (!sign || *sign < 0) return std::nullopt;
  if (*sign == 0 && IsNumber(r, 0)) return Number(0);
  // √(u^(2k)) = |u|^k
  if (r.op == Op::kPow && IsNumber(r.args[1]) && IsInteger(r.args[1].value) &&
      numerator(r.args[1].value) % 2 == 0) {
    const std::optional<int> base = SignOf(r.args[0]);
    if (base && *base != 0) {
      // The root must not be negative: (1 - √2)⁶ has a negative base, so it becomes (√2 - 1)³.
      const Expr u = *base < 0 ? Expand(Neg(r.args[0])) : r.args[0];
      return Simplify(Pow(u, Number(r.args[1].value / 2)));
    }
  }
  if (std::optional<Expr> d = Denested(r)) return d;
  return Simplify(Pow(r, Number(1, 2)));
}

}  // namespace curvatel::symbolic
