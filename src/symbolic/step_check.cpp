// The points: twenty in (-2.9; 2.9), where most textbook functions have their features,
// and eight further out, none of them a simple number (a zero or a pole of a textbook
// function is a simple number, where both sides could lack a value or cancel). Two
// quotients of polynomials are then compared exactly at two rational points, other
// expressions at 50 digits at the first two points where the expression before has a
// value; a relation is also tested at its solution's ends and at the zeros and poles of
// its operand.
#include "symbolic/step_check.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/exact.h"
#include "symbolic/polynomial.h"
#include "symbolic/substitute.h"

namespace curvatel::symbolic {
namespace {

// v ⋚ 0 with a margin: a value within tiny of 0 is 0.
template <typename T>
bool Compares(Comparison c, const T& v, const T& tiny) {
  switch (c) {
    case Comparison::kNotZero:
      return v > tiny || v < -tiny;
    case Comparison::kPositive:
      return v > tiny;
    case Comparison::kNotNegative:
      return v >= -tiny;
    case Comparison::kNegative:
      return v < -tiny;
    case Comparison::kNotPositive:
      return v <= tiny;
  }
  return false;
}

constexpr int kInner = 20;
constexpr int kMinimumPoints = 5;  // fewer tested points: the step is not checked
constexpr int kHighPoints = 2;

std::array<double, kInner + 8> SamplePoints() {
  std::array<double, kInner + 8> x{};
  for (int i = 0; i < kInner; ++i) x[i] = -2.9 + 5.8 * (i + 0.5137) / kInner;
  const double far[] = {4.3137, 6.7071, 11.913, 23.141};
  for (int i = 0; i < 4; ++i) {
    x[kInner + 2 * i] = far[i];
    x[kInner + 2 * i + 1] = -far[i] - 0.0291;
  }
  return x;
}

const std::array<double, kInner + 8>& Points() {
  static const std::array<double, kInner + 8> points = SamplePoints();
  return points;
}

bool CloseDoubles(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b));
}

bool CloseHigh(const HighPrecision& a, const HighPrecision& b) {
  static const HighPrecision tolerance = TenTo(-30);
  return abs(a - b) <= tolerance * (1 + abs(a) + abs(b));
}

bool RationalTree(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
    case Op::kX:
      return true;
    case Op::kAdd:
    case Op::kMul:
      for (const Expr& a : e.args) {
        if (!RationalTree(a)) return false;
      }
      return true;
    case Op::kPow:
      return e.args[1].op == Op::kNumber && IsInteger(e.args[1].value) && e.args[1].value <= 64 &&
             e.args[1].value >= -64 && RationalTree(e.args[0]);
    default:
      return false;
  }
}

std::optional<Rational> ValueAt(const Expr& e, const Rational& x) {
  switch (e.op) {
    case Op::kNumber:
      return e.value;
    case Op::kX:
      return x;
    case Op::kAdd: {
      Rational sum = 0;
      for (const Expr& a : e.args) {
        const std::optional<Rational> v = ValueAt(a, x);
        if (!v) return v;
        sum += *v;
      }
      return sum;
    }
    case Op::kMul: {
      Rational product = 1;
      for (const Expr& a : e.args) {
        const std::optional<Rational> v = ValueAt(a, x);
        if (!v) return v;
        product *= *v;
      }
      return product;
    }
    case Op::kPow: {
      const std::optional<Rational> b = ValueAt(e.args[0], x);
      if (!b) return b;
      long n = static_cast<long>(numerator(e.args[1].value));
      if (*b == 0 && n < 0) return std::nullopt;
      Rational base = n < 0 ? Rational(1 / *b) : *b;
      Rational r = 1;
      for (n = n < 0 ? -n : n; n > 0; n >>= 1) {
        if (n & 1) r *= base;
        if (n > 1) base *= base;
      }
      return r;
    }
    default:
      return std::nullopt;
  }
}

// Two rational points with large prime denominators: two different quotients of
// polynomials with the small coefficients of a textbook agree at neither (a rational
// zero p/q of a polynomial with whole coefficients has q dividing its leading one).
const std::array<Rational, 2>& ExactPoints() {
  static const std::array<Rational, 2> points{Rational(7919, 3571), Rational(-6563, 4813)};
  return points;
}

