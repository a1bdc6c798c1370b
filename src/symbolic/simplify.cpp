// The canonical form is built bottom up: a sum is one list of terms, each a rational
// coefficient times a product without a number, sorted and with like terms added; a
// product is one list of factors, each a base with its exponent, sorted and with equal
// bases multiplied; e^u·e^v is e^(u+v).
#include "symbolic/simplify.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "symbolic/polynomial.h"

namespace curvatel::symbolic {
namespace {

struct ExprLess {
  bool operator()(const Expr& a, const Expr& b) const { return Compare(a, b) < 0; }
};

// A term as coefficient times the rest (1 when the term is a number).
std::pair<Rational, Expr> SplitCoefficient(const Expr& t) {
  if (t.op == Op::kNumber) return {t.value, Number(1)};
  if (t.op == Op::kMul && t.args[0].op == Op::kNumber) {
    std::vector<Expr> rest(t.args.begin() + 1, t.args.end());
    return {t.args[0].value, Mul(std::move(rest))};
  }
  return {1, t};
}

Expr WithCoefficient(const Rational& c, const Expr& rest) {
  if (c == 0) return Number(0);
  if (IsNumber(rest, 1)) return Number(c);
  if (c == 1) return rest;
  std::vector<Expr> factors{Number(c)};
  if (rest.op == Op::kMul) {
    factors.insert(factors.end(), rest.args.begin(), rest.args.end());
  } else {
    factors.push_back(rest);
  }
  return Mul(std::move(factors));
}

Expr SimplifyAdd(std::vector<Expr> args) {
  std::vector<Expr> flat;
  for (Expr& a : args) {
    if (a.op == Op::kAdd) {
      for (Expr& t : a.args) flat.push_back(std::move(t));
    } else {
      flat.push_back(std::move(a));
    }
  }
  std::map<Expr, Rational, ExprLess> collected;
  Rational constant = 0;
  for (const Expr& t : flat) {
    auto [c, rest] = SplitCoefficient(t);
    if (IsNumber(rest, 1)) {
      constant += c;
    } else {
      collected[rest] += c;
    }
  }
  std::vector<Expr> terms;
  if (constant != 0) terms.push_back(Number(constant));
  for (const auto& [rest, c] : collected) {
    if (c != 0) terms.push_back(WithCoefficient(c, rest));
  }
  return Add(std::move(terms));
}

Expr SimplifyPow(Expr base, Expr exponent);

// √(n/d) for a positive rational: (k/d)·√m with m square-free.
Expr SquareRootOf(const Rational& r) {
  Integer n = numerator(r) * denominator(r);
  const Integer d = denominator(r);
  Integer k = 1;
  Integer m = 1;
  if (n < (Integer(1) << 62)) {
    // In machine words: the squares up to 100,000² taken out.
    auto rest = n.convert_to<unsigned long long>();
    unsigned long long root = 1;
    for (unsigned long long p = 2; p * p <= rest && p < 100000; ++p) {
      while (rest % (p * p) == 0) {
        rest /= p * p;
        root *= p;
      }
    }
    n = rest;
    k = root;
  } else {
    // A long number only loses the squares of small primes: trial division of a number
    // of hundreds of digits by every p up to 100,000 took seconds (166.9^(-23) in a
    // quotient's discriminant).
    for (Integer p = 2; p < 1000; ++p) {
      while (n % (p * p) == 0) {
        n /= p * p;
        k *= p;
      }
    }
  }
  m = n;
  const Rational coefficient = Rational(k) / Rational(d);
  if (m == 1) return Number(coefficient);
  return WithCoefficient(coefficient, Pow(Number(Rational(m)), Number(1, 2)));
}

Expr SimplifyMul(std::vector<Expr> args) {
  std::vector<Expr> flat;
  for (Expr& a : args) {
    if (a.op == Op::kMul) {
      for (Expr& f : a.args) flat.push_back(std::move(f));
    } else {
      flat.push_back(std::move(a));
    }
  }
  Rational coefficient = 1;
  std::map<Expr, std::vector<Expr>, ExprLess> powers;  // base → exponents to add
  std::vector<Expr> exponentials;                      // arguments of e^u
  for (Expr& f : flat) {
    if (f.op == Op::kNumber) {
      coefficient *= f.value;
    } else if (f.op == Op::kExp) {
      exponentials.push_back(std::move(f.args[0]));
    } else if (f.op == Op::kPow) {
      powers[f.args[0]].push_back(f.args[1]);
    } else {
      powers[f].push_back(Number(1));
    }
  }
  if (coefficient == 0) return Number(0);
  std::vector<Expr> factors;
  for (auto& [base, exponents] : powers) {
    Expr p = SimplifyPow(base, SimplifyAdd(exponents));
    if (p.op == Op::kNumber) {
      coefficient *= p.value;
    } else if (p.op == Op::kMul) {
      for (Expr& g : p.args) {
        if (g.op == Op::kNumber) {
          coefficient *= g.value;
        } else {
          factors.push_back(std::move(g));
        }
      }
    } else {
      factors.push_back(std::move(p));
    }
  }
  if (!exponentials.empty()) {
    Expr u = SimplifyAdd(std::move(exponentials));
    if (!IsNumber(u, 0)) factors.push_back(Apply(Op::kExp, std::move(u)));
  }
  if (coefficient == 0) return Number(0);
  // Products of the same base that SimplifyPow turned up again are rare; one more pass
  // over equal neighbours keeps the list canonical.
  std::sort(factors.begin(), factors.end(), ExprLess());
  if (factors.empty()) return Number(coefficient);
  if (coefficient != 1) factors.insert(factors.begin(), Number(coefficient));
  return Mul(std::move(factors));
}

// The bits of a number's numerator and denominator together.
size_t BitsOf(const Rational& q) {
  const Integer n = boost::multiprecision::abs(numerator(q));
  const Integer d = denominator(q);
  return (n == 0 ? 0 : boost::multiprecision::msb(n) + 1) + boost::multiprecision::msb(d) + 1;
}

// A power of a number is folded into one number only while that stays this small (1,200
// digits or so): 62^62 is folded, (62^62)^31 stays a power, where folding a tower of
// powers of a short text took seconds and megabytes of digits.
constexpr size_t kMaxFoldedBits = 4096;

Expr SimplifyPow(Expr base, Expr exponent) {
  if (IsNumber(exponent, 0)) return Number(1);
  if (IsNumber(exponent, 1)) return base;
  if (base.op == Op::kE) return Apply(Op::kExp, std::move(exponent));
  if (base.op == Op::kExp) {
    return Apply(Op::kExp, SimplifyMul({std::move(base.args[0]), std::move(exponent)}));
  }
  if (base.op == Op::kNumber && exponent.op == Op::kNumber) {
    const Rational& b = base.value;
    const Rational& n = exponent.value;
    if (IsInteger(n) && n <= 64 && n >= -64 && !(b == 0 && n < 0) &&
        BitsOf(b) * static_cast<size_t>(std::abs(static_cast<long>(numerator(n)))) <=
            kMaxFoldedBits) {
      const long k = static_cast<long>(numerator(n));
      Rational r = 1;
      for (long i = 0; i < (k < 0 ? -k : k); ++i) r *= b;
      return Number(k < 0 ? 1 / r : r);
    }
    if (b > 0 && denominator(n) == 2 && n < 64 && n > -64 &&
        BitsOf(b) * static_cast<size_t>(std::abs(static_cast<long>(numerator(n)))) <=
            2 * kMaxFoldedBits) {
      // b^(k + 1/2) = b^k·√b, √b with the squares taken out.
      const Rational whole = n - Rational(1, 2);
      const long k = static_cast<long>(numerator(whole));
      Rational r = 1;
      for (long i = 0; i < (k < 0 ? -k : k); ++i) r *= b;
      if (k < 0) r = 1 / r;
      // Built directly: simplifying the product would take the root apart again.
      Expr root = SquareRootOf(b);
      if (root.op == Op::kNumber) return Number(r * root.value);
      if (root.op == Op::kMul) {
        root.args[0].value *= r;
        return root;
      }
      return r == 1 ? root : Mul(Number(r), root);
    }
    return Pow(std::move(base), std::move(exponent));
  }
  if (base.op == Op::kNumber && base.value == 1) return Number(1);
  // |u|^(2k) = u^(2k)
  if (base.op == Op::kAbs && exponent.op == Op::kNumber && IsInteger(exponent.value) &&
      numerator(exponent.value) % 2 == 0) {
    return SimplifyPow(base.args[0], std::move(exponent));
  }
  if (base.op == Op::kPow && exponent.op == Op::kNumber && IsInteger(exponent.value) &&
      base.args[1].op == Op::kNumber) {
    return SimplifyPow(base.args[0], Number(base.args[1].value * exponent.value));
  }
  if (base.op == Op::kMul && exponent.op == Op::kNumber && IsInteger(exponent.value)) {
    std::vector<Expr> factors;
    for (const Expr& f : base.args) factors.push_back(SimplifyPow(f, exponent));
    return SimplifyMul(std::move(factors));
  }
  return Pow(std::move(base), std::move(exponent));
}

// A negative coefficient taken out of an argument: -u for the tree u·(-c).
bool IsNegated(const Expr& a) {
  if (a.op == Op::kNumber) return a.value < 0;
  return a.op == Op::kMul && a.args[0].op == Op::kNumber && a.args[0].value < 0;
}
Expr Negated(const Expr& a) {
  return SimplifyMul({Number(-1), a});
}

Expr SimplifyFunction(Op op, Expr a) {
  switch (op) {
    case Op::kExp:
      if (IsNumber(a, 0)) return Number(1);
      if (a.op == Op::kLn) return a.args[0];
      if (IsNumber(a, 1)) return ConstE();
      break;
    case Op::kLn:
      if (IsNumber(a, 1)) return Number(0);
      if (a.op == Op::kE) return Number(1);
      if (a.op == Op::kExp) return a.args[0];
      break;
    case Op::kSin:
      if (IsNumber(a, 0)) return Number(0);
      if (IsNegated(a)) return Negated(Apply(Op::kSin, Negated(a)));
      break;
    case Op::kArctan:
      if (IsNumber(a, 0)) return Number(0);
      if (IsNegated(a)) return Negated(Apply(Op::kArctan, Negated(a)));
      break;
    case Op::kCos:
      if (IsNumber(a, 0)) return Number(1);
      if (IsNegated(a)) return Apply(Op::kCos, Negated(a));
      break;
    case Op::kAbs:
      if (a.op == Op::kNumber) return Number(a.value < 0 ? Rational(-a.value) : a.value);
      if (a.op == Op::kExp || a.op == Op::kE || a.op == Op::kPi) return a;
      if (IsNegated(a)) return Apply(Op::kAbs, Negated(a));
      break;
    default:
      break;
  }
  return Apply(op, std::move(a));
}

}  // namespace

Expr Simplify(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
    case Op::kX:
    case Op::kE:
    case Op::kPi:
      return e;
    case Op::kAdd: {
      std::vector<Expr> args;
      for (const Expr& a : e.args) args.push_back(Simplify(a));
      return SimplifyAdd(std::move(args));
    }
    case Op::kMul: {
      std::vector<Expr> args;
      for (const Expr& a : e.args) args.push_back(Simplify(a));
      return SimplifyMul(std::move(args));
    }
    case Op::kPow:
      return SimplifyPow(Simplify(e.args[0]), Simplify(e.args[1]));
    default:
      return SimplifyFunction(e.op, Simplify(e.args[0]));
  }
}

