// The leading term of each part, from the bottom up; the order of a term is compared as
// (super-exponential, r, p, k), so that e^(t²) beats every e^(r·t), e^(r·t) every power
// and a power every logarithm.
#include "symbolic/limits.h"

#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

// Finds a limit by turning it into one for t → +∞ and keeping only the dominant term
// c·e^(r·t)·t^p·(ln t)^k of each subtree. LeadOf walks the tree and combines the operands' leads
// through Sum, Product and ExpOf. What cannot be decided becomes kUnknown and ends as nullopt in
// LimitByRules, which otherwise reads the limit off the sign of the order and the constant c.
// FormOf works beside this on the original f and only names the indeterminate form, without
// influencing the value.
struct Lead {
  enum class Kind { kTerm, kZero, kOscillating, kUnknown } kind = Kind::kTerm;
  Expr c = Number(1);   // constant, not 0
  int super = 0;        // ±1: e^(±t²) and faster
  Rational r = 0;       // e^(r·t)
  Rational p = 0;       // t^p
  Rational k = 0;       // (ln t)^k
  bool bounded = true;  // kOscillating: between two finite values
};

Lead Unknown() {
  Lead l;
  l.kind = Lead::Kind::kUnknown;
  return l;
}
Lead Zero() {
  Lead l;
  l.kind = Lead::Kind::kZero;
  return l;
}
// A constant that simplifies to 0 must become kZero, because a kTerm promises a nonzero c.
Lead Constant(Expr c) {
  Lead l;
  l.c = Simplify(c);
  if (IsNumber(l.c, 0)) return Zero();
  return l;
}

// The sign of the order: +1 grows, -1 vanishes, 0 tends to c.
int OrderSign(const Lead& l) {
  if (l.super != 0) return l.super;
  // The first nonzero exponent decides: t^(-1)·(ln t)^5 has p = -1 and vanishes, whatever k is.
  for (const Rational* v : {&l.r, &l.p, &l.k}) {
    if (*v > 0) return 1;
    if (*v < 0) return -1;
  }
  return 0;
}

// Coefficients are ignored: 0 means that two terms are of the same order and their constants can
// be added.
int CompareOrder(const Lead& a, const Lead& b) {
  if (a.super != b.super) return a.super < b.super ? -1 : 1;
  if (a.r != b.r) return a.r < b.r ? -1 : 1;
  if (a.p != b.p) return a.p < b.p ? -1 : 1;
  if (a.k != b.k) return a.k < b.k ? -1 : 1;
  return 0;
}

double Value(const Expr& c) {
  const std::optional<double> v = ValueOf(c);
  // NaN makes every ordered comparison false, so tests written as !(Value(c) > 0) also reject a
  // constant without a value.
  return v ? *v : NAN;
}

bool IsFinite(const Lead& l) {
  return l.kind == Lead::Kind::kZero || (l.kind == Lead::Kind::kTerm && OrderSign(l) == 0);
}

Lead LeadOf(const Expr& e);

Lead Product(const Lead& a, const Lead& b) {
  if (a.kind == Lead::Kind::kUnknown || b.kind == Lead::Kind::kUnknown) return Unknown();
  if (a.kind == Lead::Kind::kZero || b.kind == Lead::Kind::kZero) {
    const Lead& other = a.kind == Lead::Kind::kZero ? b : a;
    // kZero keeps no rate of decay, so it cannot be weighed against a growing factor: that product
    // is Unknown, while a finite or bounded one stays 0.
    if (other.kind == Lead::Kind::kZero || IsFinite(other) ||
        (other.kind == Lead::Kind::kOscillating && other.bounded)) {
      return Zero();
    }
    return Unknown();
  }
  if (a.kind == Lead::Kind::kOscillating || b.kind == Lead::Kind::kOscillating) {
    const Lead& osc = a.kind == Lead::Kind::kOscillating ? a : b;
    const Lead& other = a.kind == Lead::Kind::kOscillating ? b : a;
    if (other.kind == Lead::Kind::kOscillating) return Unknown();
    const int s = OrderSign(other);
    if (s < 0 && osc.bounded) return Zero();  // bounded times vanishing
    Lead l = osc;
    // A constant factor leaves the oscillation bounded; a growing one, as in t·sin t, does not.
    l.bounded = osc.bounded && s == 0;
    return l;
  }
  Lead l;
  l.c = Simplify(Mul(a.c, b.c));
  // super holds only a sign, so opposite super-exponentials cannot be compared.
  if (a.super != 0 && b.super != 0 && a.super != b.super) return Unknown();
  l.super = a.super != 0 ? a.super : b.super;
  // Exponents add: t²·t^(-3)·ln t gives p = -1 and k = 1, which vanishes.
  l.r = a.r + b.r;
  l.p = a.p + b.p;
  l.k = a.k + b.k;
  return l;
}