// An expression's values at the points (read at sign·x: -x for f(-x)): in doubles at
// every point, at 50 digits where asked, kept for the next step of a chain (the 50-digit
// ones are most of the cost); a rational tree's exact values at the two exact points.
struct Values {
  Expr e;
  double sign = 1;
  bool rational = false;
  std::array<std::optional<Rational>, 2> exact;
  std::array<std::optional<double>, kInner + 8> low;
  std::array<std::optional<HighPrecision>, kInner + 8> high;
  std::array<bool, kInner + 8> highDone{};
};

Values ValuesOf(const Expr& e, double sign) {
  Values v{e, sign, IsRationalTree(e), {}, {}, {}, {}};
  if (v.rational) {
    for (size_t i = 0; i < 2; ++i)
      v.exact[i] = ExactAt(e, Rational(sign < 0 ? -1 : 1) * ExactPoints()[i]);
  }
  for (size_t i = 0; i < Points().size(); ++i) v.low[i] = Evaluate(e, sign * Points()[i]);
  return v;
}

const std::optional<HighPrecision>& HighAt(Values& v, size_t i) {
  if (!v.highDone[i]) {
    v.high[i] = EvaluateHigh(v.e, v.sign * HighPrecision(Points()[i]));
    v.highDone[i] = true;
  }
  return v.high[i];
}

// Whether after equals before at every tested point where before has a value: in
// doubles at every point, then exactly at the exact points for two quotients of
// polynomials, at 50 digits at the first points otherwise.
bool Agree(Values& before, Values& after) {
  int tested = 0;
  for (size_t i = 0; i < Points().size(); ++i) {
    if (!before.low[i]) continue;
    if (!after.low[i] || !CloseDoubles(*after.low[i], *before.low[i])) return false;
    ++tested;
  }
  if (tested < kMinimumPoints) return false;
  if (before.rational && after.rational) {
    int exact = 0;
    for (size_t i = 0; i < 2; ++i) {
      if (!before.exact[i]) continue;
      if (after.exact[i] != before.exact[i]) return false;
      ++exact;
    }
    if (exact > 0) return true;
  }
  int high = 0;
  for (size_t i = 0; i < Points().size() && high < kHighPoints; ++i) {
    if (!before.low[i]) continue;
    const std::optional<HighPrecision>& b = HighAt(before, i);
    const std::optional<HighPrecision>& a = HighAt(after, i);
    if (!a || !b || !CloseHigh(*a, *b)) return false;
    ++high;
  }
  return true;
}

bool AgreeWhere(const Expr& before, const Expr& after, double sign) {
  Values b = ValuesOf(before, sign);
  Values a = ValuesOf(after, 1);
  return Agree(b, a);
}

bool NearAnEnd(const SolutionSet& s, double x) {
  for (const DomainPiece& p : s) {
    for (const std::optional<ExactNumber>* end : {&p.from, &p.to}) {
      if (*end && std::fabs((*end)->approx - x) <= 1e-9 * (1 + std::fabs(x))) return true;
    }
  }
  return false;
}

// Whether f has a value at every tested point of the solution and none at the others:
// the solution is the set where f exists.
bool DefinedExactlyOn(const Expr& f, const SolutionSet& s) {
  int tested = 0;
  for (const double x : Points()) {
    if (NearAnEnd(s, x)) continue;
    if (Evaluate(f, x).has_value() != InSolution(s, x)) return false;
    ++tested;
  }
  return tested >= kMinimumPoints;
}

// Whether the relation holds at every tested point where f has a value (a condition of
// existence is necessary).
bool HoldsWhereDefined(const Expr& f, const Inequality& relation) {
  int tested = 0;
  for (const double x : Points()) {
    if (!Evaluate(f, x)) continue;
    const std::optional<double> v = Evaluate(relation.operand, x);
    if (!v || !Satisfies(relation.comparison, *v)) return false;
    ++tested;
  }
  return tested >= kMinimumPoints;
}