namespace {

constexpr size_t kMaxTerms = 256;
// A node built when multiplying out, in the units of AsRationalFunction's budget: a
// node is compared, copied and collected, far more work than a product of two words.
constexpr long long kNodeWork = 20;
constexpr size_t kMaxNodes = 20000;
constexpr int kMaxTextbookSize = 2000;
// A failed conversion that took this much work was of a large rational function (the
// exam texts' conversions that fail take at most 400, those of a fuzzed nested quotient
// 13,000 and more).
constexpr long long kCostlyConversion = 2000;

// The product of the given expanded parts, multiplied out term by term, each step's
// terms times nodes taken from the budget.
Expr MultiplyOut(const std::vector<Expr>& parts, WorkBudget& budget) {
  std::vector<Expr> terms{Number(1)};
  for (const Expr& g : parts) {
    const std::vector<Expr> pieces = g.op == Op::kAdd ? g.args : std::vector<Expr>{g};
    // Within a budget of terms: beyond it the product stays as written (the nested
    // ((x-1)^3-1)^3... multiplied out took seconds for a formula no one would read).
    if (terms.size() * pieces.size() > kMaxTerms) return SimplifyMul(parts);
    size_t nodes = 0;
    for (const Expr& p : pieces) nodes += static_cast<size_t>(Size(p));
    if (terms.size() * nodes > kMaxNodes) return SimplifyMul(parts);
    if (!Spend(budget, kNodeWork * static_cast<long long>(terms.size() * nodes)))
      return SimplifyMul(parts);
    std::vector<Expr> next;
    for (const Expr& t : terms) {
      for (const Expr& p : pieces) next.push_back(SimplifyMul({t, p}));
    }
    Expr sum = SimplifyAdd(std::move(next));
    terms = sum.op == Op::kAdd ? std::move(sum.args) : std::vector<Expr>{std::move(sum)};
  }
  return SimplifyAdd(std::move(terms));
}

Expr ExpandSimplified(const Expr& s, WorkBudget& budget) {
  if (s.op == Op::kAdd) {
    std::vector<Expr> terms;
    for (const Expr& t : s.args) terms.push_back(ExpandSimplified(t, budget));
    return SimplifyAdd(std::move(terms));
  }
  if (s.op == Op::kPow && s.args[0].op == Op::kAdd && s.args[1].op == Op::kNumber &&
      IsInteger(s.args[1].value) && s.args[1].value > 1 && s.args[1].value <= 8) {
    const long n = static_cast<long>(numerator(s.args[1].value));
    return MultiplyOut(
        std::vector<Expr>(static_cast<size_t>(n), ExpandSimplified(s.args[0], budget)), budget);
  }
  if (s.op == Op::kMul) {
    std::vector<Expr> parts;
    for (const Expr& f : s.args) parts.push_back(ExpandSimplified(f, budget));
    return MultiplyOut(parts, budget);
  }
  return s;
}

}  // namespace

