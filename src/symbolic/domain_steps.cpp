// The conditions are the domain's own (symbolic/domain.h), in the order the tree gives
// them; each is solved alone by the sign procedure (symbolic/inequality_steps.h).
#include "symbolic/domain_steps.h"

#include <cmath>

#include "symbolic/domain.h"
#include "symbolic/evaluate.h"
#include "symbolic/inequality_steps.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/step_check.h"
#include "symbolic/substitute.h"

namespace curvatel::symbolic {
namespace {

std::optional<Comparison> ComparisonOf(Relation r) {
  switch (r) {
    case Relation::kNotZero:
      return Comparison::kNotZero;
    case Relation::kPositive:
      return Comparison::kPositive;
    case Relation::kNotNegative:
      return Comparison::kNotNegative;
    case Relation::kWhole:
      return std::nullopt;
  }
  return std::nullopt;
}

// 1/p with p factored: its constant (into c) and each factor to minus its multiplicity.
std::vector<Expr> FactoredPoly(const Poly& p, int sign, Rational& c) {
  const Factored f = Factor(p);
  c *= sign > 0 ? f.constant : 1 / f.constant;
  std::vector<Expr> out;
  for (const PolyFactor& g : f.factors) {
    const Expr base = PolyToExpr(g.factor);
    out.push_back(g.multiplicity == 1 && sign > 0 ? base
                                                  : Pow(base, Number(sign * g.multiplicity)));
  }
  return out;
}

// A quotient with x below: solved by the sign of numerator and denominator (a
// polynomial ≥ 0 is solved at once, as a school solves 4 - x² ≥ 0).
bool IsQuotient(const Expr& e) {
  if (e.op != Op::kMul) return false;
  for (const Expr& f : e.args) {
    if (!IsConstant(f) && f.op == Op::kPow && f.args[1].op == Op::kNumber && f.args[1].value < 0)
      return true;
  }
  return false;
}

// Whether f approaches y from both sides of c, as the missing point (c; y) says.
bool Approaches(const Expr& f, double c, double y) {
  for (const double h : {1e-5, -1e-5, 1e-6, -1e-6}) {
    const std::optional<double> v = Evaluate(f, c + h * (1 + std::fabs(c)));
    if (!v || std::fabs(*v - y) > 1e-3 * (1 + std::fabs(y))) return false;
  }
  return true;
}

}  // namespace

std::vector<Step> DomainSteps(const Expr& f) {
  const RealDomain d = FindRealDomain(f);
  std::vector<Step> steps;
  for (const Condition& c : d.conditions) {
    const std::optional<Comparison> comparison = ComparisonOf(c.relation);
    if (!comparison) continue;
    Step stated;
    stated.rule = Rule::kConditionStated;
    stated.expression = c.operand;
    stated.inequality = Inequality{c.operand, *comparison};
    steps.push_back(stated);
    // A quotient or product in a sign condition: the sign of each factor first.
    const Expr operand = Textbook(c.operand);
    if (*comparison != Comparison::kNotZero && IsQuotient(operand)) {
      for (Step& s : SignSteps(operand, *comparison, std::nullopt)) {
        if (s.rule == Rule::kFactorSign) steps.push_back(std::move(s));
      }
    }
    Step solved = stated;
    solved.rule = Rule::kConditionSolved;
    solved.link = Link::kEquivalent;
    solved.solution = SolveSign(c.operand, *comparison, std::nullopt);
    if (solved.solution) steps.push_back(std::move(solved));
  }
  if (d.solved) {
    Step joined;
    joined.rule = Rule::kConditionsJoined;
    joined.link = Link::kEquivalent;
    joined.expression = Simplify(f);
    joined.solution = d.pieces;
    steps.push_back(std::move(joined));
  }
  return KeepChecked(f, f, std::move(steps));
}

std::vector<Step> RemovableSteps(const Expr& f) {
  const std::optional<RationalFunction> r = AsRationalFunction(f);
  if (!r || r->numerator.empty()) return {};
  const Poly g = PolyGcd(r->numerator, r->denominator);
  if (Degree(g) < 1) return {};
  const std::optional<std::vector<ExactNumber>> zeros = RealZeros(g);
  if (!zeros || zeros->empty()) return {};
  Rational c = 1;
  std::vector<Expr> factors = FactoredPoly(r->numerator, 1, c);
  for (Expr& e : FactoredPoly(r->denominator, -1, c)) factors.push_back(std::move(e));
  if (c != 1) factors.insert(factors.begin(), Number(c));
  Step factored;
  factored.rule = Rule::kFactor;
  factored.expression = Mul(std::move(factors));
  Step cancel;
  cancel.rule = Rule::kCancel;
  cancel.expression = RationalTextbook(f);
  cancel.except = *zeros;
  const RationalFunction reduced = Reduce(*r);
  for (const ExactNumber& z : *zeros) {
    // Removable where the reduced denominator does not vanish; a pole otherwise.
    if (!IsNumber(ValueAtPoint(PolyToExpr(reduced.denominator), z.value), 0)) {
      const Expr y = ValueAtPoint(cancel.expression, z.value);
      const std::optional<double> v = ValueOf(y);
      if (v && Approaches(f, z.approx, *v)) cancel.holes.push_back({z, {y, *v}});
    }
  }
  return KeepChecked(f, f, {factored, cancel});
}

}  // namespace curvatel::symbolic