// f(-x) against ±f(x), or, for neither, a point where it is neither (or where one side
// has a value and the other none: a domain that is not symmetric).
bool ParityHolds(const Expr& f, const Expr& fOfMinusX, Parity parity) {
  if (parity == Parity::kEven) return AgreeWhere(f, fOfMinusX, 1);
  if (parity == Parity::kOdd) return AgreeWhere(Neg(f), fOfMinusX, 1);
  for (const double x : Points()) {
    const std::optional<double> a = Evaluate(fOfMinusX, x);
    const std::optional<double> b = Evaluate(f, x);
    if (a.has_value() != b.has_value()) return true;
    if (a && !CloseDoubles(*a, *b) && !CloseDoubles(*a, -*b)) return true;
  }
  return false;
}

// The piece equals f on its interval.
bool PieceHolds(const Expr& f, const Step& s) {
  if (!s.solution) return false;
  int tested = 0;
  for (const double x : Points()) {
    if (!InSolution(*s.solution, x) || NearAnEnd(*s.solution, x)) continue;
    const std::optional<double> b = Evaluate(f, x);
    if (!b) continue;
    const std::optional<double> a = Evaluate(s.expression, x);
    if (!a || !CloseDoubles(*a, *b)) return false;
    ++tested;
  }
  return tested >= 2;  // a short interval has few of the points
}

// At the places the sample points miss: the ends of the solution, and the zeros and poles
// of a rational operand (x - 2 ≠ 0 solved as ℝ is false at 2 alone), each at 50 digits.
bool Near(const std::vector<ExactNumber>& points, const ExactNumber& c) {
  for (const ExactNumber& p : points) {
    if (std::fabs(p.approx - c.approx) <= 1e-12 * (1 + std::fabs(c.approx))) return true;
  }
  return false;
}

// The real zeros of numerator and denominator of e, when e is a quotient of polynomials
// whose zeros have closed forms.
bool ZerosAndPoles(const Expr& e, std::vector<ExactNumber>& zeros,
                   std::vector<ExactNumber>& poles) {
  const std::optional<RationalFunction> r = AsRationalFunction(e);
  if (!r) return false;
  const std::optional<std::vector<ExactNumber>> z = RealZeros(r->numerator);
  const std::optional<std::vector<ExactNumber>> p = RealZeros(r->denominator);
  if (!z || !p) return false;
  zeros = *z;
  poles = *p;
  return true;
}

// At the places the sample points miss: the ends of the solution, and the zeros and poles
// of a rational operand (x - 2 ≠ 0 solved as ℝ is false at 2 alone). At a zero or pole
// found by factoring, the value is 0 or none exactly; elsewhere it is computed, exactly
// at a rational place of a rational tree, at 50 digits otherwise.
bool AgreesAtItsEnds(const Inequality& relation, const SolutionSet& solution,
                     const std::optional<Expr>& within) {
  std::vector<ExactNumber> places;
  for (const DomainPiece& p : solution) {
    if (p.from) places.push_back(*p.from);
    if (p.to) places.push_back(*p.to);
  }
  std::vector<ExactNumber> zeros;
  std::vector<ExactNumber> poles;
  std::vector<ExactNumber> withinZeros;
  std::vector<ExactNumber> withinPoles;
  const bool known = ZerosAndPoles(relation.operand, zeros, poles) &&
                     (!within || ZerosAndPoles(*within, withinZeros, withinPoles));
  places.insert(places.end(), zeros.begin(), zeros.end());
  places.insert(places.end(), poles.begin(), poles.end());
  std::sort(places.begin(), places.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
  const bool rationalTrees =
      IsRationalTree(relation.operand) && (!within || IsRationalTree(*within));
  for (size_t k = 0; k < places.size(); ++k) {
    const ExactNumber& c = places[k];
    if (k > 0 && places[k - 1].approx == c.approx) continue;
    bool holds = false;
    if (known && (Near(poles, c) || Near(withinPoles, c))) {
      holds = false;
    } else if (known && Near(zeros, c)) {
      holds = Satisfies(relation.comparison, Rational(0));
    } else if (c.value.op == Op::kNumber && rationalTrees) {
      const std::optional<Rational> v = ExactAt(relation.operand, c.value.value);
      const bool inside = !within || ExactAt(*within, c.value.value).has_value();
      holds = v && inside && Satisfies(relation.comparison, *v);
    } else {
      const std::optional<HighPrecision> x = HighValueOf(c.value);
      if (!x) return false;
      const std::optional<HighPrecision> v = EvaluateHigh(relation.operand, *x);
      const bool inside = !within || EvaluateHigh(*within, *x).has_value();
      holds = v && inside && Satisfies(relation.comparison, *v);
    }
    if (holds != InSolution(solution, c.approx)) return false;
  }
  return true;
}

}  // namespace