Expr Expand(const Expr& e) {
  WorkBudget budget{kTextbookWork};
  return ExpandSimplified(Simplify(e), budget);
}

namespace {

// Whether e is built of x, numbers, sums, products and whole powers only, as a rational
// function is, and would be one but for its size (0 to a negative power, which has no
// value, stays out: that tree is small, and its parts are brought to fractions).
bool RationalShape(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
    case Op::kX:
      return true;
    case Op::kAdd:
    case Op::kMul:
      return std::all_of(e.args.begin(), e.args.end(), RationalShape);
    case Op::kPow:
      return e.args[1].op == Op::kNumber && IsInteger(e.args[1].value) && !IsNumber(e.args[0], 0) &&
             RationalShape(e.args[0]);
    default:
      return false;
  }
}

}  // namespace

namespace {

Expr FactorExpr(const PolyFactor& f) {
  return PolyToExpr(f.factor);
}

// The polynomial p with constant c in front, factored when it has a rational zero and a
// degree of 2 or more, expanded otherwise; a negative constant is taken into a factor
// (1 - x rather than -(x - 1)) or into the sum when there is a positive term to lead.
std::vector<Expr> PolyFactors(const Poly& p, Rational& c) {
  if (Degree(p) < 1) {
    c *= p.empty() ? Rational(0) : p[0];
    return {};
  }
  std::vector<Expr> out;
  const Factored f = Factor(p);
  bool rationalZero = false;
  for (const PolyFactor& g : f.factors) rationalZero = rationalZero || Degree(g.factor) == 1;
  if (Degree(p) >= 2 && rationalZero) {
    c *= f.constant;
    bool flip = c < 0;
    std::vector<PolyFactor> ordered = f.factors;
    std::stable_partition(ordered.begin(), ordered.end(), [](const PolyFactor& g) {
      return Degree(g.factor) == 1 && g.factor[0] == 0;
    });
    for (const PolyFactor& g : ordered) {
      Poly factor = g.factor;
      if (flip && g.multiplicity % 2 == 1 && Degree(factor) == 1 && factor[0] < 0) {
        factor = PolyScale(factor, -1);
        c = -c;
        flip = false;
      }
      Expr base = PolyToExpr(factor);
      out.push_back(g.multiplicity == 1 ? base : Pow(base, Number(g.multiplicity)));
    }
    return out;
  }
  auto [content, primitive] = Primitive(p);
  c *= content;
  bool hasNegative = false;
  for (const Rational& v : primitive) hasNegative = hasNegative || v < 0;
  if (c < 0 && hasNegative) {
    primitive = PolyScale(primitive, -1);
    c = -c;
  }
  out.push_back(PolyToExpr(primitive));
  return out;
}

}  // namespace

