// The rule is read from the canonical form of f: a product with a divisor is a quotient
// (u the factors above, v those below), a product of two or more factors with x a
// product (u the first with the constant, v the rest), a number times one factor the
// constant multiple, a function of anything but x the chain rule. The parts' own
// derivatives are given simplified, as a student writes them before putting them in the
// rule. The simplifications after the quotient rule keep v² as the square of the
// denominator, as a textbook does, until a common factor is cancelled.
#include "symbolic/derivative_steps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "symbolic/derivative.h"
#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/step_check.h"
#include "symbolic/substitute.h"

namespace curvatel::symbolic {
namespace {

std::string Shown(const Expr& e) {
  return Format(e, Notation::kUnicode);
}

std::optional<Poly> AsPolynomial(const Expr& e);

// A part's derivative as the student writes it: a polynomial written as a sum has its
// derivative as a sum (2x - 6), anything else in textbook form (a power of a sum keeps
// its base, which the fraction may then cancel).
Expr PartDerivative(const Expr& e) {
  if (e.op == Op::kAdd && AsPolynomial(e)) return Expand(Derivative(e));
  return Textbook(Derivative(e));
}

// v^(-k), a power of a power written as one.
Expr Reciprocal(const Expr& v, long k) {
  if (v.op == Op::kPow && v.args[1].op == Op::kNumber) {
    return Pow(v.args[0], Number(-v.args[1].value * k));
  }
  return Pow(v, Number(-k));
}

std::vector<Expr> FactorList(const Expr& e) {
  if (e.op == Op::kMul) return e.args;
  if (IsNumber(e, 1)) return {};
  return {e};
}

// The factors of a and b as one product.
Expr Times(const Expr& a, const Expr& b) {
  std::vector<Expr> f = FactorList(a);
  for (const Expr& g : FactorList(b)) f.push_back(g);
  return Mul(std::move(f));
}

// The derivative of the outer function g at u, for g(u) = the node e.
std::optional<Expr> OuterDerivative(const Expr& e, const Expr& u) {
  switch (e.op) {
    case Op::kExp:
      return e;
    case Op::kLn:
      return Pow(u, Number(-1));
    case Op::kSin:
      return Apply(Op::kCos, u);
    case Op::kCos:
      return Neg(Apply(Op::kSin, u));
    case Op::kArctan:
      return Pow(Add(Number(1), Pow(u, Number(2))), Number(-1));
    case Op::kAbs:
      return Mul(u, Pow(e, Number(-1)));
    default:
      return std::nullopt;
  }
}

struct TopRule {
  Step step;
  std::optional<Expr> numerator;  // the quotient rule: u'v - uv'
  std::optional<Expr> v;
};

std::optional<TopRule> ApplyTopRule(const Expr& s) {
  TopRule t;
  Step& step = t.step;
  if (IsConstant(s)) {
    step.rule = Rule::kConstant;
    step.expression = Number(0);
    return t;
  }
  if (s.op == Op::kX) {
    step.rule = Rule::kPowerRule;
    step.expression = Number(1);
    return t;
  }
  if (s.op == Op::kAdd) {
    step.rule = Rule::kSumRule;
    RuleParts parts;
    for (const Expr& term : s.args) {
      parts.terms.push_back(term);
      parts.termDerivatives.push_back(PartDerivative(term));
    }
    // A constant term's derivative 0 is not written in the sum.
    std::vector<Expr> written;
    for (const Expr& d : parts.termDerivatives) {
      if (!IsNumber(d, 0)) written.push_back(d);
    }
    step.expression = Add(std::move(written));
    step.parts = std::move(parts);
    return t;
  }
  // 1/v (a negative whole power of a function) is a quotient as well, with u = 1.
  const bool reciprocal = s.op == Op::kPow && s.args[1].op == Op::kNumber && s.args[1].value < 0 &&
                          IsInteger(s.args[1].value);
  if (s.op == Op::kMul || reciprocal) {
    std::vector<Expr> constants;
    std::vector<Expr> above;
    std::vector<Expr> below;
    for (const Expr& f : reciprocal ? std::vector<Expr>{s} : s.args) {
      if (IsConstant(f)) {
        constants.push_back(f);
      } else if (f.op == Op::kPow && f.args[1].op == Op::kNumber && f.args[1].value < 0) {
        below.push_back(f.args[1].value == -1 ? f.args[0]
                                              : Pow(f.args[0], Number(-f.args[1].value)));
      } else {
        above.push_back(f);
      }
    }
    RuleParts parts;
    if (!below.empty()) {
      step.rule = Rule::kQuotientRule;
      std::vector<Expr> top = constants;
      top.insert(top.end(), above.begin(), above.end());
      parts.u = Mul(top);
      parts.v = Mul(below);
    } else if (above.size() == 1) {
      step.rule = Rule::kConstantMultiple;
      parts.constant = Mul(constants);
      parts.u = above[0];
      parts.du = PartDerivative(parts.u);
      step.expression = Times(*parts.constant, parts.du);
      step.parts = std::move(parts);
      return t;
    } else {
      step.rule = Rule::kProductRule;
      std::vector<Expr> first = constants;
      first.push_back(above[0]);
      parts.u = Mul(first);
      parts.v = Mul(std::vector<Expr>(above.begin() + 1, above.end()));
    }
    parts.du = PartDerivative(parts.u);
    parts.dv = PartDerivative(*parts.v);
    if (step.rule == Rule::kQuotientRule) {
      // A constant u has u' = 0, and the term u'v is not written.
      t.numerator = IsNumber(parts.du, 0)
                        ? Neg(Mul(parts.u, *parts.dv))
                        : Add(Mul(parts.du, *parts.v), Neg(Mul(parts.u, *parts.dv)));
      t.v = parts.v;
      step.expression = Times(*t.numerator, Reciprocal(*parts.v, 2));
    } else {
      step.expression = Add(Mul(parts.du, *parts.v), Mul(parts.u, *parts.dv));
    }
    step.parts = std::move(parts);
    return t;
  }
  RuleParts parts;
  if (s.op == Op::kPow) {
    const Expr& b = s.args[0];
    const Expr& n = s.args[1];
    if (!IsConstant(n)) {
      if (!IsConstant(b)) return std::nullopt;  // x^x: no rule of its own at school
      // D[b^u] = b^u·ln b·u'
      parts.u = n;
      parts.outer = Mul(s, Apply(Op::kLn, b));
    } else {
      parts.u = b;
      parts.outer = Simplify(Mul(n, Pow(b, Sub(n, Number(1)))));
    }
  } else {
    parts.u = s.args[0];
    const std::optional<Expr> outer = OuterDerivative(s, parts.u);
    if (!outer) return std::nullopt;
    parts.outer = *outer;
  }
  step.function = s.op;
  if (parts.u.op == Op::kX) {
    step.rule = s.op == Op::kPow && IsConstant(s.args[1]) ? Rule::kPowerRule : Rule::kElementary;
    step.expression = *parts.outer;
    return t;
  }
  step.rule = Rule::kChainRule;
  parts.du = PartDerivative(parts.u);
  step.expression = Mul(*parts.outer, parts.du);
  step.parts = std::move(parts);
  return t;
}

// The polynomial of a tree with no divisor.
std::optional<Poly> AsPolynomial(const Expr& e) {
  const std::optional<RationalFunction> r = AsRationalFunction(e);
  if (!r || Degree(r->denominator) != 0) return std::nullopt;
  return PolyScale(r->numerator, 1 / r->denominator[0]);
}

// 1/D as a power of the denominator's base b where D = c·bᵏ (then c goes above), the
// factors of D otherwise; c is multiplied into the constant given.
Expr DenominatorOf(const Poly& d, const Expr& base, Rational& constant) {
  if (const std::optional<Poly> b = AsPolynomial(base); b && Degree(*b) >= 1) {
    Poly rest = d;
    long k = 0;
    while (Degree(rest) >= Degree(*b)) {
      auto [q, r] = PolyDivide(rest, *b);
      if (!r.empty()) break;
      rest = q;
      ++k;
    }
    if (k > 0 && Degree(rest) == 0) {
      constant /= rest[0];
      return Pow(base, Number(-k));
    }
  }
  const Factored f = Factor(d);
  constant /= f.constant;
  std::vector<Expr> factors;
  for (const PolyFactor& g : f.factors) {
    factors.push_back(Pow(PolyToExpr(g.factor), Number(-g.multiplicity)));
  }
  return Mul(std::move(factors));
}

// c·N in factored form over the denominator.
Expr Fraction(const Poly& n, const Rational& c, const Expr& denominator) {
  return Times(RationalTextbook(PolyToExpr(PolyScale(n, c))), denominator);
}

struct Chain {
  std::vector<Step>& steps;
  Expr last;
  std::string lastShown = Shown(last);
  void Push(Rule rule, const Expr& e) {
    std::string shown = Shown(e);
    if (shown == lastShown) return;
    lastShown = std::move(shown);
    // The same terms and factors written in another order (as many nodes, one canonical
    // form): it takes the place of the last simplification rather than being a step of
    // its own (the rule's raw result stays).
    if (steps.size() > 1 && Size(e) == Size(last) && Simplify(e) == Simplify(last)) {
      steps.back().expression = e;
      last = e;
      return;
    }
    Step s;
    s.rule = rule;
    s.expression = e;
    steps.push_back(std::move(s));
    last = e;
  }
};

// After the quotient rule with polynomials u and v: the numerator multiplied out, its
// like terms added, factored, and the fraction simplified by the factor it shares with v².
bool QuotientSimplifications(const TopRule& top, Chain& chain) {
  const std::optional<Poly> n = AsPolynomial(*top.numerator);
  const std::optional<Poly> v = AsPolynomial(*top.v);
  if (!n || !v || n->empty()) return false;
  // The base whose power v is: (x² - 4) for v = (x² - 4)².
  const Expr base = top.v->op == Op::kPow ? top.v->args[0] : *top.v;
  const Expr below = Reciprocal(*top.v, 2);
  std::vector<Expr> terms;
  const Expr& numerator = *top.numerator;
  // Multiplied out as polynomials, each product on its own (its terms not yet added to
  // the other's): faster than multiplying the trees out, and the same terms.
  for (const Expr& t : numerator.op == Op::kAdd ? numerator.args : std::vector<Expr>{numerator}) {
    const std::optional<Poly> p = AsPolynomial(t);
    if (!p) return false;
    const Expr e = PolyToExpr(*p);
    if (e.op == Op::kAdd) {
      terms.insert(terms.end(), e.args.begin(), e.args.end());
    } else if (!IsNumber(e, 0)) {
      terms.push_back(e);
    }
  }
  chain.Push(Rule::kExpand, Times(Add(terms), below));
  const Expr collected = PolyToExpr(*n);
  chain.Push(Rule::kCollect, Times(collected, below));
  chain.Push(Rule::kFactor, Times(RationalTextbook(collected), below));
  const Poly d = PolyMul(*v, *v);
  const Poly g = PolyGcd(*n, d);
  if (Degree(g) < 1) return true;
  Rational c = 1;
  const Expr denominator = DenominatorOf(PolyDivide(d, g).first, base, c);
  const Expr reduced = Fraction(PolyDivide(*n, g).first, c, denominator);
  const size_t before = chain.steps.size();
  chain.Push(Rule::kCancel, reduced);
  if (chain.steps.size() > before) {
    if (const auto zeros = RealZeros(g)) chain.steps.back().except = *zeros;
  }
  return true;
}

bool HasProductOfSum(const Expr& e) {
  if (e.op == Op::kMul) {
    for (const Expr& f : e.args) {
      if (f.op == Op::kAdd) return true;
    }
  }
  for (const Expr& a : e.args) {
    if (HasProductOfSum(a)) return true;
  }
  return false;
}

bool HasTranscendentalFactor(const Expr& e) {
  for (const Expr& f : FactorList(e)) {
    if (!IsConstant(f) && !AsRationalFunction(f)) return true;
  }
  return false;
}

void Simplifications(const TopRule& top, Chain& chain) {
  if (top.numerator && QuotientSimplifications(top, chain)) return;
  const Expr s = Simplify(chain.last);
  if (const std::optional<RationalFunction> r = AsRationalFunction(s)) {
    if (Degree(r->denominator) >= 1 && s.op == Op::kAdd) {
      // Several fractions: over their common denominator, the numerator multiplied out.
      Rational c = 1;
      const Expr denominator = DenominatorOf(r->denominator, X(), c);
      chain.Push(Rule::kCommonDenominator,
                 Times(PolyToExpr(PolyScale(r->numerator, c)), denominator));
      const RationalFunction reduced = Reduce(*r);
      const bool cancels = Degree(reduced.denominator) < Degree(r->denominator);
      chain.Push(cancels ? Rule::kCancel : Rule::kFactor, RationalTextbook(s));
      return;
    }
    chain.Push(HasProductOfSum(chain.last) ? Rule::kExpand : Rule::kCollect, Expand(chain.last));
    chain.Push(Rule::kFactor, RationalTextbook(s));
    return;
  }
  const Expr expanded = Expand(chain.last);
  chain.Push(HasProductOfSum(chain.last) ? Rule::kExpand : Rule::kCollect, expanded);
  const Expr textbook = Textbook(chain.last);
  Rule rule = Rule::kCollect;
  if (textbook.op == Op::kMul && expanded.op == Op::kAdd) {
    rule = HasTranscendentalFactor(textbook) ? Rule::kCommonFactor : Rule::kFactor;
  }
  chain.Push(rule, textbook);
}

}  // namespace

DerivativeWorking DerivativeSteps(const Expr& f) {
  DerivativeWorking w;
  // A polynomial is derived term by term, multiplied out (f' = 3x² - 3 gives f'' = 6x,
  // not the product rule on 3(x + 1)(x - 1)).
  const Expr s = AsPolynomial(f) ? Expand(f) : Simplify(f);
  const std::optional<TopRule> top = ApplyTopRule(s);
  if (!top) return w;
  std::vector<Step> steps{top->step};
  Chain chain{steps, top->step.expression};
  Simplifications(*top, chain);
  w.steps = KeepChecked(f, Derivative(f), std::move(steps));
  // Without the rule itself the simplifications have nothing to start from.
  if (w.steps.empty() || w.steps[0].rule != top->step.rule) {
    w.steps.clear();
    return w;
  }
  w.result = w.steps.back().expression;
  return w;
}

namespace {

void AbsArguments(const Expr& e, std::vector<Expr>& out) {
  if (e.op == Op::kAbs) {
    if (std::find(out.begin(), out.end(), e.args[0]) == out.end()) out.push_back(e.args[0]);
    return;
  }
  for (const Expr& a : e.args) AbsArguments(a, out);
}

bool HasAbs(const Expr& e) {
  if (e.op == Op::kAbs) return true;
  for (const Expr& a : e.args) {
    if (HasAbs(a)) return true;
  }
  return false;
}

// e with each |uᵢ| written as uᵢ or -uᵢ by the sign of uᵢ.
Expr WithoutAbs(const Expr& e, const std::vector<Expr>& arguments, const std::vector<int>& signs) {
  if (e.op == Op::kAbs) {
    for (size_t i = 0; i < arguments.size(); ++i) {
      if (arguments[i] == e.args[0]) return signs[i] > 0 ? e.args[0] : Neg(e.args[0]);
    }
  }
  Expr out = e;
  for (Expr& a : out.args) a = WithoutAbs(a, arguments, signs);
  return out;
}

// A polynomial written expanded (4 - x², as a piece is written), anything else in
// textbook form.
Expr PieceForm(const Expr& e) {
  if (AsPolynomial(e)) return Expand(e);
  return Textbook(e);
}

// The one-sided derivative at c agrees with the difference quotients of f from that side.
bool OneSided(const Expr& f, double c, double value, int side) {
  const std::optional<double> at = Evaluate(f, c);
  if (!at) return false;
  for (const double h : {1e-5, 1e-6}) {
    const std::optional<double> near = Evaluate(f, c + side * h * (1 + std::fabs(c)));
    if (!near) return false;
    const double quotient = (*near - *at) / (side * h * (1 + std::fabs(c)));
    if (std::fabs(quotient - value) > 1e-3 * (1 + std::fabs(value))) return false;
  }
  return true;
}

}  // namespace

AbsWorking AbsSteps(const Expr& f) {
  AbsWorking w;
  std::vector<Expr> arguments;
  AbsArguments(f, arguments);
  if (arguments.empty()) return w;
  std::vector<ExactNumber> breaks;
  std::vector<bool> isZero;  // a zero of an argument (a corner may be there), not a pole
  for (const Expr& u : arguments) {
    if (HasAbs(u)) return w;
    const std::optional<RationalFunction> r = AsRationalFunction(u);
    if (!r) return w;
    for (const Poly* p : {&r->numerator, &r->denominator}) {
      const std::optional<std::vector<ExactNumber>> zeros = RealZeros(*p);
      if (!zeros) return w;
      for (const ExactNumber& z : *zeros) {
        breaks.push_back(z);
        isZero.push_back(p == &r->numerator);
      }
    }
  }
  std::vector<size_t> order(breaks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return breaks[a].approx < breaks[b].approx; });
  std::vector<ExactNumber> points;
  std::vector<bool> zeroAt;
  for (const size_t i : order) {
    if (!points.empty() && std::fabs(points.back().approx - breaks[i].approx) <=
                               1e-12 * (1 + std::fabs(breaks[i].approx))) {
      zeroAt.back() = zeroAt.back() || isZero[i];
      continue;
    }
    points.push_back(breaks[i]);
    zeroAt.push_back(isZero[i]);
  }
  const size_t n = points.size();
  std::vector<std::optional<AbsPiece>> pieces(n + 1);
  for (size_t i = 0; i <= n; ++i) {
    const double inner = n == 0   ? 0.5
                         : i == 0 ? points[0].approx - 1
                         : i == n ? points[n - 1].approx + 1
                                  : (points[i - 1].approx + points[i].approx) / 2;
    std::vector<int> signs;
    for (const Expr& u : arguments) {
      const std::optional<double> v = Evaluate(u, inner);
      signs.push_back(v && *v < 0 ? -1 : 1);
    }
    AbsPiece p;
    p.piece.rule = Rule::kAbsPiece;
    p.piece.expression = PieceForm(WithoutAbs(f, arguments, signs));
    DomainPiece interval;
    if (i > 0) interval.from = points[i - 1];
    if (i < n) interval.to = points[i];
    p.piece.solution = SolutionSet{interval};
    const Expr d = Derivative(p.piece.expression);
    p.derivative = AsPolynomial(d) ? Expand(d) : Textbook(d);
    // The piece checked against f on its interval, its derivative against the rules'.
    std::vector<Step> kept = KeepChecked(f, f, {p.piece});
    if (kept.empty()) continue;
    if (!SameFunction(Derivative(p.piece.expression), p.derivative)) continue;
    pieces[i] = std::move(p);
  }
  for (size_t i = 0; i < n; ++i) {
    if (!zeroAt[i] || !pieces[i] || !pieces[i + 1]) continue;
    const std::optional<HighPrecision> c = HighValueOf(points[i].value);
    if (!c || !EvaluateHigh(f, *c)) continue;
    Corner corner{points[i], ValueAtPoint(pieces[i]->derivative, points[i].value),
                  ValueAtPoint(pieces[i + 1]->derivative, points[i].value)};
    const std::optional<HighPrecision> l = HighValueOf(corner.left);
    const std::optional<HighPrecision> r = HighValueOf(corner.right);
    if (!l || !r) continue;
    if (!OneSided(f, points[i].approx, static_cast<double>(*l), -1) ||
        !OneSided(f, points[i].approx, static_cast<double>(*r), 1)) {
      continue;
    }
    corner.angular = abs(*l - *r) > TenTo(-30) * (1 + abs(*l) + abs(*r));
    w.corners.push_back(std::move(corner));
  }
  for (std::optional<AbsPiece>& p : pieces) {
    if (p) w.pieces.push_back(std::move(*p));
  }
  return w;
}

}  // namespace curvatel::symbolic
