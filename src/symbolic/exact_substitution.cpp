// The special values are worked out bottom up, each node after its operands, and the
// whole is simplified again until nothing changes (a simplification can bring a sine of
// a special angle forward: sin(-π/6) becomes -sin(π/6)). The check compares the result
// with f's own value at c within 10⁻⁴⁰ of the size of the terms of both.
#include "symbolic/exact_substitution.h"

#include <vector>

#include "symbolic/evaluate.h"
#include "symbolic/exact.h"
#include "symbolic/simplify.h"
#include "symbolic/special_angles.h"
#include "symbolic/surds.h"

namespace curvatel::symbolic {
namespace {

constexpr int kMaxValueSize = 40;

// One node whose operands are already worked out; nullopt when no rule applies.
std::optional<Expr> SpecialNode(const Expr& e) {
  if (e.args.empty() || !IsConstant(e)) return std::nullopt;
  const Expr& a = e.args[0];
  switch (e.op) {
    case Op::kSin:
    case Op::kCos:
      if (const std::optional<Rational> r = PiMultiple(a)) {
        const std::optional<Expr> v =
            e.op == Op::kSin ? SineOfPiMultiple(*r) : CosineOfPiMultiple(*r);
        if (v) return v;
      }
      break;
    case Op::kArctan:
      if (const std::optional<Rational> r = SpecialArctangent(a)) {
        return Simplify(Mul(Number(*r), ConstPi()));
      }
      break;
    case Op::kExp:
      // e^(u + r·ln c) = c^r·e^u
      if (a.op == Op::kAdd) {
        std::vector<Expr> kept, factors;
        for (const Expr& t : a.args) {
          if (t.op == Op::kLn) {
            factors.push_back(t.args[0]);
          } else if (t.op == Op::kMul && t.args.size() == 2 && IsNumber(t.args[0]) &&
                     t.args[1].op == Op::kLn) {
            factors.push_back(Pow(t.args[1].args[0], t.args[0]));
          } else {
            kept.push_back(t);
          }
        }
        if (!factors.empty()) {
          factors.push_back(Apply(Op::kExp, Add(std::move(kept))));
          return Simplify(Mul(std::move(factors)));
        }
      }
      break;
    case Op::kAbs:
      if (const std::optional<int> s = SignOf(a); s && *s != 0) {
        return *s < 0 ? Expand(Neg(a)) : a;
      }
      break;
    case Op::kPow:
      if (IsNumber(e.args[1]) && e.args[1].value == Rational(1, 2)) {
        if (std::optional<Expr> r = SquareRoot(a)) return r;
      } else if (IsNumber(e.args[1]) && e.args[1].value == Rational(-1, 2)) {
        if (std::optional<Expr> r = SquareRoot(a); r && !IsNumber(*r, 0)) {
          return Simplify(Pow(*r, Number(-1)));
        }
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

Expr WorkOut(const Expr& e) {
  if (e.args.empty()) return e;
  Expr n = e;
  for (Expr& a : n.args) a = WorkOut(a);
  // Before and after simplifying the node: sin(-π/6) is a special value as it stands,
  // and a simplification can bring one forward.
  if (std::optional<Expr> v = SpecialNode(n)) return Simplify(*v);
  Expr simplified = Simplify(n);
  if (std::optional<Expr> v = SpecialNode(simplified)) return Simplify(*v);
  return simplified;
}

// Whether a node is left that a rule may work out.
bool HasWork(const Expr& e) {
  if (!e.args.empty() && IsConstant(e)) {
    switch (e.op) {
      case Op::kSin:
      case Op::kCos:
        if (const std::optional<Rational> r = PiMultiple(e.args[0]); r && IsInteger(*r * 12)) {
          return true;
        }
        break;
      case Op::kArctan:
      case Op::kAbs:
        return true;
      case Op::kExp:
        if (e.args[0].op == Op::kAdd) return true;
        break;
      case Op::kPow:
        if (!IsNumber(e.args[0]) && IsNumber(e.args[1]) && denominator(e.args[1].value) == 2) {
          return true;
        }
        break;
      default:
        break;
    }
  }
  for (const Expr& a : e.args) {
    if (HasWork(a)) return true;
  }
  return false;
}

// Plain fractions only, and no sine or cosine left: sin(1) is given as a decimal.
bool Presentable(const Expr& e) {
  if (e.op == Op::kNumber) return IsPlainFraction(e.value);
  if (e.op == Op::kSin || e.op == Op::kCos) return false;
  for (const Expr& a : e.args) {
    if (!Presentable(a)) return false;
  }
  return true;
}

// The tree with each root or fractional power of a base that is 0 at 50 digits (within
// the rounding of its terms) written as 0: the substitution leaves such a base
// unsimplified ((√15 - 3)² + 6(√15 - 3) - 6 under a root, at a border of the domain),
// and a reader's own rounding could put it below 0, where the root has no value.
Expr ZeroRadicands(const Expr& e) {
  if (e.op == Op::kPow && e.args[1].op == Op::kNumber && !IsInteger(e.args[1].value) &&
      e.args[1].value > 0 && IsConstant(e.args[0])) {
    const std::optional<SizedValue> base = SizedValueOf(e.args[0]);
    if (base && abs(base->value) <= TenTo(-40) * base->size) return Number(0);
  }
  Expr out = e;
  for (Expr& a : out.args) a = ZeroRadicands(a);
  return out;
}

}  // namespace

Expr WithSpecialValues(const Expr& constant) {
  Expr current = Simplify(constant);
  for (int pass = 0; pass < 4 && HasWork(current); ++pass) {
    Expr next = WorkOut(current);
    if (next == current) break;
    current = std::move(next);
  }
  return current;
}

std::optional<Expr> ExactValueBySubstitution(const Expr& f, const Expr& c) {
  const std::optional<HighPrecision> at = HighValueOf(c);
  if (!at) return std::nullopt;
  const std::optional<SizedValue> expected = EvaluateSized(f, *at);
  if (!expected) return std::nullopt;
  if (abs(expected->value) <= TenTo(-40) * expected->size) return Number(0);
  const Expr value = WithSpecialValues(ZeroRadicands(WithSpecialValues(Substitute(f, c))));
  if (!IsConstant(value) || Size(value) > kMaxValueSize || !Presentable(value)) {
    return std::nullopt;
  }
  const std::optional<SizedValue> got = SizedValueOf(value);
  if (!got) return std::nullopt;
  const HighPrecision size = expected->size > got->size ? expected->size : got->size;
  if (abs(got->value - expected->value) > TenTo(-40) * size) return std::nullopt;
  return value;
}

}  // namespace curvatel::symbolic
