// The working of exam functions as a teacher writes it, worked out by hand: for each, the
// rules applied (as enums), the parts of the rule, and the expression of every step,
// compared with the expected one as functions at points. The expected texts are the
// hand-worked steps, written in the program's own language.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "symbolic/derivative_steps.h"
#include "symbolic/domain_steps.h"
#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/inequality_steps.h"
#include "symbolic/parity_steps.h"
#include "symbolic/parse.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

Expr Read(const char* text) {
  const Parsed p = ParseFunction(text);
  EXPECT_TRUE(p.tree) << text << ": " << p.problem;
  return p.tree ? *p.tree : Number(0);
}

// The expected expression and the step's as functions, at points of their own (not those
// of the check under test) where the expected one has a value.
::testing::AssertionResult Same(const char* expected, const Expr& actual) {
  const Expr e = Read(expected);
  int compared = 0;
  for (double x = -5.93; x < 6; x += 0.241) {
    const std::optional<double> want = Evaluate(e, x);
    if (!want) continue;
    const std::optional<double> got = Evaluate(actual, x);
    if (!got || std::fabs(*got - *want) > 1e-9 * (1 + std::fabs(*want))) {
      return ::testing::AssertionFailure()
             << Format(actual, Notation::kUnicode) << " is not " << expected << " at x = " << x;
    }
    ++compared;
  }
  if (compared < 3) return ::testing::AssertionFailure() << expected << ": too few points";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameNumber(double expected, const Expr& actual) {
  const std::optional<double> v = ValueOf(actual);
  if (!v || std::fabs(*v - expected) > 1e-12 * (1 + std::fabs(expected))) {
    return ::testing::AssertionFailure()
           << Format(actual, Notation::kUnicode) << " is not " << expected;
  }
  return ::testing::AssertionSuccess();
}

std::vector<Rule> RulesOf(const std::vector<Step>& steps) {
  std::vector<Rule> r;
  for (const Step& s : steps) r.push_back(s.rule);
  return r;
}

struct ExpectedStep {
  Rule rule;
  const char* expression;
};

struct DerivativeCase {
  const char* f;
  Rule rule;
  const char* u;  // the parts, "" where the rule has none
  const char* du;
  const char* v;
  const char* dv;
  std::vector<ExpectedStep> steps;  // the raw result, then each simplification
};

TEST(DerivativeSteps, EachRuleWithItsPartsThenEachSimplification) {
  const DerivativeCase cases[] = {
      {"x^3/(x^2-4)",
       Rule::kQuotientRule,
       "x^3",
       "3*x^2",
       "x^2-4",
       "2*x",
       {{Rule::kQuotientRule, "(3*x^2*(x^2-4)-x^3*2*x)/(x^2-4)^2"},
        {Rule::kExpand, "(3*x^4-12*x^2-2*x^4)/(x^2-4)^2"},
        {Rule::kCollect, "(x^4-12*x^2)/(x^2-4)^2"},
        {Rule::kFactor, "x^2*(x^2-12)/(x^2-4)^2"}}},
      {"x*exp(-x)",
       Rule::kProductRule,
       "x",
       "1",
       "exp(-x)",
       "-exp(-x)",
       {{Rule::kProductRule, "1*exp(-x)+x*(-exp(-x))"},
        {Rule::kCollect, "exp(-x)-x*exp(-x)"},
        {Rule::kCommonFactor, "exp(-x)*(1-x)"}}},
      {"ln(x)/x",
       Rule::kQuotientRule,
       "ln(x)",
       "1/x",
       "x",
       "1",
       {{Rule::kQuotientRule, "(1/x*x-ln(x)*1)/x^2"},
        {Rule::kExpand, "1/x^2-ln(x)/x^2"},
        {Rule::kCommonFactor, "(1-ln(x))/x^2"}}},
      // 1/v by the quotient rule, u = 1: u' = 0 and the term u'v is not written.
      {"1/(x^2+1)",
       Rule::kQuotientRule,
       "1",
       "0",
       "x^2+1",
       "2*x",
       {{Rule::kQuotientRule, "-(1*2*x)/(x^2+1)^2"}}},
      {"3*x^2", Rule::kConstantMultiple, "x^2", "2*x", "", "", {{Rule::kConstantMultiple, "6*x"}}},
      {"x^3-3*x",
       Rule::kSumRule,
       "",
       "",
       "",
       "",
       {{Rule::kSumRule, "3*x^2-3"}, {Rule::kFactor, "3*(x-1)*(x+1)"}}},
      {"exp(x)", Rule::kElementary, "", "", "", "", {{Rule::kElementary, "exp(x)"}}},
      {"x^5", Rule::kPowerRule, "", "", "", "", {{Rule::kPowerRule, "5*x^4"}}},
  };
  for (const DerivativeCase& c : cases) {
    SCOPED_TRACE(c.f);
    const DerivativeWorking w = DerivativeSteps(Read(c.f));
    ASSERT_EQ(w.steps.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(w.steps[i].rule, c.steps[i].rule) << i;
      EXPECT_TRUE(Same(c.steps[i].expression, w.steps[i].expression)) << i;
    }
    EXPECT_EQ(w.steps[0].rule, c.rule);
    if (*c.u) {
      ASSERT_TRUE(w.steps[0].parts);
      const RuleParts& p = *w.steps[0].parts;
      EXPECT_TRUE(Same(c.u, p.u));
      EXPECT_TRUE(Same(c.du, p.du));
      if (*c.v) {
        ASSERT_TRUE(p.v && p.dv);
        EXPECT_TRUE(Same(c.v, *p.v));
        EXPECT_TRUE(Same(c.dv, *p.dv));
      }
    }
    ASSERT_TRUE(w.result);
    EXPECT_TRUE(Same(c.steps.back().expression, *w.result));
  }
}

TEST(DerivativeSteps, TheChainRuleNamesTheInnerFunctionAndTheOuterDerivative) {
  struct ChainCase {
    const char* f;
    Op outer;
    const char* u;
    const char* du;
    const char* gOfU;  // g'(u)
    const char* result;
  };
  const ChainCase cases[] = {
      {"sin(x^2)", Op::kSin, "x^2", "2*x", "cos(x^2)", "2*x*cos(x^2)"},
      {"sqrt(4-x^2)", Op::kPow, "4-x^2", "-2*x", "1/(2*sqrt(4-x^2))", "-x/sqrt(4-x^2)"},
      {"ln(x^2+1)", Op::kLn, "x^2+1", "2*x", "1/(x^2+1)", "2*x/(x^2+1)"},
      // -x^2 inside a parenthesis is (-x)², one minus binding tighter than "^".
      {"exp(-(x^2))", Op::kExp, "-x^2", "-2*x", "exp(-(x^2))", "-2*x*exp(-(x^2))"},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.f);
    const DerivativeWorking w = DerivativeSteps(Read(c.f));
    ASSERT_FALSE(w.steps.empty());
    const Step& rule = w.steps[0];
    EXPECT_EQ(rule.rule, Rule::kChainRule);
    EXPECT_EQ(rule.function, c.outer);
    ASSERT_TRUE(rule.parts && rule.parts->outer);
    EXPECT_TRUE(Same(c.u, rule.parts->u));
    EXPECT_TRUE(Same(c.du, rule.parts->du));
    EXPECT_TRUE(Same(c.gOfU, *rule.parts->outer));
    ASSERT_TRUE(w.result);
    EXPECT_TRUE(Same(c.result, *w.result));
  }
}

