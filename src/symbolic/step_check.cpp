// The points: twenty in (-2.9; 2.9), where most textbook functions have their features,
// and eight further out, none of them a simple number (a zero or a pole of a textbook
// function is a simple number, where both sides could lack a value or cancel). At 50
// digits, the first three points where the expression before has a value; a relation
// also at its solution's ends and at the zeros and poles of its operand.
#include "symbolic/step_check.h"

#include <array>
#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/exact.h"
#include "symbolic/polynomial.h"
#include "symbolic/substitute.h"

namespace curvatel::symbolic {
namespace {

constexpr int kInner = 20;
constexpr int kMinimumPoints = 5;  // fewer tested points: the step is not checked
constexpr int kHighPoints = 3;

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
  return abs(a - b) <= TenTo(-30) * (1 + abs(a) + abs(b));
}

// Whether after equals before at every tested point where before has a value; before is
// read at the point given by at (x itself, or -x for f(-x)).
bool AgreeWhere(const Expr& before, const Expr& after, double sign) {
  int tested = 0;
  int high = 0;
  for (const double x : Points()) {
    const std::optional<double> b = Evaluate(before, sign * x);
    if (!b) continue;
    const std::optional<double> a = Evaluate(after, x);
    if (!a || !CloseDoubles(*a, *b)) return false;
    ++tested;
    if (high < kHighPoints) {
      const HighPrecision hx(x);
      const std::optional<HighPrecision> hb = EvaluateHigh(before, sign * hx);
      const std::optional<HighPrecision> ha = EvaluateHigh(after, hx);
      if (!hb || !ha || !CloseHigh(*ha, *hb)) return false;
      ++high;
    }
  }
  return tested >= kMinimumPoints;
}

bool Satisfies(Comparison c, double v) {
  switch (c) {
    case Comparison::kNotZero:
      return v != 0;
    case Comparison::kPositive:
      return v > 0;
    case Comparison::kNotNegative:
      return v >= 0;
    case Comparison::kNegative:
      return v < 0;
    case Comparison::kNotPositive:
      return v <= 0;
  }
  return false;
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

bool SatisfiesHigh(Comparison c, const HighPrecision& v) {
  const HighPrecision tiny = TenTo(-40);
  switch (c) {
    case Comparison::kNotZero:
      return abs(v) > tiny;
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

// At the places the sample points miss: the ends of the solution, and the zeros and poles
// of a rational operand (x - 2 ≠ 0 solved as ℝ is false at 2 alone), each at 50 digits.
bool AgreesAtItsEnds(const Inequality& relation, const SolutionSet& solution,
                     const std::optional<Expr>& within) {
  std::vector<ExactNumber> places;
  for (const DomainPiece& p : solution) {
    if (p.from) places.push_back(*p.from);
    if (p.to) places.push_back(*p.to);
  }
  if (const std::optional<RationalFunction> r = AsRationalFunction(relation.operand)) {
    for (const Poly* p : {&r->numerator, &r->denominator}) {
      if (const std::optional<std::vector<ExactNumber>> z = RealZeros(*p)) {
        places.insert(places.end(), z->begin(), z->end());
      }
    }
  }
  for (const ExactNumber& c : places) {
    const std::optional<HighPrecision> x = HighValueOf(c.value);
    if (!x) return false;
    const std::optional<HighPrecision> v = EvaluateHigh(relation.operand, *x);
    const bool inside = !within || EvaluateHigh(*within, *x).has_value();
    const bool holds = v && inside && SatisfiesHigh(relation.comparison, *v);
    if (holds != InSolution(solution, c.approx)) return false;
  }
  return true;
}

}  // namespace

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
  for (Step& s : steps) {
    bool ok = false;
    bool advances = false;  // the step's expression is the next one compared
    switch (s.rule) {
      case Rule::kSubstituteMinusX:
        ok = AgreeWhere(f, s.expression, -1);
        advances = true;
        break;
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
        ok = SameFunction(last, s.expression);
        advances = true;
        break;
    }
    if (!ok) continue;
    if (advances) last = s.expression;
    kept.push_back(std::move(s));
  }
  return kept;
}

}  // namespace curvatel::symbolic