bool Satisfies(Comparison c, double v) {
  return Compares(c, v, 0.0);
}
bool Satisfies(Comparison c, const Rational& v) {
  return Compares(c, v, Rational(0));
}
bool Satisfies(Comparison c, const HighPrecision& v) {
  static const HighPrecision tiny = TenTo(-40);
  return Compares(c, v, tiny);
}

bool IsRationalTree(const Expr& e) {
  return RationalTree(e);
}

std::optional<Rational> ExactAt(const Expr& e, const Rational& x) {
  return ValueAt(e, x);
}

bool InSolution(const SolutionSet& solution, double x) {
  for (const DomainPiece& p : solution) {
    const bool afterFrom = !p.from || x > p.from->approx || (p.fromClosed && x == p.from->approx);
    const bool beforeTo = !p.to || x < p.to->approx || (p.toClosed && x == p.to->approx);
    if (afterFrom && beforeTo) return true;
  }
  return false;
}

bool SameFunction(const Expr& before, const Expr& after) {
  return AgreeWhere(before, after, 1);
}

bool RelationSolved(const Inequality& relation, const SolutionSet& solution,
                    const std::optional<Expr>& within) {
  int tested = 0;
  for (const double x : Points()) {
    if (NearAnEnd(solution, x)) continue;
    const std::optional<double> v = Evaluate(relation.operand, x);
    const bool inside = !within || Evaluate(*within, x).has_value();
    const bool holds = v && inside && Satisfies(relation.comparison, *v);
    if (holds != InSolution(solution, x)) return false;
    ++tested;
  }
  return tested >= kMinimumPoints && AgreesAtItsEnds(relation, solution, within);
}

std::vector<Step> KeepChecked(const Expr& f, const Expr& start, std::vector<Step> steps) {
  std::vector<Step> kept;
  Expr last = start;
  std::optional<Values> lastValues;  // of last, once an equality needs them
  for (Step& s : steps) {
    bool ok = false;
    bool advances = false;  // the step's expression is the next one compared
    std::optional<Values> values;
    switch (s.rule) {
      case Rule::kSubstituteMinusX: {
        values = ValuesOf(s.expression, 1);
        Values before = ValuesOf(f, -1);
        ok = Agree(before, *values);
        advances = true;
        break;
      }
      case Rule::kCompareWithF:
        ok = s.parity && ParityHolds(f, last, *s.parity);
        break;
      case Rule::kAbsPiece:
        ok = PieceHolds(f, s);
        break;
      case Rule::kConditionStated:
        ok = s.inequality && HoldsWhereDefined(f, *s.inequality);
        break;
      case Rule::kConditionsJoined:
        ok = s.solution && DefinedExactlyOn(f, *s.solution);
        break;
      case Rule::kConditionSolved:
      case Rule::kFactorSign:
      case Rule::kSignOfFactors:
        ok = s.inequality && s.solution && RelationSolved(*s.inequality, *s.solution, s.within);
        break;
      default:
        if (!lastValues) lastValues = ValuesOf(last, 1);
        values = ValuesOf(s.expression, 1);
        ok = Agree(*lastValues, *values);
        advances = true;
        break;
    }
    if (!ok) continue;
    if (advances) {
      last = s.expression;
      lastValues = std::move(values);
    }
    kept.push_back(std::move(s));
  }
  return kept;
}

}  // namespace curvatel::symbolic
