// The check of the steps: a deliberately wrong step is left out and the next one is
// compared with the last step kept; a step true in doubles but false at 50 digits is left
// out too; a relation with a wrong solution, a wrong parity, a condition that does not
// hold where f exists are left out; a step that too few points can test is not shown.
#include "symbolic/step_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "symbolic/parse.h"

namespace curvatel::symbolic {
namespace {

Expr Read(const char* text) {
  const Parsed p = ParseFunction(text);
  EXPECT_TRUE(p.tree) << text;
  return p.tree ? *p.tree : Number(0);
}

Step Equality(Rule rule, const char* text) {
  Step s;
  s.rule = rule;
  s.expression = Read(text);
  return s;
}

std::vector<Rule> RulesOf(const std::vector<Step>& steps) {
  std::vector<Rule> r;
  for (const Step& s : steps) r.push_back(s.rule);
  return r;
}

TEST(StepCheck, AWrongStepIsLeftOutAndTheNextComparedWithTheLastKept) {
  const Expr f = Read("x^3/(x^2-4)");
  const Expr derivative = Read("(3*x^2*(x^2-4)-x^3*2*x)/(x^2-4)^2");
  const std::vector<Step> kept =
      KeepChecked(f, derivative,
                  {Equality(Rule::kQuotientRule, "(3*x^2*(x^2-4)-x^3*2*x)/(x^2-4)^2"),
                   Equality(Rule::kCollect, "(x^4-12*x^2)/(x^2-4)"),  // the square of v lost
                   Equality(Rule::kFactor, "x^2*(x^2-12)/(x^2-4)^2"),
                   Equality(Rule::kExpand, "x^2*(x^2+12)/(x^2-4)^2")});  // a sign changed
  EXPECT_EQ(RulesOf(kept), (std::vector<Rule>{Rule::kQuotientRule, Rule::kFactor}));
}

TEST(StepCheck, EqualityHoldsWhereTheExpressionBeforeHasAValue) {
  // A cancelled factor gives a value at more points: allowed.
  EXPECT_TRUE(SameFunction(Read("x^2/x"), Read("x")));
  // A value at fewer points is not: √x·√x has none for x < 0.
  EXPECT_FALSE(SameFunction(Read("x"), Read("sqrt(x)*sqrt(x)")));
  // True to fourteen digits, false at 50: only the high-precision check sees it.
  EXPECT_FALSE(SameFunction(Read("x"), Read("x*(1+10^(-14))")));
  EXPECT_TRUE(SameFunction(Read("sin(x)^2+cos(x)^2"), Read("1")));
}

TEST(StepCheck, AStepThatTooFewPointsCanTestIsNotShown) {
  // Defined on [-0.01; 0.01] only: none of the points lies there.
  const Expr f = Read("sqrt(0.0001-x^2)");
  EXPECT_TRUE(KeepChecked(f, f, {Equality(Rule::kCollect, "sqrt(0.0001-x^2)")}).empty());
}

TEST(StepCheck, ARelationMustAgreeWithItsSolution) {
  const auto factor = [](double from) {
    Step s;
    s.rule = Rule::kFactorSign;
    s.link = Link::kEquivalent;
    s.inequality = Inequality{Read("x-2"), Comparison::kPositive};
    DomainPiece p;
    p.from = ExactNumber{Number(static_cast<long>(from)), from};
    s.solution = SolutionSet{p};
    return s;
  };
  const Expr f = Read("x-2");
  EXPECT_EQ(KeepChecked(f, f, {factor(2)}).size(), 1u);
  EXPECT_TRUE(KeepChecked(f, f, {factor(3)}).empty());  // x - 2 > 0 ⇔ x > 3 is false
  // x - 2 ≠ 0 ⇔ x ≠ 2; every x is wrong at 2 alone, which no sample point is: the zeros
  // of the operand are tested too.
  Inequality i{Read("x-2"), Comparison::kNotZero};
  DomainPiece below;
  below.to = ExactNumber{Number(2), 2};
  DomainPiece above;
  above.from = ExactNumber{Number(2), 2};
  EXPECT_FALSE(RelationSolved(i, {DomainPiece{}}, std::nullopt));
  EXPECT_TRUE(RelationSolved(i, {below, above}, std::nullopt));
  // Within the domain of √x the solution starts at 0, closed.
  DomainPiece fromZero;
  fromZero.from = ExactNumber{Number(0), 0};
  fromZero.fromClosed = true;
  fromZero.to = below.to;
  EXPECT_FALSE(RelationSolved(i, {below, above}, Read("sqrt(x)")));
  EXPECT_TRUE(RelationSolved(i, {fromZero, above}, Read("sqrt(x)")));
  fromZero.fromClosed = false;  // √0 exists: 0 belongs to it
  EXPECT_FALSE(RelationSolved(i, {fromZero, above}, Read("sqrt(x)")));
}

TEST(StepCheck, AParityOrAConditionThatIsFalseIsLeftOut) {
  const Expr f = Read("x^3");
  Step minusX = Equality(Rule::kSubstituteMinusX, "(-x)^3");
  Step compared;
  compared.rule = Rule::kCompareWithF;
  compared.parity = Parity::kEven;
  EXPECT_EQ(KeepChecked(f, f, {minusX, compared}).size(), 1u);
  compared.parity = Parity::kOdd;
  EXPECT_EQ(KeepChecked(f, f, {minusX, compared}).size(), 2u);
  compared.parity = Parity::kNeither;
  EXPECT_EQ(KeepChecked(f, f, {minusX, compared}).size(), 1u);
  // f(-x) written as f(x) is no substitution.
  EXPECT_TRUE(KeepChecked(f, f, {Equality(Rule::kSubstituteMinusX, "x^3")}).empty());

  const Expr root = Read("sqrt(x)");
  Step stated;
  stated.rule = Rule::kConditionStated;
  stated.inequality = Inequality{Read("x-3"), Comparison::kNotNegative};
  EXPECT_TRUE(KeepChecked(root, root, {stated}).empty());  // √1 exists, 1 - 3 < 0
  stated.inequality = Inequality{Read("x"), Comparison::kNotNegative};
  EXPECT_EQ(KeepChecked(root, root, {stated}).size(), 1u);
}

}  // namespace
}  // namespace curvatel::symbolic