namespace {

Expr RationalTextbookWithin(const Expr& e, WorkBudget& budget) {
  const std::optional<RationalFunction> r = AsRationalFunction(e, budget);
  if (!r) return Simplify(e);
  const RationalFunction f = Reduce(*r);
  if (f.numerator.empty()) return Number(0);
  if (!Spend(budget, FactorWork(f.numerator) + FactorWork(f.denominator))) return Simplify(e);
  Rational c = 1;
  std::vector<Expr> denominator;
  const Factored d = Factor(f.denominator);
  c /= d.constant;
  for (const PolyFactor& g : d.factors) {
    denominator.push_back(Pow(FactorExpr(g), Number(-g.multiplicity)));
  }
  std::vector<Expr> numerator = PolyFactors(f.numerator, c);
  std::vector<Expr> factors;
  if (c != 1 || (numerator.empty() && denominator.empty())) factors.push_back(Number(c));
  for (Expr& n : numerator) factors.push_back(std::move(n));
  for (Expr& n : denominator) factors.push_back(std::move(n));
  return Mul(std::move(factors));
}

bool IsRationalFactor(const Expr& f, WorkBudget& budget) {
  return AsRationalFunction(f, budget).has_value();
}

// Base and numeric exponent of a factor (exponent 1 for anything but a power with a
// number exponent).
std::pair<Expr, Rational> BaseExponent(const Expr& f) {
  if (f.op == Op::kPow && f.args[1].op == Op::kNumber) return {f.args[0], f.args[1].value};
  return {f, 1};
}

// The factors of a product (a number first, when there is one).
std::vector<Expr> FactorsOf(const Expr& t) {
  if (t.op == Op::kMul) return t.args;
  return {t};
}

// A product in textbook form: the factors that are rational functions of x brought to
// one fraction, the others kept as they are.
Expr TextbookProduct(const Expr& p, WorkBudget& budget) {
  std::vector<Expr> rational;
  std::vector<Expr> others;
  for (const Expr& f : FactorsOf(p)) {
    (IsRationalFactor(f, budget) ? rational : others).push_back(f);
  }
  if (others.empty()) return RationalTextbookWithin(p, budget);
  Expr r = RationalTextbookWithin(Mul(rational), budget);
  std::vector<Expr> out;
  for (const Expr& f : FactorsOf(r)) {
    if (!IsNumber(f, 1)) out.push_back(f);
  }
  // Number first, then the transcendental factors, then the rational ones.
  std::vector<Expr> ordered;
  if (!out.empty() && out[0].op == Op::kNumber) {
    ordered.push_back(out[0]);
    out.erase(out.begin());
  }
  // Powers of x first (x·e^(-x)), the transcendental factors, then the other rational
  // ones (e^(-x)·(1 - x)).
  const auto isXPower = [](const Expr& f) {
    return f.op == Op::kX || (f.op == Op::kPow && f.args[0].op == Op::kX &&
                              f.args[1].op == Op::kNumber && f.args[1].value > 0);
  };
  for (Expr& o : out) {
    if (isXPower(o)) ordered.push_back(o);
  }
  for (Expr& o : others) ordered.push_back(std::move(o));
  for (Expr& o : out) {
    if (!isXPower(o)) ordered.push_back(std::move(o));
  }
  if (ordered.size() == 1) return ordered[0];
  return Mul(std::move(ordered));
}

}  // namespace