// f'' from f' as the study writes it: the quotient rule on x²(x² - 12)/(x² - 4)², the
// factor x² - 4 cancelled: (4x³ - 24x)(x² - 4) - 4x(x⁴ - 12x²) = 8x³ + 96x.
TEST(DerivativeSteps, TheSecondDerivativeCancelsTheCommonFactor) {
  const DerivativeWorking first = DerivativeSteps(Read("x^3/(x^2-4)"));
  ASSERT_TRUE(first.result);
  const DerivativeWorking second = DerivativeSteps(*first.result);
  ASSERT_FALSE(second.steps.empty());
  EXPECT_EQ(second.steps.front().rule, Rule::kQuotientRule);
  EXPECT_EQ(second.steps.back().rule, Rule::kCancel);
  ASSERT_TRUE(second.result);
  EXPECT_TRUE(Same("8*x*(x^2+12)/(x^2-4)^3", *second.result));
  // A polynomial f' is derived term by term: 3x² - 3 gives 6x by the sum rule.
  const DerivativeWorking cubic = DerivativeSteps(Read("3*(x-1)*(x+1)"));
  ASSERT_FALSE(cubic.steps.empty());
  EXPECT_EQ(cubic.steps[0].rule, Rule::kSumRule);
  EXPECT_TRUE(Same("6*x", *cubic.result));
}