Lead Sum(const std::vector<Expr>& terms) {
  std::vector<Lead> leads;
  bool oscillating = false;
  bool bounded = true;
  for (const Expr& t : terms) {
    Lead l = LeadOf(t);
    if (l.kind == Lead::Kind::kUnknown) return l;
    if (l.kind == Lead::Kind::kZero) continue;
    if (l.kind == Lead::Kind::kOscillating) {
      oscillating = true;
      bounded = bounded && l.bounded;
      continue;
    }
    leads.push_back(l);
  }
  const Lead* top = nullptr;
  for (const Lead& l : leads) {
    if (top == nullptr || CompareOrder(l, *top) > 0) top = &l;
  }
  // t + sin t goes on with the growing term t, whereas 3 + sin t is returned as oscillating.
  if (oscillating) {
    // A term that grows beyond the bounded oscillation decides.
    if (top != nullptr && OrderSign(*top) > 0 && bounded) {
      // continue below with the growing terms only
    } else {
      Lead l;
      l.kind = Lead::Kind::kOscillating;
      l.bounded = bounded && (top == nullptr || OrderSign(*top) <= 0);
      return l;
    }
  }
  if (top == nullptr) return Zero();
  std::vector<Expr> coefficients;
  for (const Lead& l : leads) {
    if (CompareOrder(l, *top) == 0) coefficients.push_back(l.c);
  }
  const Expr c = Simplify(Add(coefficients));
  // In √(t² + 1) - t both leads are t, with constants 1 and -1. The lower terms that would decide
  // were never kept, so the answer is Unknown. The tolerance catches sums that are 0 but were not
  // simplified to it.
  if (IsNumber(c, 0) || std::fabs(Value(c)) < 1e-12) return Unknown();  // cancelled
  Lead l = *top;
  l.c = c;
  return l;
}

// The pair (m, n) when e is exactly m·t + n with rational m and n: (4t + 2)/2 gives (2, 1).
std::optional<std::pair<Rational, Rational>> LinearInT(const Expr& e) {
  const std::optional<RationalFunction> r = AsRationalFunction(e);
  if (!r || Degree(r->denominator) != 0 || Degree(r->numerator) > 1) return std::nullopt;
  const Rational d = r->denominator[0];
  return std::pair<Rational, Rational>{Degree(r->numerator) == 1 ? r->numerator[1] / d : 0,
                                       r->numerator.empty() ? Rational(0) : r->numerator[0] / d};
}

Lead ExpOf(const Expr& u) {
  const Lead l = LeadOf(u);
  if (l.kind == Lead::Kind::kZero) return Constant(Number(1));
  if (l.kind != Lead::Kind::kTerm) return Unknown();
  const int s = OrderSign(l);
  if (s < 0) return Constant(Number(1));
  if (s == 0) return Constant(Apply(Op::kExp, l.c));
  // The whole exponent is needed here, not just its lead: e^(2t + 3) has r = 2 and the constant
  // e³, and the 3 would be lost in the lead 2t.
  if (const auto line = LinearInT(u)) {
    Lead e = Constant(Apply(Op::kExp, Number(line->second)));
    e.r = line->first;
    return e;
  }
  // An exponent growing faster than t: only its sign matters, so e^(-t²) becomes kZero and e^(t²)
  // gets super = 1.
  if (l.super == 0 && l.r == 0 && (l.p > 1 || (l.p == 1 && l.k > 0))) {
    Lead e;
    e.super = Value(l.c) > 0 ? 1 : -1;
    if (e.super < 0) return Zero();
    return e;
  }
  // Growth such as e^(√t) lies between the powers and e^(r·t), and Lead has no field for it.
  return Unknown();
}