Expr RationalTextbook(const Expr& e) {
  WorkBudget budget{kTextbookWork};
  return RationalTextbookWithin(e, budget);
}

Expr Textbook(const Expr& e) {
  WorkBudget budget{kTextbookWork};
  return Textbook(e, budget);
}

Expr Textbook(const Expr& e, WorkBudget& budget) {
  const Expr s = Simplify(e);
  const long long before = budget.left;
  if (AsRationalFunction(s, budget)) return RationalTextbookWithin(s, budget);
  const bool costly = before - budget.left >= kCostlyConversion;
  // A tree this large is left as simplified: multiplied out and collected it grew
  // tenfold and took seconds (the second derivative of 13 nested square roots).
  if (Size(s) > kMaxTextbookSize) return s;
  // So is a rational function whose conversion gave up after costly work (its degree or
  // its numbers grew too large): multiplied out term by term it costs more still. One
  // that gave up at once (a power beyond 40) is cheap to expand and collect.
  if ((costly && RationalShape(s)) || budget.left < 0) return s;
  const Expr x = ExpandSimplified(s, budget);
  if (budget.left < 0) return s;
  if (x.op != Op::kAdd) return TextbookProduct(x, budget);
  // The factors common to every term, each with its least exponent (a base missing from
  // a term counts with exponent 0, so that a common denominator comes out too).
  std::map<Expr, Rational, ExprLess> least;
  bool first = true;
  for (const Expr& t : x.args) {
    std::map<Expr, Rational, ExprLess> here;
    for (const Expr& f : FactorsOf(t)) {
      if (f.op == Op::kNumber) continue;
      auto [b, k] = BaseExponent(f);
      here[b] += k;
    }
    if (first) {
      least = here;
      first = false;
      continue;
    }
    for (auto& [b, k] : least) {
      const auto it = here.find(b);
      const Rational v = it == here.end() ? Rational(0) : it->second;
      if (v < k) k = v;
    }
    for (const auto& [b, k] : here) {
      if (least.find(b) == least.end() && k < 0) least[b] = k;
    }
  }
  std::vector<Expr> common;
  for (const auto& [b, k] : least) {
    // Rational bases with positive exponents are left to the polynomial of the cofactor
    // (x·(x + 1) stays x² + x, which the fraction below factors where it helps).
    if (k != 0 && !(k > 0 && b.op == Op::kX && IsRationalFactor(b, budget)))
      common.push_back(Pow(b, Number(k)));
  }
  if (common.empty()) return x;
  std::vector<Expr> cofactorTerms;
  for (const Expr& t : x.args) {
    std::vector<Expr> factors{t};
    for (const Expr& c : common) factors.push_back(Pow(c, Number(-1)));
    cofactorTerms.push_back(Simplify(Mul(std::move(factors))));
  }
  const Expr cofactor = ExpandSimplified(Simplify(Add(std::move(cofactorTerms))), budget);
  std::vector<Expr> product = common;
  product.push_back(cofactor);
  return TextbookProduct(Simplify(Mul(std::move(product))), budget);
}

}  // namespace curvatel::symbolic