TEST(DerivativeSteps, NoRuleAtTheTopMeansNoWorking) {
  EXPECT_TRUE(DerivativeSteps(Read("x^x")).steps.empty());
}

// |x² - 4|: x² - 4 outside [-2; 2], 4 - x² inside; f' = 2x and -2x; at ±2
// f'₋ = -4 and f'₊ = 4 (at -2: 2·(-2) from the left, -2·(-2) from the right).
TEST(AbsSteps, PieceByPieceAndTheOneSidedDerivativesAtEachCorner) {
  const AbsWorking w = AbsSteps(Read("abs(x^2-4)"));
  ASSERT_EQ(w.pieces.size(), 3u);
  const char* pieces[] = {"x^2-4", "4-x^2", "x^2-4"};
  const char* derivatives[] = {"2*x", "-2*x", "2*x"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w.pieces[i].piece.rule, Rule::kAbsPiece);
    EXPECT_TRUE(Same(pieces[i], w.pieces[i].piece.expression)) << i;
    EXPECT_TRUE(Same(derivatives[i], w.pieces[i].derivative)) << i;
  }
  ASSERT_TRUE(w.pieces[1].piece.solution);
  const SolutionSet& middle = *w.pieces[1].piece.solution;
  ASSERT_EQ(middle.size(), 1u);
  ASSERT_TRUE(middle[0].from && middle[0].to);
  EXPECT_EQ(middle[0].from->approx, -2);
  EXPECT_EQ(middle[0].to->approx, 2);
  ASSERT_EQ(w.corners.size(), 2u);
  const double at[] = {-2, 2};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(w.corners[i].x.approx, at[i]);
    EXPECT_TRUE(IsNumber(w.corners[i].left, -4)) << Format(w.corners[i].left, Notation::kUnicode);
    EXPECT_TRUE(IsNumber(w.corners[i].right, 4)) << Format(w.corners[i].right, Notation::kUnicode);
    EXPECT_TRUE(w.corners[i].angular);
  }
  // |x|·x has no corner: both one-sided derivatives are 0 at 0.
  const AbsWorking smooth = AbsSteps(Read("abs(x)*x"));
  ASSERT_EQ(smooth.corners.size(), 1u);
  EXPECT_FALSE(smooth.corners[0].angular);
  // |x|/x is not defined at 0: two pieces, no corner.
  const AbsWorking sign = AbsSteps(Read("abs(x)/x"));
  EXPECT_EQ(sign.pieces.size(), 2u);
  EXPECT_TRUE(sign.corners.empty());
  EXPECT_TRUE(AbsSteps(Read("x^2")).pieces.empty());
}

// An end of a piece: its value (nullopt for ∞) and whether it is closed.
struct End {
  std::optional<double> at;
  bool closed = false;
};
struct Piece {
  End from;
  End to;
};