Lead LeadOf(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
      return e.value == 0 ? Zero() : Constant(e);
    case Op::kE:
    case Op::kPi:
      return Constant(e);
    case Op::kX: {
      Lead l;
      l.p = 1;
      return l;
    }
    case Op::kAdd:
      return Sum(e.args);
    case Op::kMul: {
      Lead l = Constant(Number(1));
      for (const Expr& f : e.args) {
        l = Product(l, LeadOf(f));
        if (l.kind == Lead::Kind::kUnknown) return l;
      }
      return l;
    }
    case Op::kPow: {
      const Expr& b = e.args[0];
      const Expr& n = e.args[1];
      if (n.op == Op::kNumber) {
        const Lead l = LeadOf(b);
        // 0 to a negative power would need the sign and rate of the base, which kZero does not
        // hold.
        if (l.kind == Lead::Kind::kZero) return n.value > 0 ? Zero() : Unknown();
        if (l.kind != Lead::Kind::kTerm) return Unknown();
        // A fractional power needs a base that is positive for large t; a whole one also takes a
        // negative c, as in (-t)³.
        if (!IsInteger(n.value) && !(Value(l.c) > 0)) return Unknown();
        if (l.super != 0) return n.value > 0 ? l : (l.super > 0 ? Zero() : Unknown());
        // The power applies to the constant and to each exponent: (3t²)^(1/2) gives c = √3 and p =
        // 1.
        Lead p = Constant(Pow(l.c, n));
        p.r = l.r * n.value;
        p.p = l.p * n.value;
        p.k = l.k * n.value;
        return p;
      }
      if (IsConstant(b)) {
        const double v = Value(b);
        if (!(v > 0)) return Unknown();
        // A constant base b > 0 is written as e^(n·ln b): 2^(1/t) has a vanishing exponent and
        // tends to 1.
        return ExpOf(Simplify(Mul(n, Apply(Op::kLn, b))));
      }
      return Unknown();
    }
    case Op::kExp:
      return ExpOf(e.args[0]);
    case Op::kLn: {
      const Lead l = LeadOf(e.args[0]);
      if (l.kind != Lead::Kind::kTerm || !(Value(l.c) > 0)) return Unknown();
      const int s = OrderSign(l);
      if (s == 0) return Constant(Apply(Op::kLn, l.c));
      if (l.super != 0) return Unknown();
      // The exponential part is tested before the power because it dominates inside the logarithm:
      // ln(5t·e^(2t)) leads with 2t. Without it, ln(t³) leads with 3·ln t.
      if (l.r != 0) {
        Lead g = Constant(Number(l.r));
        g.p = 1;
        return g;
      }
      if (l.p != 0) {
        Lead g = Constant(Number(l.p));
        g.k = 1;
        return g;
      }
      // A logarithm of a logarithm has no exponent in Lead.
      return Unknown();
    }
    case Op::kSin:
    case Op::kCos:
    case Op::kArctan: {
      const Lead l = LeadOf(e.args[0]);
      if (l.kind == Lead::Kind::kZero) return e.op == Op::kCos ? Constant(Number(1)) : Zero();
      if (l.kind != Lead::Kind::kTerm) return Unknown();
      const int s = OrderSign(l);
      if (s > 0) {
        if (e.op == Op::kArctan) {
          return Constant(
              Mul(Number(Value(l.c) > 0 ? Rational(1, 2) : Rational(-1, 2)), ConstPi()));
        }
        Lead o;
        o.kind = Lead::Kind::kOscillating;
        return o;
      }
      if (s < 0) return e.op == Op::kCos ? Constant(Number(1)) : l;  // sin u ~ u, arctan u ~ u
      const Expr v = Simplify(Apply(e.op, l.c));
      // Near a zero of the function, as in sin(π + 1/t), the lead is the small distance from π,
      // which the lead of the argument has dropped.
      if (std::fabs(Value(v)) < 1e-15) return Unknown();
      return Constant(v);
    }
    case Op::kAbs: {
      Lead l = LeadOf(e.args[0]);
      if (l.kind == Lead::Kind::kTerm) l.c = Simplify(Apply(Op::kAbs, l.c));
      return l;
    }
  }
  return Unknown();
}

