// The symbolic layer against a table of textbook functions whose derivatives, domains
// over ℝ and exact zeros, extrema and inflections are worked out by hand here: the
// formulas compared with the hand-made derivatives as functions at many points (and as
// printed text for a few), the exact values as the plain syntax of the JSON report,
// nothing missing or extra; then where no closed form exists, where the tree and the
// evaluator read a text differently, and a value that only looks like a closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "symbolic/derivative.h"
#include "symbolic/domain.h"
#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/limits.h"
#include "symbolic/parse.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/symbolic_study.h"

namespace curvatel {
namespace {

using Fn = std::function<double(double)>;

struct Case {
  const char* text;
  double from, to;
  Fn first, second;
  const char* domain;
  std::vector<std::string> zeros;       // exact, in increasing x; "-" for a decimal only
  std::vector<std::string> stationary;  // the x of maxima and minima (at the borders of
                                        // the domain too), in increasing x
  std::vector<std::string> inflections;
};

const double E = std::exp(1.0);

std::vector<Case> Table() {
  using std::cos;
  using std::exp;
  using std::log;
  using std::sin;
  using std::sqrt;
  return {
      {"(x*x-4)/(x-3)",
       -10,
       10,
       [](double x) { return (x * x - 6 * x + 4) / ((x - 3) * (x - 3)); },
       [](double x) { return 10 / std::pow(x - 3, 3); },
       "D = ℝ \\ {3}",
       {"-2", "2"},
       {"3-sqrt(5)", "3+sqrt(5)"},
       {}},
      {"x*2.718281828^(-(x))",
       -10,
       10,
       [](double x) { return exp(-x) * (1 - x); },
       [](double x) { return exp(-x) * (x - 2); },
       "D = ℝ",
       {"0"},
       {"1"},
       {"2"}},
      {"sqrt(4-x*x)",
       -10,
       10,
       [](double x) { return -x / sqrt(4 - x * x); },
       [](double x) { return -4 / std::pow(4 - x * x, 1.5); },
       "D = [-2; 2]",
       {"-2", "2"},
       {"-2", "0", "2"},
       {}},
      {"x/(x*x+1)",
       -10,
       10,
       [](double x) { return (1 - x * x) / std::pow(x * x + 1, 2); },
       [](double x) { return 2 * x * (x * x - 3) / std::pow(x * x + 1, 3); },
       "D = ℝ",
       {"0"},
       {"-1", "1"},
       {"-sqrt(3)", "0", "sqrt(3)"}},
      {"ln(x)/x",
       -10,
       10,
       [](double x) { return (1 - log(x)) / (x * x); },
       [](double x) { return (2 * log(x) - 3) / std::pow(x, 3); },
       "D = (0; +∞)",
       {"1"},
       {"e"},
       {"exp(3/2)"}},
      {"x*ln(x)",
       -10,
       10,
       [](double x) { return log(x) + 1; },
       [](double x) { return 1 / x; },
       "D = (0; +∞)",
       {"1"},
       {"1/e"},
       {}},
      {"(x)^3-3*x",
       -10,
       10,
       [](double x) { return 3 * x * x - 3; },
       [](double x) { return 6 * x; },
       "D = ℝ",
       {"-sqrt(3)", "0", "sqrt(3)"},
       {"-1", "1"},
       {"0"}},
      {"sin(x)",
       -4,
       4,
       [](double x) { return cos(x); },
       [](double x) { return -sin(x); },
       "D = ℝ",
       {"-pi", "0", "pi"},
       {"-pi/2", "pi/2"},
       {"-pi", "0", "pi"}},
      {"2.718281828^(-(x*x))",
       -10,
       10,
       [](double x) { return -2 * x * exp(-x * x); },
       [](double x) { return (4 * x * x - 2) * exp(-x * x); },
       "D = ℝ",
       {},
       {"0"},
       {"-sqrt(2)/2", "sqrt(2)/2"}},
      {"arctan(x)",
       -10,
       10,
       [](double x) { return 1 / (1 + x * x); },
       [](double x) { return -2 * x / std::pow(1 + x * x, 2); },
       "D = ℝ",
       {"0"},
       {},
       {"0"}},
      {"x*sqrt(4-x*x)",
       -10,
       10,
       [](double x) { return (4 - 2 * x * x) / sqrt(4 - x * x); },
       [](double x) { return 2 * x * (x * x - 6) / std::pow(4 - x * x, 1.5); },
       "D = [-2; 2]",
       {"-2", "0", "2"},
       {"-2", "-sqrt(2)", "sqrt(2)", "2"},
       {"0"}},
      {"1/(x*x-1)",
       -10,
       10,
       [](double x) { return -2 * x / std::pow(x * x - 1, 2); },
       [](double x) { return (6 * x * x + 2) / std::pow(x * x - 1, 3); },
       "D = ℝ \\ {-1; 1}",
       {},
       {"0"},
       {}},
      {"(x*x-1)/(x*x+1)",
       -10,
       10,
       [](double x) { return 4 * x / std::pow(x * x + 1, 2); },
       [](double x) { return (4 - 12 * x * x) / std::pow(x * x + 1, 3); },
       "D = ℝ",
       {"-1", "1"},
       {"0"},
       {"-sqrt(3)/3", "sqrt(3)/3"}},
      {"ln(x*x-1)",
       -10,
       10,
       [](double x) { return 2 * x / (x * x - 1); },
       [](double x) { return -2 * (x * x + 1) / std::pow(x * x - 1, 2); },
       "D = (-∞; -1) ∪ (1; +∞)",
       {"-sqrt(2)", "sqrt(2)"},
       {},
       {}},
      {"sqrt(x*x-4)",
       -10,
       10,
       [](double x) { return x / sqrt(x * x - 4); },
       [](double x) { return -4 / std::pow(x * x - 4, 1.5); },
       "D = (-∞; -2] ∪ [2; +∞)",
       {"-2", "2"},
       {"-2", "2"},
       {}},
      {"(x*x-6*x+7)/(x-3)",
       -10,
       10,
       [](double x) { return (x * x - 6 * x + 11) / std::pow(x - 3, 2); },
       [](double x) { return -4 / std::pow(x - 3, 3); },
       "D = ℝ \\ {3}",
       {"3-sqrt(2)", "3+sqrt(2)"},
       {},
       {}},
      {"x*x*2.718281828^(-(x))",
       -10,
       10,
       [](double x) { return exp(-x) * (2 * x - x * x); },
       [](double x) { return exp(-x) * (x * x - 4 * x + 2); },
       "D = ℝ",
       {"0"},
       {"0", "2"},
       {"2-sqrt(2)", "2+sqrt(2)"}},
      {"sin(x)*cos(x)",
       -3,
       3,
       [](double x) { return cos(2 * x); },
       [](double x) { return -2 * sin(2 * x); },
       "D = ℝ",
       {"-pi/2", "0", "pi/2"},
       {"-3*pi/4", "-pi/4", "pi/4", "3*pi/4"},
       {"-pi/2", "0", "pi/2"}},
      {"ln(x*x+1)",
       -10,
       10,
       [](double x) { return 2 * x / (x * x + 1); },
       [](double x) { return 2 * (1 - x * x) / std::pow(x * x + 1, 2); },
       "D = ℝ",
       {"0"},
       {"0"},
       {"-1", "1"}},
      {"sqrt(x)",
       -10,
       10,
       [](double x) { return 1 / (2 * sqrt(x)); },
       [](double x) { return -1 / (4 * std::pow(x, 1.5)); },
       "D = [0; +∞)",
       {"0"},
       {"0"},
       {}},
      {"2.718281828^(x)/x",
       -10,
       10,
       [](double x) { return exp(x) * (x - 1) / (x * x); },
       [](double x) { return exp(x) * (x * x - 2 * x + 2) / std::pow(x, 3); },
       "D = ℝ \\ {0}",
       {},
       {"1"},
       {}},
      {"(x)^4-5*x*x+4",
       -10,
       10,
       [](double x) { return 4 * x * x * x - 10 * x; },
       [](double x) { return 12 * x * x - 10; },
       "D = ℝ",
       {"-2", "-1", "1", "2"},
       {"-sqrt(10)/2", "0", "sqrt(10)/2"},
       {"-sqrt(30)/6", "sqrt(30)/6"}},
      {"x+1/x",
       -10,
       10,
       [](double x) { return 1 - 1 / (x * x); },
       [](double x) { return 2 / std::pow(x, 3); },
       "D = ℝ \\ {0}",
       {},
       {"-1", "1"},
       {}},
      {"(2*x+1)/(x-1)",
       -10,
       10,
       [](double x) { return -3 / std::pow(x - 1, 2); },
       [](double x) { return 6 / std::pow(x - 1, 3); },
       "D = ℝ \\ {1}",
       {"-1/2"},
       {},
       {}},
      {"sqrt(ln(x))",
       -10,
       10,
       [](double x) { return 1 / (2 * x * sqrt(log(x))); },
       [](double x) { return -(2 * log(x) + 1) / (4 * x * x * std::pow(log(x), 1.5)); },
       "D = [1; +∞)",
       {"1"},
       {"1"},
       {}},
      // |x² - 4|: f' = 2x(x² - 4)/|x² - 4|, f'' = 2(x² - 4)/|x² - 4| (±2), corners at ±2,
      // which are the minima, a maximum at 0, no inflection (f has no tangent at ±2).
      {"abs(x*x-4)",
       -10,
       10,
       [](double x) { return 2 * x * (x * x - 4) / std::fabs(x * x - 4); },
       [](double x) { return 2 * (x * x - 4) / std::fabs(x * x - 4); },
       "D = ℝ",
       {"-2", "2"},
       {"-2", "0", "2"},
       {}},
      // 1/(1 + |x|): f' = -x/(|x|(1 + |x|)²), f'' = 2/(1 + |x|)³, a corner at 0 (the
      // maximum, y = 1), no inflection.
      {"1/(1+abs(x))",
       -10,
       10,
       [](double x) { return -x / (std::fabs(x) * std::pow(1 + std::fabs(x), 2)); },
       [](double x) { return 2 / std::pow(1 + std::fabs(x), 3); },
       "D = ℝ",
       {},
       {"0"},
       {}},
      {"x-cos(x)",
       -10,
       10,
       [](double x) { return 1 + sin(x); },
       [](double x) { return cos(x); },
       "D = ℝ",
       {"-"},
       {},
       {"-5*pi/2", "-3*pi/2", "-pi/2", "pi/2", "3*pi/2", "5*pi/2"}},
  };
}

std::string Plain(const std::optional<symbolic::Expr>& e) {
  return e ? symbolic::Format(*e, symbolic::Notation::kPlain) : "-";
}

// The formula and the hand-made derivative agree at points spread over the interval.
void ExpectSameFunction(const symbolic::Expr& formula, const Fn& hand, double from, double to,
                        const std::string& what) {
  int compared = 0;
  for (int i = 0; i < 200; ++i) {
    const double x = from + (to - from) * (i + 0.377) / 200;
    const double h = hand(x);
    const std::optional<double> v = symbolic::Evaluate(formula, x);
    if (!std::isfinite(h) || std::fabs(h) > 1e12) continue;
    ASSERT_TRUE(v.has_value()) << what << " at " << x;
    EXPECT_NEAR(*v, h, 1e-9 * (1 + std::fabs(h))) << what << " at " << x;
    ++compared;
  }
  EXPECT_GT(compared, 20) << what;
}

TEST(SymbolicStudy, TextbookFunctionsWorkedOutByHand) {
  const std::vector<Case> table = Table();
  ASSERT_GE(table.size(), 25u);
  for (const Case& c : table) {
    SCOPED_TRACE(c.text);
    const Text text(c.text);
    const study::Reading reading = study::ReadFunctionText(text, c.from, c.to);
    ASSERT_TRUE(reading.readable);
    const study::Study st = study::RunStudy(text, c.from, c.to, reading);
    const symbolic::SymbolicStudy& s = st.symbolic.study;
    ASSERT_TRUE(s.available) << s.parseProblem;
    ASSERT_TRUE(s.first.has_value());
    ASSERT_TRUE(s.second.has_value());
    ExpectSameFunction(*s.first, c.first, c.from, c.to, "f'");
    ExpectSameFunction(*s.second, c.second, c.from, c.to, "f''");
    EXPECT_EQ(symbolic::DomainText(s.domain), c.domain);
    std::vector<std::string> zeros;
    for (const auto& z : st.zeros) zeros.push_back(Plain(z.exact));
    EXPECT_EQ(zeros, c.zeros);
    std::vector<std::pair<double, std::string>> stationary;
    for (size_t i = 0; i < st.maxima.size(); ++i) {
      stationary.push_back({st.maxima[i].x, Plain(st.maxima[i].exact.x)});
    }
    for (size_t i = 0; i < st.minima.size(); ++i) {
      stationary.push_back({st.minima[i].x, Plain(st.minima[i].exact.x)});
    }
    std::sort(stationary.begin(), stationary.end());
    std::vector<std::string> xs;
    for (const auto& [x, e] : stationary) xs.push_back(e);
    EXPECT_EQ(xs, c.stationary);
    std::vector<std::string> flexes;
    for (const auto& p : st.inflections) flexes.push_back(Plain(p.exact.x));
    EXPECT_EQ(flexes, c.inflections);
  }
}

TEST(SymbolicStudy, FormulasPrintedAsATextbookDoes) {
  struct Printed {
    const char* text;
    const char* first;
    const char* second;
  };
  for (const Printed& p : std::vector<Printed>{
           {"(x*x-6*x+7)/(x-3)", "(x² - 6x + 11)/(x - 3)²", "-4/(x - 3)³"},
           {"x*2.718281828^(-(x))", "e^(-x)·(1 - x)", "e^(-x)·(x - 2)"},
           {"sqrt(4-x*x)", "-x/√(4 - x²)", "-4/((4 - x²)√(4 - x²))"},
           {"ln(x)/x", "(1 - ln(x))/x²", "(2ln(x) - 3)/x³"},
       }) {
    const symbolic::SymbolicStudy s = symbolic::StudySymbolically(p.text, Text(p.text), -10, 10);
    ASSERT_TRUE(s.first && s.second) << p.text;
    EXPECT_EQ(symbolic::Format(*s.first, symbolic::Notation::kUnicode), p.first);
    EXPECT_EQ(symbolic::Format(*s.second, symbolic::Notation::kUnicode), p.second);
  }
  const symbolic::SymbolicStudy s =
      symbolic::StudySymbolically("(x*x-6*x+7)/(x-3)", Text("(x*x-6*x+7)/(x-3)"), -10, 10);
  EXPECT_EQ(symbolic::Format(*s.first, symbolic::Notation::kPlain), "(x^2-6*x+11)/(x-3)^2");
  EXPECT_NE(symbolic::MathMl(*s.first).find("<mfrac>"), std::string::npos);
}

TEST(SymbolicStudy, WarnedReadingsLeaveTheSymbolicPartsOut) {
  // x^2 at the start is -(x^2) for x < 0; 2x is 0; sin x is read only for x ≥ 0.
  for (const char* typed : {"x^2-1", "2x+1", "sin x"}) {
    const Text text(typed);
    const study::Reading reading = study::ReadFunctionText(text, -10, 10);
    ASSERT_FALSE(reading.advised.empty()) << typed;
    const symbolic::SymbolicStudy s = symbolic::StudySymbolically(reading.advised, text, -10, 10);
    EXPECT_FALSE(s.available) << typed;
    EXPECT_NE(s.leftOut, symbolic::LeftOut::kNone) << typed;
  }
}

// The same grammar reads the text as meant and as the evaluator reads it with x written
// in, yet the two differ where a negative x brings a second minus: 1+-x at x = -2 is
// 1+- -2, whose factor after the first minus has no value, then minus 2: -1, not 3.
// No advice is given for these, so the comparison of the two readings is what leaves
// the exact parts out.
TEST(SymbolicStudy, ATextReadOtherwiseWithoutAdviceLeavesTheSymbolicPartsOut) {
  for (const char* typed : {"1+-x", "5+-x*2"}) {
    const Text text(typed);
    const study::Reading reading = study::ReadFunctionText(text, -10, 10);
    ASSERT_TRUE(reading.advised.empty()) << typed;
    const symbolic::SymbolicStudy s = symbolic::StudySymbolically(typed, text, -10, 10);
    EXPECT_FALSE(s.available) << typed;
    EXPECT_EQ(s.leftOut, symbolic::LeftOut::kReadsOtherwise) << typed;
  }
}

TEST(SymbolicStudy, ALookAlikeOfAClosedFormIsRejected) {
  // 1.41421356 is √2 to eight decimals only: the 50-digit check refuses √2, and the
  // long decimal is not shown as an exact fraction either.
  const symbolic::SymbolicStudy s =
      symbolic::StudySymbolically("x-1.41421356", Text("x-1.41421356"), -10, 10);
  ASSERT_TRUE(s.available);
  EXPECT_FALSE(symbolic::ExactZero(s, 0, 1.41421356).has_value());
  // The true √2 is found.
  const symbolic::SymbolicStudy t = symbolic::StudySymbolically("x*x-2", Text("x*x-2"), -10, 10);
  EXPECT_EQ(Plain(symbolic::ExactZero(t, 0, 1.41421356)), "sqrt(2)");
}

// Where f is merely tiny, its value is no zero: x²·e^(1/x) at -1/100 is e^(-100)/10⁴
// (3.7·10⁻⁴⁸). The inflections of sin(x/2)·e^(x + 1) are at x = -2·atan(4/3) + 2kπ
// (-83.5359994... for k = -13), which has no closed form here; sin(x²)·e^(5 - 4x²) is 0
// at ±√(kπ), none here either (√(7π) = 4.689472..., 9046/1929 = 4.689476...).
// -26π and -4π/3 are true zeros (mpmath for every number here).
TEST(SymbolicStudy, ATinyValueIsNoExactZero) {
  struct Case {
    const char* text;
    double from, to;
    int order;
    double x;
    const char* exact;  // "-" for none
  };
  const Case cases[] = {
      {"x*x*2.718281828^(1/x)", -10, 10, 0, -0.01, "-"},
      // (x + 2)·b^(1/x) is 1,99·b^(-100) ≈ 7,4·10⁻⁴⁴ at -1/100, a flushed double; -2 is
      // its zero.
      {"(x+2)*2.718281828^(1/x)", -10, 10, 0, -0.01, "-"},
      {"(x+2)*2.718281828^(1/x)", -10, 10, 0, -2, "-2"},
      {"sin(x/2)*2.718281828^((x+1))", -100, 100, 2, -83.5359994293378, "-"},
      {"sin(x/2)*2.718281828^((x+1))", -100, 100, 0, -81.68140899333462, "-26*pi"},
      {"sin(3*x)/2.718281828^(5*x*x+x)", -10, 10, 0, -4.188790204786391, "-4*pi/3"},
      {"sin(x*x)*2.718281828^(-4*(x)^2+5)", -10, 10, 0, -4.689472099834751, "-"},
      // Simplified, f is √(3x - 1)/√(2x), 0 at 1/3; f itself has no value there.
      {"(3*x-1)/sqrt(6*(x)^2-2*x)", -10, 10, 0, 1.0 / 3, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" near ") + std::to_string(c.x));
    const symbolic::SymbolicStudy s =
        symbolic::StudySymbolically(c.text, Text(c.text), c.from, c.to);
    ASSERT_TRUE(s.available) << s.parseProblem;
    EXPECT_EQ(Plain(symbolic::ExactZero(s, c.order, c.x)), c.exact);
  }
  // Nor is such a value recognised as the number 0: it is e^(-100)/10⁴ exactly.
  const symbolic::SymbolicStudy s =
      symbolic::StudySymbolically("x*x*2.718281828^(1/x)", Text("x*x*2.718281828^(1/x)"), -10, 10);
  EXPECT_EQ(Plain(symbolic::ExactValueAt(s, symbolic::Number(-1, 100))), "1/(10000*exp(100))");
}

TEST(SymbolicStudy, AnInflectionAtATripleZeroIsExact) {
  // f'' = 20(x - 1)³: numeric search places it only roughly, the factor exactly.
  const symbolic::SymbolicStudy s =
      symbolic::StudySymbolically("(x-1)^5", Text("(x-1)^5"), -10, 10);
  EXPECT_EQ(Plain(symbolic::ExactZero(s, 2, 1.00001)), "1");
}

TEST(SymbolicStudy, ExactLimitsAndAsymptotesOfARationalFunction) {
  const symbolic::SymbolicStudy s =
      symbolic::StudySymbolically("(x*x+3*x)/(x+1)", Text("(x*x+3*x)/(x+1)"), -10, 10);
  ASSERT_TRUE(s.asymptotes.known);
  EXPECT_EQ(Plain(s.asymptotes.obliqueM), "1");
  EXPECT_EQ(Plain(s.asymptotes.obliqueQ), "2");
  ASSERT_EQ(s.asymptotes.vertical.size(), 1u);
  EXPECT_EQ(symbolic::Format(s.asymptotes.vertical[0].value, symbolic::Notation::kPlain), "-1");
  const symbolic::SymbolicStudy h =
      symbolic::StudySymbolically("(x-1)/(2*x+4)", Text("(x-1)/(2*x+4)"), -10, 10);
  EXPECT_EQ(Plain(h.asymptotes.horizontal), "1/2");
  EXPECT_EQ(h.limits.front().form, "∞/∞");
}

TEST(SymbolicStudy, SignChartOfTheFirstDerivative) {
  // f = x·e^(-x): f' = e^(-x)(1 - x), rows e^(-x) and 1 - x, a column at 1.
  const symbolic::SymbolicStudy s =
      symbolic::StudySymbolically("x*2.718281828^(-(x))", Text("x*2.718281828^(-(x))"), -10, 10);
  ASSERT_TRUE(s.firstChart.has_value());
  const symbolic::SignChart& c = *s.firstChart;
  ASSERT_EQ(c.columns.size(), 1u);
  ASSERT_EQ(c.factors.size(), 2u);
  EXPECT_EQ(c.factors[0].cells, (std::vector<std::string>{"+", "+", "+"}));
  EXPECT_EQ(c.factors[1].cells, (std::vector<std::string>{"+", "0", "-"}));
  EXPECT_EQ(c.result.cells, (std::vector<std::string>{"+", "0", "-"}));
  EXPECT_EQ(c.behaviour.cells, (std::vector<std::string>{"↗", "max", "↘"}));
}

TEST(SymbolicStudy, AChartCellOfRoundingNoiseIsZero) {
  // |x|·x·|x| - x³ is x³ - x³ = 0, and so are f' and f'': their doubles are rounding
  // noise of either sign, their 50-digit values 0. No row may show a sign.
  const char* text = "abs(x)*x*abs(x)-(x)^3";
  const symbolic::SymbolicStudy s = symbolic::StudySymbolically(text, Text(text), -10, 10);
  ASSERT_TRUE(s.available) << s.parseProblem;
  for (const auto* chart : {&s.signChart, &s.firstChart, &s.secondChart}) {
    if (!chart->has_value()) continue;
    for (const std::string& cell : (*chart)->result.cells) EXPECT_TRUE(cell == "0" || cell.empty());
  }
}

}  // namespace
}  // namespace curvatel