::testing::AssertionResult SameSet(const std::vector<Piece>& expected, const SolutionSet& s) {
  if (expected.size() != s.size()) {
    return ::testing::AssertionFailure() << s.size() << " pieces, not " << expected.size();
  }
  const auto same = [](const End& e, const std::optional<ExactNumber>& n, bool closed) {
    if (!e.at) return !n;
    return n && std::fabs(n->approx - *e.at) < 1e-12 && closed == e.closed;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (!same(expected[i].from, s[i].from, s[i].fromClosed) ||
        !same(expected[i].to, s[i].to, s[i].toClosed)) {
      return ::testing::AssertionFailure() << "piece " << i << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

const End kInfinity{};

TEST(DomainSteps, EachConditionStatedThenSolvedThenAllTogether) {
  // 4 - x² ≥ 0 ⇔ -2 ≤ x ≤ 2.
  {
    const std::vector<Step> s = DomainSteps(Read("sqrt(4-x^2)"));
    ASSERT_EQ(RulesOf(s), (std::vector<Rule>{Rule::kConditionStated, Rule::kConditionSolved,
                                             Rule::kConditionsJoined}));
    ASSERT_TRUE(s[0].inequality);
    EXPECT_EQ(s[0].inequality->comparison, Comparison::kNotNegative);
    EXPECT_TRUE(Same("4-x^2", s[0].inequality->operand));
    EXPECT_EQ(s[1].link, Link::kEquivalent);
    EXPECT_TRUE(SameSet({{{-2, true}, {2, true}}}, *s[1].solution));
    EXPECT_TRUE(SameSet({{{-2, true}, {2, true}}}, *s[2].solution));
  }
  // x² - 4 ≠ 0 ⇔ x ≠ ±2.
  {
    const std::vector<Step> s = DomainSteps(Read("x^3/(x^2-4)"));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].inequality->comparison, Comparison::kNotZero);
    EXPECT_TRUE(Same("x^2-4", s[0].inequality->operand));
    EXPECT_TRUE(SameSet({{kInfinity, {-2}}, {{-2}, {2}}, {{2}, kInfinity}}, *s[1].solution));
  }
  // (x + 1)/(x - 2) > 0 by the sign of its factors: x + 1 > 0 ⇔ x > -1, x - 2 > 0 ⇔ x > 2,
  // so x < -1 or x > 2; the divisor x - 2 ≠ 0 comes first.
  {
    const std::vector<Step> s = DomainSteps(Read("ln((x+1)/(x-2))"));
    ASSERT_EQ(RulesOf(s),
              (std::vector<Rule>{Rule::kConditionStated, Rule::kConditionSolved,
                                 Rule::kConditionStated, Rule::kFactorSign, Rule::kFactorSign,
                                 Rule::kConditionSolved, Rule::kConditionsJoined}));
    EXPECT_TRUE(Same("x+1", s[3].inequality->operand));
    EXPECT_TRUE(SameSet({{{-1}, kInfinity}}, *s[3].solution));
    EXPECT_TRUE(Same("x-2", s[4].inequality->operand));
    EXPECT_TRUE(SameSet({{{2}, kInfinity}}, *s[4].solution));
    EXPECT_TRUE(SameSet({{kInfinity, {-1}}, {{2}, kInfinity}}, *s[5].solution));
    EXPECT_TRUE(SameSet({{kInfinity, {-1}}, {{2}, kInfinity}}, *s[6].solution));
  }
  // Always true: x² + 1 ≠ 0 for every x.
  {
    const std::vector<Step> s = DomainSteps(Read("1/(x^2+1)"));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(SameSet({{kInfinity, kInfinity}}, *s[1].solution));
  }
}

// (x² - 3x + 2)/(x² - 4) = (x - 1)(x - 2)/((x - 2)(x + 2)) = (x - 1)/(x + 2) for x ≠ 2;
// the point (2; 1/4) is missing. -2 stays a pole.
TEST(DomainSteps, ARemovableDiscontinuityByTheSimplificationThatRemovesIt) {
  const std::vector<Step> s = RemovableSteps(Read("(x^2-3*x+2)/(x^2-4)"));
  ASSERT_EQ(RulesOf(s), (std::vector<Rule>{Rule::kFactor, Rule::kCancel}));
  EXPECT_TRUE(Same("(x-1)*(x-2)/((x-2)*(x+2))", s[0].expression));
  EXPECT_TRUE(Same("(x-1)/(x+2)", s[1].expression));
  ASSERT_EQ(s[1].except.size(), 1u);
  EXPECT_EQ(s[1].except[0].approx, 2);
  ASSERT_EQ(s[1].holes.size(), 1u);
  EXPECT_TRUE(SameNumber(2, s[1].holes[0].x.value));
  EXPECT_TRUE(IsNumber(s[1].holes[0].y.value) && s[1].holes[0].y.value.value == Rational(1, 4));
  // (x - 2)/(x - 2)² cancels, but x = 2 is a pole: no point is missing there.
  const std::vector<Step> pole = RemovableSteps(Read("(x-2)/(x-2)^2"));
  ASSERT_EQ(pole.size(), 2u);
  EXPECT_TRUE(pole[1].holes.empty());
  EXPECT_TRUE(RemovableSteps(Read("(x+1)/(x-2)")).empty());
}

TEST(ParitySteps, FOfMinusXComputedSimplifiedAndCompared) {
  struct ParityCase {
    const char* f;
    const char* substituted;  // f(-x) as written
    std::optional<Parity> parity;
  };
  const ParityCase cases[] = {
      {"x^3/(x^2-4)", "(-x)^3/((-x)^2-4)", Parity::kOdd},
      {"1/(x^2+1)", "1/((-x)^2+1)", Parity::kEven},
      {"cos(x)+x^2", "cos(-x)+(-x)^2", Parity::kEven},
      {"x*sin(x)", "(-x)*sin(-x)", Parity::kEven},
      {"abs(x)-x^2", "abs(-x)-(-x)^2", Parity::kEven},
      {"x/(x^2+1)+arctan(x)", "(-x)/((-x)^2+1)+arctan(-x)", Parity::kOdd},
      {"x*exp(-x)", "(-x)*exp(x)", Parity::kNeither},
      {"(x^2-3*x+2)/(x^2-4)", "((-x)^2+3*x+2)/((-x)^2-4)", Parity::kNeither},
  };
  for (const ParityCase& c : cases) {
    SCOPED_TRACE(c.f);
    const ParityWorking w = ParitySteps(Read(c.f));
    ASSERT_GE(w.steps.size(), 2u);
    EXPECT_EQ(w.steps.front().rule, Rule::kSubstituteMinusX);
    EXPECT_TRUE(Same(c.substituted, w.steps.front().expression));
    EXPECT_EQ(w.steps.back().rule, Rule::kCompareWithF);
    EXPECT_EQ(w.parity, c.parity);
    EXPECT_TRUE(w.symmetricDomain);
  }
  // f(-x) = -x³/(x² - 4) = -f(x).
  const ParityWorking odd = ParitySteps(Read("x^3/(x^2-4)"));
  ASSERT_EQ(odd.steps.size(), 3u);
  EXPECT_TRUE(Same("-x^3/(x^2-4)", odd.steps[1].expression));
  EXPECT_EQ(odd.steps[2].link, Link::kEquals);
  // √x: the domain [0; +∞) is not symmetric.
  const ParityWorking root = ParitySteps(Read("sqrt(x)"));
  EXPECT_FALSE(root.symmetricDomain);
  EXPECT_EQ(root.parity, Parity::kNeither);
  EXPECT_EQ(root.steps.back().link, Link::kDiffers);
}

// f(x) > 0 factor by factor, each factor's sign solved, then the whole within the domain.
TEST(SignSteps, EachFactorSolvedThenTheWhole) {
  {
    // (x + 1)/(x - 2) > 0: x + 1 > 0 ⇔ x > -1; x - 2 > 0 ⇔ x > 2; x < -1 or x > 2.
    const Expr f = Read("(x+1)/(x-2)");
    const std::vector<Step> s = SignSteps(f, Comparison::kPositive, f);
    ASSERT_EQ(RulesOf(s),
              (std::vector<Rule>{Rule::kFactorSign, Rule::kFactorSign, Rule::kSignOfFactors}));
    EXPECT_TRUE(Same("x+1", s[0].inequality->operand));
    EXPECT_TRUE(SameSet({{{-1}, kInfinity}}, *s[0].solution));
    EXPECT_TRUE(Same("x-2", s[1].inequality->operand));
    EXPECT_TRUE(SameSet({{{2}, kInfinity}}, *s[1].solution));
    EXPECT_TRUE(SameSet({{kInfinity, {-1}}, {{2}, kInfinity}}, *s[2].solution));
  }
  {
    // f'(x) = e^(-x)(1 - x) > 0: e^(-x) > 0 always, 1 - x > 0 ⇔ x < 1.
    const Expr f = Read("x*exp(-x)");
    const DerivativeWorking d = DerivativeSteps(f);
    ASSERT_TRUE(d.result);
    const std::vector<Step> s = SignSteps(*d.result, Comparison::kPositive, f);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(SameSet({{kInfinity, kInfinity}}, *s[0].solution));  // e^(-x)
    EXPECT_TRUE(SameSet({{kInfinity, {1}}}, *s[1].solution));        // 1 - x
    EXPECT_TRUE(SameSet({{kInfinity, {1}}}, *s[2].solution));
  }
  {
    // f'(x) = x²(x² - 12)/(x² - 4)² ≥ 0 in D = ℝ \ {±2}: x = 0 or |x| ≥ 2√3.
    const Expr f = Read("x^3/(x^2-4)");
    const DerivativeWorking d = DerivativeSteps(f);
    ASSERT_TRUE(d.result);
    const std::vector<Step> s = SignSteps(*d.result, Comparison::kNotNegative, f);
    ASSERT_FALSE(s.empty());
    ASSERT_EQ(s.back().rule, Rule::kSignOfFactors);
    const double r = 2 * std::sqrt(3.0);
    EXPECT_TRUE(SameSet({{kInfinity, {-r, true}}, {{0, true}, {0, true}}, {{r, true}, kInfinity}},
                        *s.back().solution));
  }
  {
    // f(x) = x²(x - 1)/(x + 3) < 0: -3 < x < 1 without 0.
    const Expr f = Read("x^2*(x-1)/(x+3)");
    const std::vector<Step> s = SignSteps(f, Comparison::kNegative, f);
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(SameSet({{{-3}, {0}}, {{0}, {1}}}, *s.back().solution));
  }
}

}  // namespace
}  // namespace curvatel::symbolic