Expr Substitute(const Expr& e, const Expr& x) {
  // The inserted tree is not walked again, so it may itself contain the variable, as a + 1/t does.
  if (e.op == Op::kX) return x;
  Expr out = e;
  for (Expr& a : out.args) a = Substitute(a, x);
  return out;
}

// The indeterminate form met at the top of f, its parts taken in x (x·ln(x) at 0⁺ is
// 0·∞, although in t it is a quotient).
std::string FormOf(const Expr& f, const Expr& x) {
  const Expr g = Simplify(f);
  const auto leadOf = [&](const Expr& part) { return LeadOf(Simplify(Substitute(part, x))); };
  if (g.op == Op::kAdd) {
    bool plus = false;
    bool minus = false;
    for (const Expr& t : g.args) {
      const Lead l = leadOf(t);
      // Only growing terms count, and both signs are needed: x + x² at +∞ is not indeterminate.
      if (l.kind == Lead::Kind::kTerm && OrderSign(l) > 0) (Value(l.c) > 0 ? plus : minus) = true;
    }
    return plus && minus ? "∞ - ∞" : "";
  }
  if (g.op != Op::kMul) return "";
  bool grows = false;
  bool vanishes = false;
  bool growingDivisor = false;
  bool vanishingDivisor = false;
  for (const Expr& factor : g.args) {
    const bool divisor =
        factor.op == Op::kPow && factor.args[1].op == Op::kNumber && factor.args[1].value < 0;
    // A divisor is judged by its positive power; otherwise the growing x + 1 in x/(x + 1) would
    // pass for a vanishing factor and give 0·∞ instead of ∞/∞.
    const Lead l = leadOf(divisor ? Pow(factor.args[0], Number(-factor.args[1].value)) : factor);
    if (l.kind == Lead::Kind::kZero) (divisor ? vanishingDivisor : vanishes) = true;
    if (l.kind != Lead::Kind::kTerm) continue;
    const int s = OrderSign(l);
    if (s > 0) (divisor ? growingDivisor : grows) = true;
    if (s < 0) (divisor ? vanishingDivisor : vanishes) = true;
  }
  if (grows && growingDivisor) return "∞/∞";
  if (vanishes && vanishingDivisor) return "0/0";
  // Two divisors, one growing and one vanishing, also make 0·∞.
  if ((grows && vanishes) || (growingDivisor && vanishingDivisor)) return "0·∞";
  return "";
}

}  // namespace

std::optional<RuleLimit> LimitByRules(const Expr& f, bool atInfinity, int side, const Expr& a) {
  const Expr t = X();
  // At a finite a, side 1 gives a + 1/t (from the right) and side -1 gives a - 1/t (from the
  // left); at infinity a is not used and side picks the end.
  const Expr x =
      atInfinity ? (side > 0 ? t : Neg(t)) : Add(a, Mul(Number(side), Pow(t, Number(-1))));
  const Expr g = Simplify(Substitute(f, x));
  const Lead l = LeadOf(g);
  RuleLimit r;
  r.form = FormOf(f, x);
  switch (l.kind) {
    case Lead::Kind::kUnknown:
      return std::nullopt;
    case Lead::Kind::kZero:
      r.value = Number(0);
      return r;
    case Lead::Kind::kOscillating:
      r.kind = RuleLimit::Kind::kNone;
      return r;
    case Lead::Kind::kTerm:
      break;
  }
  const int s = OrderSign(l);
  if (s < 0) {
    r.value = Number(0);
  } else if (s == 0) {
    r.value = l.c;
  } else {
    const double v = Value(l.c);
    // Without a usable sign of c, +∞ and -∞ cannot be told apart.
    if (!std::isfinite(v) || v == 0) return std::nullopt;
    r.kind = RuleLimit::Kind::kInfinite;
    r.infinite = v > 0 ? 1 : -1;
  }
  return r;
}

}  // namespace curvatel::symbolic