namespace curvatel {
namespace {

// Limits by the rules, worked out by hand: the standard limits, the orders of growth,
// bounded times vanishing, oscillation, and the form met.
TEST(SymbolicStudy, LimitsByTheRules) {
  struct Expected {
    const char* text;
    bool atInfinity;
    int side;
    double at;
    const char* value;  // plain syntax, "+inf", "-inf" or "none"
    const char* form;
  };
  for (const Expected& e : std::vector<Expected>{
           {"x*2.718281828^(-(x))", true, 1, 0, "0", "0·∞"},
           {"x*2.718281828^(-(x))", true, -1, 0, "-inf", ""},
           {"ln(x)/x", true, 1, 0, "0", "∞/∞"},
           {"ln(x)/x", false, 1, 0, "-inf", ""},
           {"x*ln(x)", false, 1, 0, "0", "0·∞"},
           {"sin(x)/x", false, 1, 0, "1", "0/0"},
           {"sin(x)/x", true, 1, 0, "0", ""},
           {"arctan(x)", true, -1, 0, "-pi/2", ""},
           {"sin(x)", true, 1, 0, "none", ""},
           {"x*sin(x)", true, 1, 0, "none", ""},
           {"2.718281828^(1/x)", false, -1, 0, "0", ""},
           {"2.718281828^(1/x)", false, 1, 0, "+inf", ""},
           {"(x)^3*2.718281828^(x)", true, -1, 0, "0", "0·∞"},
       }) {
    SCOPED_TRACE(std::string(e.text) + (e.atInfinity ? " at ∞" : " at a point"));
    const std::optional<symbolic::Parsed> parsed = symbolic::ParseFunction(e.text);
    const std::optional<symbolic::RuleLimit> r =
        symbolic::LimitByRules(*parsed->tree, e.atInfinity, e.side, symbolic::Number(0));
    ASSERT_TRUE(r.has_value());
    std::string got = r->kind == symbolic::RuleLimit::Kind::kNone ? "none"
                      : r->kind == symbolic::RuleLimit::Kind::kInfinite
                          ? (r->infinite > 0 ? "+inf" : "-inf")
                          : Plain(r->value);
    EXPECT_EQ(got, e.value);
    EXPECT_EQ(r->form, e.form);
  }
  // A difference whose leading terms cancel is not decided by these rules.
  const std::optional<symbolic::Parsed> p = symbolic::ParseFunction("sqrt(x*x+1)-x");
  EXPECT_FALSE(symbolic::LimitByRules(*p->tree, true, 1, symbolic::Number(0)).has_value());
}

// A sum of quotients is built over the least common multiple of their denominators,
// which keeps every zero of them (the conditions) without doubling the degree at each
// sum: 1/(x-1) + 1/(x-1)² over (x-1)², and the second derivative of a continued
// fraction of degree 5 over 5 over a denominator of degree 78 (over the products it was
// 307, with coefficients of hundreds of digits, and a study of it took seconds).
// A power of a number is folded while the result stays short: 2^64 is one number, a
// tower of powers of a short text stays a power (folded, it took seconds and
// megabytes of digits).
TEST(SymbolicStudy, PowersOfNumbersAreFoldedWhileTheyStayShort) {
  const auto simplified = [](const std::string& text) {
    return symbolic::Simplify(*symbolic::ParseFunction(text).tree);
  };
  const symbolic::Expr small = simplified("2^64");
  ASSERT_EQ(small.op, symbolic::Op::kNumber);
  EXPECT_EQ(small.value, symbolic::Rational(symbolic::Integer(1) << 64));
  EXPECT_EQ(simplified("62^62.^31.^31").op, symbolic::Op::kPow);
}

// The zeros of a sine or cosine whose argument is far beyond 2^53 at the interval: x =
// kπ - 10¹⁷ (or 10¹⁷ - (k + ½)π, and the same for 78482844885844885), placed with mpmath
// at 40 digits. The whole numbers k no longer fit a double's integers.
TEST(SymbolicStudy, ZerosOfATrigonometricFactorFarOut) {
  struct Case {
    const char* text;
    std::vector<double> zeros;
  };
  const Case cases[] = {
      {"sin(x+100000000000000000)",
       {-9.907881877264492, -6.7662892236747, -3.624696570084906, -0.4831039164951128,
        2.6584887370946806, 5.800081390684474, 8.941674044274267}},
      {"cos(100000000000000000-x)",
       {-7.37087771747937, -4.229285063889577, -1.0876924102997838, 2.0539002432900095,
        5.195492896879803, 8.337085550469595}},
      {"cos(78482844885844885-x)",
       {-7.465061934726554, -4.323469281136761, -1.1818766275469677, 1.9597160260428257,
        5.101308679632619, 8.242901333222411}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const symbolic::Expr f = symbolic::Simplify(*symbolic::ParseFunction(c.text).tree);
    const std::optional<symbolic::SignChart> chart = symbolic::MakeSignChart(
        f, symbolic::FindRealDomain(f), symbolic::ChartOf::kFunction, "f(x)", -10, 10);
    ASSERT_TRUE(chart.has_value());
    ASSERT_TRUE(chart->overInterval);
    // The columns: -10, the zeros, 10.
    ASSERT_EQ(chart->columns.size(), c.zeros.size() + 2);
    for (size_t i = 0; i < c.zeros.size(); ++i) {
      EXPECT_NEAR(chart->columns[i + 1].approx, c.zeros[i], 1e-9);
    }
  }
}

// The domain over ℝ of powers with a constant part, by hand: an exponent in parentheses
// is the number it is ((1/2) a square root, (2/3) a root as well, of a base that may not
// be negative, as the evaluator has it; (2/2) is 1); a constant base 0 has only positive
// exponents, a negative base only whole ones, which no intervals hold.
TEST(SymbolicStudy, DomainsOfPowersWithAConstantPart) {
  struct Case {
    const char* text;
    const char* conditions;
    const char* domain;  // "" when not solved
  };
  const Case cases[] = {
      {"(4-x*x)^(1/2)", "4 - x² ≥ 0", "D = [-2; 2]"},
      {"(x)^(1/2)", "x ≥ 0", "D = [0; +∞)"},
      {"(x)^(1/3)", "x ≥ 0", "D = [0; +∞)"},
      {"(x-1)^(2/3)", "x - 1 ≥ 0", "D = [1; +∞)"},
      {"(x*x)^(1/2)", "x² ≥ 0 (sempre vera)", "D = ℝ"},
      {"(-3*x*x)^(1/2)", "-3x² ≥ 0", "D = {0}"},
      {"(x)^(2/2)", "", "D = ℝ"},
      {"0^x", "x > 0", "D = (0; +∞)"},
      {"(0-2)^x", "x ∈ ℤ", ""},
      // A root that must not be 0, tested on its base (6x² - 2x = 0 at 0 and 1/3).
      {"(3*x-1)/sqrt(6*(x)^2-2*x)", "6x² - 2x ≥ 0; √(6x² - 2x) ≠ 0", "D = (-∞; 0) ∪ (1/3; +∞)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const symbolic::RealDomain d = symbolic::FindRealDomain(*symbolic::ParseFunction(c.text).tree);
    std::string conditions;
    for (const symbolic::Condition& k : d.conditions) {
      conditions += (conditions.empty() ? "" : "; ") + symbolic::ConditionText(k);
    }
    EXPECT_EQ(conditions, c.conditions);
    EXPECT_EQ(symbolic::DomainText(d), c.domain);
  }
}

// The exact layer's budget: nested whole powers beyond degree 96 are not multiplied out
// (((x+1)^40)^40 has degree 1600; ((x+1)^8)^8 has 64 and is); a formula too large to
// collect stays as simplified (f'' of 13 nested square roots grew tenfold when
// multiplied out); the rational zeros are still all found among many candidates
// (73513440 has 768 divisors): (73513440x - 1)(x - 1)(x + 1) has the zeros -1,
// 1/73513440 and 1.
TEST(SymbolicStudy, TheExactPartsKeepToTheirBudget) {
  const auto tree = [](const std::string& text) { return *symbolic::ParseFunction(text).tree; };
  for (const char* text :
       {"((x+1)^40)^40", "(((x+1)^40)^40)^40", "((1+1/x)^40)^40", "((((x+1)^8)^8)^8)^8"}) {
    EXPECT_FALSE(symbolic::AsRationalFunction(tree(text)).has_value()) << text;
  }
  const std::optional<symbolic::RationalFunction> r =
      symbolic::AsRationalFunction(tree("((x+1)^8)^8"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(symbolic::Degree(r->numerator), 64);
  std::string nested = "x";
  for (int k = 0; k < 13; ++k) nested = "sqrt(2-" + nested + ")";
  const symbolic::Expr d2 = symbolic::Derivative(symbolic::Derivative(tree(nested)));
  EXPECT_LE(symbolic::Size(symbolic::Textbook(d2)), symbolic::Size(symbolic::Simplify(d2)));
  const std::optional<symbolic::RationalFunction> p =
      symbolic::AsRationalFunction(tree("(73513440*x-1)*(x-1)*(x+1)"));
  ASSERT_TRUE(p.has_value());
  const auto zeros = symbolic::RealZeros(p->numerator);
  ASSERT_TRUE(zeros.has_value());
  std::vector<std::string> plain;
  for (const symbolic::ExactNumber& z : *zeros) plain.push_back(Plain(z.value));
  EXPECT_EQ(plain, (std::vector<std::string>{"-1", "1/73513440", "1"}));
}

TEST(SymbolicStudy, SumsOfQuotientsStayOverTheirCommonDenominator) {
  const auto tree = [](const std::string& text, int derivatives) {
    symbolic::Expr e = *symbolic::ParseFunction(text).tree;
    for (int k = 0; k < derivatives; ++k) e = symbolic::Derivative(e);
    return e;
  };
  const auto built = [&](const std::string& text, int derivatives) {
    return symbolic::AsRationalFunction(tree(text, derivatives));
  };
  const std::optional<symbolic::RationalFunction> sum = built("1/(x-1)+1/((x-1)^2)", 0);
  ASSERT_TRUE(sum.has_value());
  EXPECT_EQ(symbolic::Degree(sum->denominator), 2);
  EXPECT_EQ(symbolic::PolyAt(sum->denominator, 1.0), 0.0);
  // The second derivative of a continued fraction of eight levels over the common
  // multiple of its denominators (their product reached degree hundreds), given the
  // work; within one conversion's budget it is left as written.
  const char* fraction = "x-1/(x-(x/(x-14/(x-1363/(x-(x/(x-14/(x-136))))))))";
  symbolic::WorkBudget plenty{100'000'000};
  const std::optional<symbolic::RationalFunction> nested =
      symbolic::AsRationalFunction(tree(fraction, 2), plenty);
  ASSERT_TRUE(nested.has_value());
  EXPECT_LE(symbolic::Degree(nested->denominator), 80);
  EXPECT_GT(100'000'000 - plenty.left, symbolic::kConversionWork);
  EXPECT_FALSE(built(fraction, 2).has_value());
}

}  // namespace
}  // namespace curvatel

#include "study/report/report_writers.h"

namespace curvatel {
namespace {

// Every line of the text report within 80 columns, the sign charts included.
size_t Columns(const std::string& line) {
  size_t n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

TEST(SymbolicReport, EachFormCarriesTheSymbolicParts) {
  for (const char* text :
       {"(x*x-6*x+7)/(x-3)", "x*2.718281828^(-(x))", "ln(x)/x", "(x)^4-5*x*x+4", "sin(x)*cos(x)"}) {
    SCOPED_TRACE(text);
    const Text f(text);
    const study::Reading reading = study::ReadFunctionText(f, -10, 10);
    const std::vector<study::Study> st = {study::RunStudy(f, -10, 10, reading)};
    const std::string plain = study::WriteText(st);
    size_t start = 0;
    while (start < plain.size()) {
      const size_t end = plain.find('\n', start);
      const std::string line = plain.substr(start, end - start);
      EXPECT_LE(Columns(line), 80u) << line;
      start = end == std::string::npos ? plain.size() : end + 1;
    }
    EXPECT_NE(plain.find("f'(x) = "), std::string::npos);
    // (cos²(x) - sin²(x) has no factors whose zeros are placed here: no chart of f'.)
    const bool chart = std::string(text) != "sin(x)*cos(x)";
    EXPECT_EQ(plain.find("Schema dei segni di f'") != std::string::npos, chart);
    const std::string html = study::WriteHtml(st);
    EXPECT_NE(html.find("<math>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    const std::string markdown = study::WriteMarkdown(st);
    EXPECT_EQ(markdown.find("| f'(x) |") != std::string::npos, chart);
  }
  // The conditions as written, one always true.
  const symbolic::RealDomain d =
      symbolic::FindRealDomain(*symbolic::ParseFunction("ln(x*x+1)/(x-3)").tree);
  ASSERT_EQ(d.conditions.size(), 2u);
  std::vector<std::string> texts;
  for (const symbolic::Condition& c : d.conditions) texts.push_back(symbolic::ConditionText(c));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"x - 3 ≠ 0", "x² + 1 > 0 (sempre vera)"}));
  EXPECT_EQ(symbolic::DomainText(d), "D = ℝ \\ {3}");
}

}  // namespace
}  // namespace curvatel