namespace curvatel::symbolic {
namespace {

// Whether the relation holds at x exactly where the solution says (away from its ends).
bool RelationAgreesAt(const Step& s, const Expr& f, double x) {
  for (const DomainPiece& p : *s.solution) {
    for (const std::optional<ExactNumber>* end : {&p.from, &p.to}) {
      if (*end && std::fabs((*end)->approx - x) < 1e-6) return true;
    }
  }
  bool inside = false;
  for (const DomainPiece& p : *s.solution) {
    const bool afterFrom = !p.from || x > p.from->approx;
    const bool beforeTo = !p.to || x < p.to->approx;
    inside = inside || (afterFrom && beforeTo);
  }
  std::optional<double> v;
  bool holds = false;
  if (s.inequality) {
    v = Evaluate(s.inequality->operand, x);
    const bool defined = v && (!s.within || Evaluate(*s.within, x));
    switch (s.inequality->comparison) {
      case Comparison::kNotZero:
        holds = defined && *v != 0;
        break;
      case Comparison::kPositive:
        holds = defined && *v > 0;
        break;
      case Comparison::kNotNegative:
        holds = defined && *v >= 0;
        break;
      case Comparison::kNegative:
        holds = defined && *v < 0;
        break;
      case Comparison::kNotPositive:
        holds = defined && *v <= 0;
        break;
    }
  } else {
    holds = Evaluate(f, x).has_value();  // the domain itself
  }
  return holds == inside;
}

// Every step of every working of exam-like functions, tested again at points of its own:
// each derivative step against a difference quotient of f, each relation against its
// solution. A step that the check let through wrongly would show here.
TEST(Steps, EveryStepOfManyFunctionsHoldsAtOtherPoints) {
  const char* texts[] = {
      "x^3/(x^2-4)",     "(x^2-3*x+2)/(x^2-4)",
      "x*exp(-x)",       "sin(x^2)",
      "abs(x^2-4)",      "sqrt(4-x^2)",
      "ln((x+1)/(x-2))", "(x^2-6*x+7)/(x-3)",
      "x*sqrt(4-x^2)",   "ln(x)/x",
      "x^2*exp(-x)",     "x-4*arctan(x)",
      "x+2*cos(x)",      "x*exp(-2*x^2)",
      "(x+1)/(x-2)",     "x^4-5*x^2+4",
      "1/(x^2-1)",       "(x^2-1)/(x^2+1)",
      "2/ln(x^2+1)",     "x*ln(x)",
      "sqrt(x^2-4*x+3)", "exp(x)/x",
      "abs(x)*(x-2)",    "sin(x)*(1-cos(x))",
      "x^2*ln(x)",       "(2*x+1)/(x-1)",
      "arctan(1/x)",     "sqrt(x)/(x+1)",
      "ln(x^2-3)",       "x/(x^2+1)",
  };
  int equalities = 0;
  int relations = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const Expr f = Read(text);
    std::vector<Step> all;
    const DerivativeWorking first = DerivativeSteps(f);
    for (const Step& s : first.steps) {
      for (double x = -4.87; x < 5; x += 0.3173) {
        const std::optional<double> here = Evaluate(f, x);
        const std::optional<double> left = Evaluate(f, x - 1e-6);
        const std::optional<double> right = Evaluate(f, x + 1e-6);
        const std::optional<double> v = Evaluate(s.expression, x);
        if (!here || !left || !right || !v) continue;
        const double quotient = (*right - *left) / 2e-6;
        EXPECT_NEAR(*v, quotient, 1e-4 * (1 + std::fabs(quotient))) << "x = " << x;
        ++equalities;
      }
    }
    for (const Step& s : DomainSteps(f)) all.push_back(s);
    for (const Step& s : SignSteps(Textbook(f), Comparison::kPositive, f)) all.push_back(s);
    if (first.result) {
      for (const Step& s : SignSteps(*first.result, Comparison::kNotNegative, f)) all.push_back(s);
    }
    for (const Step& s : all) {
      if (!s.solution) continue;
      for (double x = -4.91; x < 5; x += 0.2377) {
        EXPECT_TRUE(RelationAgreesAt(s, f, x))
            << "x = " << x << ", rule " << static_cast<int>(s.rule);
        ++relations;
      }
    }
  }
  EXPECT_GT(equalities, 1000);
  EXPECT_GT(relations, 1000);
}

}  // namespace
}  // namespace curvatel::symbolic
