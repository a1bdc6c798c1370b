// The order of the work: the tree and its agreement with the evaluator first (nothing
// else is done for a text that the tree reads otherwise), then the derivatives with
// their checks, the domain, the limits of a rational function, the charts.
#include "symbolic/symbolic_study.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "expr/evaluate_at.h"
#include "symbolic/cubic_quartic.h"
#include "symbolic/derivative.h"
#include "symbolic/evaluate.h"
#include "symbolic/exact.h"
#include "symbolic/exact_substitution.h"
#include "symbolic/limits.h"
#include "symbolic/parse.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/trig_domain.h"

namespace curvatel::symbolic {
namespace {

constexpr int kSamples = 60;

// The exact parts' budget of one function, in the units of AsRationalFunction (products
// of coefficient words), a node of the function's trees and their derivatives counting
// kNodeWork (simplified, evaluated at 50 digits and written again and again, a node
// costs far more than a product of words): the exam texts of tools/exam_texts.py take
// at most 19,300 (trees of up to 23 nodes, f' of 64, f'' of 92 in textbook form), larger
// textbook functions such as (x^3-2*x^2+1)/(x^2-4)*2.718281828^x up to 40,000; past it
// the exact parts are left out (f'' of 13 nested square roots has 7,294 nodes, a fuzzed
// quotient's f'' in textbook form 13,012).
constexpr long long kStudyWork = 80'000;
constexpr long long kNodeWork = 20;
// x as the evaluator sees it: rounded to the 11 digits of its text.
double AsWritten(double x) {
  const Text t = XText(x);
  return std::strtod(t.ToString().c_str(), nullptr);
}

bool Close(double a, double b, double relative) {
  return std::fabs(a - b) <= relative * (1 + std::fabs(a) + std::fabs(b));
}

// Where the tree and the evaluator disagree, the first such x.
std::optional<double> Disagreement(const Expr& tree, const Text& typed, double a, double b) {
  for (int i = 0; i <= kSamples; ++i) {
    const double x = AsWritten(a + (b - a) * (i + 0.37) / (kSamples + 1));
    const Evaluation e = EvaluateAt(typed, x);
    const bool none = e.DomainError || e.BeyondRange || e.ErrorFlag;
    const std::optional<double> t = Evaluate(tree, x);
    if (none != !t.has_value()) {
      // The evaluator's range rule at the edge of its range is not a disagreement.
      if (t && std::fabs(*t) > 1e30) continue;
      return x;
    }
    if (t && !Close(*t, e.value, 1e-7)) return x;
  }
  return std::nullopt;
}

// Whether d matches the numeric derivative of g at the sample points where both have
// values around.
bool MatchesDerivative(const Expr& g, const Expr& d, double a, double b, bool second) {
  int checked = 0;
  int wrong = 0;
  for (int i = 0; i <= kSamples; ++i) {
    const double x = a + (b - a) * (i + 0.61) / (kSamples + 1);
    const double h = (second ? 1e-3 : 1e-5) * (1 + std::fabs(x));
    const std::optional<double> l = Evaluate(g, x - h);
    const std::optional<double> c = Evaluate(g, x);
    const std::optional<double> r = Evaluate(g, x + h);
    const std::optional<double> v = Evaluate(d, x);
    if (!l || !c || !r) continue;
    if (!v) return false;
    const double numeric = second ? (*r - 2 * *c + *l) / (h * h) : (*r - *l) / (2 * h);
    const double scale = std::fabs(*l) + std::fabs(*c) + std::fabs(*r);
    // Near a pole the difference quotients themselves are off; a wrong formula is off
    // nearly everywhere, so a tenth of the points may disagree.
    if (std::fabs(numeric - *v) >
        1e-3 * (1 + std::fabs(*v)) + (second ? 1e-8 : 1e-10) * scale / (h * h)) {
      ++wrong;
    }
    ++checked;
  }
  return checked > 0 && wrong * 10 <= checked;
}

int SignAt(const Poly& p, double x) {
  const double v = PolyAt(p, x);
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The limits and asymptotes of a rational function by its degrees and its poles.
void RationalLimits(const RationalFunction& raw, SymbolicStudy& s) {
  const RationalFunction r = Reduce(raw);
  const int dn = Degree(r.numerator);
  const int dd = Degree(r.denominator);
  s.asymptotes.known = true;
  for (const int side : {-1, 1}) {
    ExactLimit l;
    l.atInfinity = true;
    l.side = side;
    if (dn >= 1 && dd >= 1) l.form = "∞/∞";
    if (dn > dd) {
      const bool odd = (dn - dd) % 2 == 1;
      const int lead = r.numerator.back() > 0 ? 1 : -1;
      l.infinite = lead * (odd ? side : 1);
    } else if (dn == dd) {
      l.value = Number(r.numerator.back() / r.denominator.back());
    } else {
      l.value = Number(0);
    }
    s.limits.push_back(l);
  }
  if (dn <= dd) s.asymptotes.horizontal = dn == dd ? Number(r.numerator.back()) : Number(0);
  if (dn == dd + 1) {
    const Poly q = PolyDivide(r.numerator, r.denominator).first;
    s.asymptotes.obliqueM = Number(q.size() > 1 ? q[1] : Rational(0));
    s.asymptotes.obliqueQ = Number(q.empty() ? Rational(0) : q[0]);
  }
  // Poles: the zeros of the reduced denominator; holes: those of the text's denominator
  // that cancel.
  const std::optional<std::vector<ExactNumber>> poles = RealZeros(r.denominator);
  if (poles) {
    for (const ExactNumber& p : *poles) {
      s.asymptotes.vertical.push_back(p);
      for (const int side : {-1, 1}) {
        ExactLimit l;
        l.side = side;
        l.x = p;
        const double h = 1e-7 * (1 + std::fabs(p.approx));
        const double near = p.approx + side * h;
        l.infinite = SignAt(r.numerator, near) * SignAt(r.denominator, near);
        s.limits.push_back(l);
      }
    }
  }
  const std::optional<std::vector<ExactNumber>> all = RealZeros(raw.denominator);
  if (all) {
    for (const ExactNumber& p : *all) {
      bool pole = false;
      if (poles) {
        for (const ExactNumber& q : *poles) pole = pole || std::fabs(q.approx - p.approx) < 1e-12;
      }
      if (pole) continue;
      for (const int side : {-1, 1}) {
        ExactLimit l;
        l.side = side;
        l.x = p;
        l.form = "0/0";
        const std::optional<HighPrecision> at = HighValueOf(p.value);
        if (at) {
          const Expr reduced =
              Mul(PolyToExpr(r.numerator), Pow(PolyToExpr(r.denominator), Number(-1)));
          const std::optional<SizedValue> v = EvaluateSized(reduced, *at);
          if (v) l.value = RecognizeHigh(*v);
        }
        if (l.value) s.limits.push_back(l);
      }
    }
  }
}

// Whether every number in e is a fraction small enough to be shown as exact: the zero of
// x - 1.41421356 is the fraction 35355339/25000000, a long decimal, not a closed form.
bool SmallNumbers(const Expr& e) {
  if (e.op == Op::kNumber) return IsPlainFraction(e.value);
  for (const Expr& a : e.args) {
    if (!SmallNumbers(a)) return false;
  }
  return true;
}

ExactLimit FromRule(const RuleLimit& r) {
  ExactLimit l;
  l.form = r.form;
  if (r.kind == RuleLimit::Kind::kFinite) l.value = r.value;
  if (r.kind == RuleLimit::Kind::kInfinite) l.infinite = r.infinite;
  if (r.kind == RuleLimit::Kind::kNone) l.none = true;
  return l;
}

// A limit at ±∞ from the expansion there, confirmed far out at 50 digits.
ExactLimit FromSeries(const SeriesLimit& e) {
  ExactLimit l;
  l.atInfinity = true;
  l.side = e.side;
  if (e.finite) {
    l.value = e.value;
  } else {
    l.infinite = e.infinite;
  }
  l.form = FormSymbol(e.form);
  l.m = e.m;
  l.q = e.q;
  l.method = e.method;
  l.mForm = FormSymbol(e.mForm);
  l.qForm = FormSymbol(e.qForm);
  return l;
}

// The limits of any other function: at -∞ and +∞ where the domain reaches them, by the
// expansion there or else by the rules, and at each finite border of a piece of the
// domain from inside the piece by the rules.
void RuleLimits(const Expr& f, SymbolicStudy& s) {
  const std::vector<DomainPiece>& pieces = s.domain.pieces;
  for (const int side : {-1, 1}) {
    if (pieces.empty()) break;
    const bool reaches = side < 0 ? !pieces.front().from : !pieces.back().to;
    if (!reaches) continue;
    if (const std::optional<SeriesLimit> e = LimitBySeries(f, side)) {
      s.limits.push_back(FromSeries(*e));
      continue;
    }
    const std::optional<RuleLimit> r = LimitByRules(f, true, side, Number(0));
    if (!r) continue;
    ExactLimit l = FromRule(*r);
    l.atInfinity = true;
    l.side = side;
    if (l.infinite != 0) {
      // m = lim f(x)/x and q = lim (f(x) - m·x), both finite, m ≠ 0.
      const std::optional<RuleLimit> m =
          LimitByRules(Mul(f, Pow(X(), Number(-1))), true, side, Number(0));
      if (m && m->kind == RuleLimit::Kind::kFinite && !IsNumber(Simplify(m->value), 0)) {
        const std::optional<RuleLimit> q =
            LimitByRules(Sub(f, Mul(m->value, X())), true, side, Number(0));
        if (q && q->kind == RuleLimit::Kind::kFinite) {
          l.m = Simplify(m->value);
          l.q = Simplify(q->value);
        }
      }
    }
    s.limits.push_back(l);
  }
  for (const DomainPiece& p : pieces) {
    for (const int end : {-1, 1}) {
      const std::optional<ExactNumber>& at = end < 0 ? p.from : p.to;
      if (!at) continue;
      const int side = end < 0 ? 1 : -1;  // from inside the piece
      const std::optional<RuleLimit> r = LimitByRules(f, false, side, at->value);
      if (!r) continue;
      ExactLimit l = FromRule(*r);
      l.side = side;
      l.x = *at;
      s.limits.push_back(l);
      if (l.infinite != 0) {
        bool listed = false;
        for (const ExactNumber& v : s.asymptotes.vertical)
          listed = listed || v.approx == at->approx;
        if (!listed) s.asymptotes.vertical.push_back(*at);
      }
    }
  }
}

// The zeros in closed form of the polynomial factors of t, a tree in textbook form (and
// of ln(u) = 0 for a polynomial u), and those in [a; b] of its factors that are
// trigonometric equations.
std::vector<ExactNumber> FactorZeros(const Expr& t, double a, double b, WorkBudget& budget) {
  std::vector<ExactNumber> out;
  for (const Expr& f : t.op == Op::kMul ? t.args : std::vector<Expr>{t}) {
    const Expr base = f.op == Op::kPow && f.args[1].op == Op::kNumber ? f.args[0] : f;
    std::optional<RationalFunction> r = AsRationalFunction(base, budget);
    if (!r && base.op == Op::kLn) {
      r = AsRationalFunction(Simplify(Sub(base.args[0], Number(1))), budget);
    }
    if (!r) {
      if (const auto families = SolveTrigEquation(base)) {
        const std::vector<ExactNumber> in = SolutionsIn(*families, a, b);
        out.insert(out.end(), in.begin(), in.end());
      }
      continue;
    }
    if (!Spend(budget, FactorWork(r->numerator))) continue;
    if (const auto zeros = ClosedFormZeros(r->numerator))
      out.insert(out.end(), zeros->begin(), zeros->end());
  }
  return out;
}

// Whether c lies in the solved domain, a closed end included; true when the domain is
// not solved. The simplified f may have values where f has none ((3x - 1)/√(6x² - 2x)
// is √(3x - 1)/√(2x), 0 at 1/3, where f is not defined).
bool InExactDomain(const RealDomain& d, const Expr& c) {
  if (!d.solved) return true;
  const std::optional<double> v = ValueOf(c);
  if (!v) return false;
  if (InDomain(d, *v)) {
    // Not at an open end that the rounding of c to a double missed.
    for (const DomainPiece& p : d.pieces) {
      for (const auto& [end, closed] :
           {std::pair{p.from, p.fromClosed}, std::pair{p.to, p.toClosed}}) {
        if (end && !closed && std::fabs(end->approx - *v) <= 1e-12 * (1 + std::fabs(*v)))
          return false;
      }
    }
    return true;
  }
  for (const DomainPiece& p : d.pieces) {
    for (const auto& [end, closed] :
         {std::pair{p.from, p.fromClosed}, std::pair{p.to, p.toClosed}}) {
      if (end && closed && std::fabs(end->approx - *v) <= 1e-12 * (1 + std::fabs(*v))) return true;
    }
  }
  return false;
}

// The divisors sin(p·x + q) and cos(p·x + q) of f, as (p, q, shift): their zeros are
// p·x + q = (k + shift)·π.
void PeriodicDivisors(const Expr& e, std::vector<std::array<Rational, 3>>& out) {
  if (e.op == Op::kPow && e.args[1].op == Op::kNumber && e.args[1].value < 0 &&
      (e.args[0].op == Op::kSin || e.args[0].op == Op::kCos)) {
    if (const std::optional<RationalFunction> r = AsRationalFunction(e.args[0].args[0])) {
      if (Degree(r->denominator) == 0 && Degree(r->numerator) == 1) {
        const Rational d = r->denominator[0];
        out.push_back({r->numerator[1] / d, r->numerator[0] / d,
                       e.args[0].op == Op::kCos ? Rational(1, 2) : Rational(0)});
      }
    }
  }
  for (const Expr& a : e.args) PeriodicDivisors(a, out);
}

// Whether f grows past 10¹⁵ next to a zero of one of its periodic divisors near
// side·10⁶, side·10⁷ and side·10⁸: a pole at each, so poles recur without end.
bool PolesFarOut(const Expr& f, int side) {
  std::vector<std::array<Rational, 3>> divisors;
  PeriodicDivisors(f, divisors);
  const HighPrecision pi = HighPi();
  for (const auto& [p, q, shift] : divisors) {
    const HighPrecision hp = *HighValueOf(Number(p));
    const HighPrecision hq = *HighValueOf(Number(q));
    const HighPrecision hs = *HighValueOf(Number(shift));
    bool every = true;
    for (int k = 6; k <= 8 && every; ++k) {
      const HighPrecision far = side * TenTo(k);
      const Integer n = boost::multiprecision::floor((hp * far + hq) / pi).convert_to<Integer>();
      const HighPrecision zero = ((*HighValueOf(Number(Rational(n))) + hs) * pi - hq) / hp;
      bool pole = false;
      for (const int beside : {-1, 1}) {
        const std::optional<HighPrecision> v =
            EvaluateHigh(f, zero + beside * TenTo(-25) * (1 + abs(zero)));
        pole = pole || (v && abs(*v) > TenTo(15));
      }
      every = pole;
    }
    if (every) return true;
  }
  return false;
}

// The levels of e: a leaf has one.
int Depth(const Expr& e) {
  int deepest = 0;
  for (const Expr& a : e.args) deepest = std::max(deepest, Depth(a));
  return deepest + 1;
}

// The study without its exact parts, for a function whose exact parts cost more than
// the budget.
SymbolicStudy TooLarge() {
  SymbolicStudy s;
  s.leftOut = LeftOut::kTooLarge;
  return s;
}

}  // namespace

SymbolicStudy StudySymbolically(const std::string& meant, const Text& typed, double a, double b) {
  SymbolicStudy s;
  const Parsed parsed = ParseFunction(meant);
  if (!parsed.tree) {
    s.leftOut = LeftOut::kUnreadable;
    s.parseProblem = parsed.problem;
    return s;
  }
  const Expr& tree = *parsed.tree;
  if (const std::optional<double> x = Disagreement(tree, typed, a, b)) {
    s.leftOut = LeftOut::kReadsOtherwise;
    s.disagreesAt = *x;
    return s;
  }
  s.available = true;
  // The work is taken from one budget, each step within its share of it; once it is
  // overspent the exact parts are left out whole rather than given in part.
  WorkBudget budget{kStudyWork};
  s.f = Simplify(tree);
  // Simplifying f' as the rules give it compares and rebuilds its subtrees at every
  // level: about a quarter of its nodes times its levels (at most 1,352 for the exam
  // texts, 27,224 for 13 nested square roots).
  const Expr raw1 = RawDerivative(tree);
  if (!Spend(budget, kNodeWork * Size(raw1) * Depth(raw1) / 4)) return TooLarge();
  const Expr d1 = Simplify(raw1);
  if (!Spend(budget, kNodeWork * (Size(s.f) + Size(d1)))) return TooLarge();
  if (Size(d1) < 4000 && MatchesDerivative(tree, d1, a, b, false)) {
    s.first = Textbook(d1, budget);
    // f'' grows from f' about as f' grew from f: not built where it would not fit.
    const long long grown = static_cast<long long>(Size(d1)) * Size(d1) / std::max(1, Size(tree));
    if (budget.left < kNodeWork * grown) return TooLarge();
    const Expr d2 = Derivative(d1);
    if (!Spend(budget, kNodeWork * Size(d2))) return TooLarge();
    if (Size(d2) < 8000 && MatchesDerivative(tree, d2, a, b, true)) {
      s.second = Textbook(d2, budget);
    }
  }
  if (budget.left < 0) return TooLarge();
  const Expr textbook = Textbook(tree, budget);
  // Every exact zero of f, f' or f'' evaluates it at 50 digits, and the report writes it.
  if (!Spend(budget, kNodeWork * (Size(textbook) + (s.first ? Size(*s.first) : 0) +
                                  (s.second ? Size(*s.second) : 0)))) {
    return TooLarge();
  }
  s.factorZeros[0] = FactorZeros(textbook, a, b, budget);
  if (s.first) s.factorZeros[1] = FactorZeros(*s.first, a, b, budget);
  if (s.second) s.factorZeros[2] = FactorZeros(*s.second, a, b, budget);
  if (budget.left < 0) return TooLarge();
  s.domain = FindRealDomain(tree);
  s.trigExclusions = TrigDenominatorExclusions(tree);
  if (const std::optional<RationalFunction> r = AsRationalFunction(tree, budget)) {
    RationalLimits(*r, s);
  } else if (s.domain.solved) {
    RuleLimits(tree, s);
  }
  if (budget.left < 0) return TooLarge();
  for (const int side : {-1, 1}) {
    if (PolesFarOut(tree, side)) s.polesFarOut.push_back(side);
  }
  s.signChart = MakeSignChart(textbook, s.domain, ChartOf::kFunction, "f(x)", a, b);
  if (s.first) {
    s.firstChart = MakeSignChart(*s.first, s.domain, ChartOf::kFirstDerivative, "f'(x)", a, b);
  }
  if (s.second) {
    s.secondChart = MakeSignChart(*s.second, s.domain, ChartOf::kSecondDerivative, "f''(x)", a, b);
  }
  return s;
}

std::optional<Expr> ExactZero(const SymbolicStudy& s, int order, double x) {
  if (!s.available) return std::nullopt;
  const std::optional<Expr>& g = order == 0   ? std::optional<Expr>(s.f)
                                 : order == 1 ? s.first
                                              : s.second;
  if (!g) return std::nullopt;
  // From the factors first: the zeros of polynomial factors in closed form.
  std::vector<Expr> candidates;
  for (const ExactNumber& z : s.factorZeros[order]) {
    if (std::fabs(z.approx - x) <= 1e-4 * (1 + std::fabs(x))) candidates.push_back(z.value);
  }
  for (Expr& c : CandidatesNear(x)) candidates.push_back(std::move(c));
  for (const Expr& c : candidates) {
    if (SmallNumbers(c) && InExactDomain(s.domain, c) && VanishesAt(*g, c)) return c;
  }
  return std::nullopt;
}

namespace {

void AbsArguments(const Expr& e, std::vector<Expr>& out) {
  if (e.op == Op::kAbs) out.push_back(e.args[0]);
  for (const Expr& a : e.args) AbsArguments(a, out);
}

}  // namespace

std::optional<Expr> ExactCorner(const SymbolicStudy& s, double x) {
  if (!s.available) return std::nullopt;
  std::vector<Expr> arguments;
  AbsArguments(s.f, arguments);
  for (const Expr& u : arguments) {
    std::vector<Expr> candidates;
    if (const std::optional<RationalFunction> r = AsRationalFunction(u)) {
      if (const auto zeros = RealZeros(r->numerator)) {
        for (const ExactNumber& z : *zeros) {
          if (std::fabs(z.approx - x) <= 1e-4 * (1 + std::fabs(x))) candidates.push_back(z.value);
        }
      }
    }
    for (Expr& c : CandidatesNear(x)) candidates.push_back(std::move(c));
    for (const Expr& c : candidates) {
      if (SmallNumbers(c) && VanishesAt(u, c)) return c;
    }
  }
  return std::nullopt;
}

std::optional<Expr> ExactConstant(const Expr& c) {
  const std::optional<SizedValue> v = SizedValueOf(c);
  if (!v) return std::nullopt;
  return RecognizeHigh(*v);
}

std::optional<Expr> ExactValueAt(const SymbolicStudy& s, const Expr& c) {
  if (!s.available) return std::nullopt;
  if (std::optional<Expr> v = ExactValueBySubstitution(s.f, c)) return v;
  const std::optional<HighPrecision> at = HighValueOf(c);
  if (!at) return std::nullopt;
  const std::optional<SizedValue> v = EvaluateSized(s.f, *at);
  if (!v) return std::nullopt;
  return RecognizeHigh(*v);
}

}  // namespace curvatel::symbolic
