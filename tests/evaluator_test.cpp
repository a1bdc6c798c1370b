// The expression language: grammar, numbers, functions, the guarded domain errors, the
// limits the program sets, and where reading stops (ErrorFlag, ErrorPosition).
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <string_view>

#include "expr/evaluate_at.h"
#include "expr/real.h"

namespace curvatel {
namespace {

struct Case {
  const char* text;
  double value;
  bool errorFlag;
  int errorPosition;
};

// Values agree to 12 digits, well within the precision of a Real.
void ExpectCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const Evaluation e = EvaluateText(c->text);
    EXPECT_NEAR(e.value, c->value, 1e-12 * std::max(1.0, std::fabs(c->value))) << c->text;
    EXPECT_EQ(e.ErrorFlag, c->errorFlag) << c->text;
    EXPECT_EQ(e.ErrorPosition, c->errorPosition) << c->text;
  }
}

Evaluation Evaluate(std::string_view text) {
  return EvaluateText(Text(text));
}

template <size_t N>
void ExpectCases(const Case (&cases)[N]) {
  ExpectCases(cases, cases + N);
}

TEST(EvaluateText, GrammarNumbersAndFunctions) {
  const Case cases[] = {
      {"2+3*4", 14, false, 6},
      {"2 + 3 * 4", 14, false, 10},
      {"(2+3)*4", 20, false, 8},
      {"2-3-4", -5, false, 6},
      {"8/2/2", 2, false, 6},
      {"2^3^2", 64, false, 6},
      {"-2^2", -4, false, 7},  // prepared as -1*2^2
      {"3-2^2", -1, false, 6},
      {"-3+5", 2, false, 7},
      {"+3", 3, false, 2},
      {".5*2", 1, false, 6},
      {"SqRt 16", 4, false, 8},
      {"sqr 3^2", 81, false, 8},
      {"abs(2-5)", 3, false, 9},
      {"arctan(1)", std::numbers::pi / 4, false, 10},
      {"exp(1)", std::numbers::e, false, 7},
      {"ln(1)", 0, false, 6},
      {"cos(0)", 1, false, 7},
      {"fact(4.9)", 24, false, 10},
      {"fact(5)/fact(3)", 20, false, 16},
      {"1e2", 100, false, 4},
      {"2.5E-1", 0.25, false, 7},
      {"(2+3", 5, false, 5},
      // A factor carries one minus; only the minus at the very start negates a term.
      {"2--3", 5, false, 5},
      {"2*-3", -6, false, 5},
      {"SQR 3", 9, false, 6},
      {"SINCOS(0)", std::sin(1.0), false, 10},
      {"fact(0)", 1, false, 8},
      {"fact(-2)", 1, false, 9},
      {"2*.5", 1, false, 5},
      {"5.+1", 6, false, 5},
      {"+-3", -3, false, 5},   // the plus goes, then the minus gets its 1*
      {"  -3", -3, false, 5},  // a leading blank keeps every start rule away
      {"((1))", 1, false, 6},
  };
  ExpectCases(cases);
}

TEST(EvaluateText, GuardedDomainErrorsGiveErrorValueAndGoOn) {
  const Case cases[] = {
      {"sqrt(-4)", 1e6, false, 9},       {"ln(-1)+1", 1000001, false, 9},
      {"ln(0)", 1e6, false, 6},          {"1/0", 1e6, false, 4},
      {"1/0*5", 5e6, false, 6},  // the divisor replaces the whole running term
      {"1/0+1", 1000001, false, 6},      {"3*2/0", 1e6, false, 6},
      {"4/(2-2)+1", 1000001, false, 10},
  };
  ExpectCases(cases);
}

// A number text keeps the blanks inside its run; a text that is not a number, or whose
// magnitude lies outside the range of Real, gives 0 without report.
TEST(EvaluateText, NumberTextsThatDoNotConvertGiveZero) {
  const Case cases[] = {
      {"1 2", 0, false, 4},
      {"1.2.3", 0, false, 6},
      {"1 E2", 0, false, 5},
      {"1E+", 0, false, 4},
      {"1E2.5", 0, false, 6},
      {"2E39", 0, false, 5},
      {"1E-40", 0, false, 6},
      {"1E39+1", 1, false, 7},
      {"1.7E38", 1.7e38, false, 7},
      {"2.9E-39*1E39", 0, false, 13},  // 1E39 does not convert
      {"1 +2", 3, false, 5},           // blanks after the run are not part of it
      // The character after "E" belongs to the number whatever it is; at the very end
      // that takes the position one further.
      {"1E", 0, false, 4},
      {"(1E)", 0, false, 5},
  };
  ExpectCases(cases);
}

TEST(EvaluateText, ACharacterNoLevelTakesEndsTheEvaluation) {
  const Case cases[] = {
      {"2)", 2, true, 2},
      {"2,5", 2, true, 2},
      {"-3)", -3, true, 5},  // counted in -1*3)
      {"(2)3", 2, true, 4},
      {"(2,5)+1", 2, true, 3},
      {"2*)1", 0, true, 3},
      {"(2*)1", 0, true, 5},
      {"Y+1", 0, true, 1},
      {"SINH(1)", 0, true, 4},  // SIN of H, a factor without value
      {"S IN(1)", 0, true, 1},  // a blank breaks a name
      {"EXPO", std::exp(0.0), true, 4},
      {"2\r", 2, true, 2},  // a carriage return in the text is a character like others
      {"2\x95", 2, true, 2},
  };
  ExpectCases(cases);
}

// A factor without value is 0, and the levels above go on from the character
// that stopped it.
TEST(EvaluateText, AFactorWithoutValueIsZero) {
  const Case cases[] = {
      {"2*+3", 3, false, 5},   {"2+", 2, false, 3},     {"", 0, false, 1}, {"   ", 0, false, 4},
      {"SIN", 0, false, 4},    {"ABS-3", -3, false, 6},  // a function argument takes no minus
      {"2---3", -1, false, 6},                           // 2 - (-nothing) - 3
      {"5*Q", 0, true, 3},     {"-", 0, false, 4},       // -1*
  };
  ExpectCases(cases);
}

// p > 0 gives exp(e ln p); p = 0 gives 0 for e > 0; p < 0 gives the real power
// for a whole e; everything else gives ErrorValue.
TEST(EvaluateText, PowersOfBasesNotAboveZero) {
  const Case cases[] = {
      {"2^0.5", std::sqrt(2.0), false, 6},
      {"(-2)^2", 4, false, 7},
      {"(-2)^3", -8, false, 7},
      {"(-8)^(-1)", -0.125, false, 10},
      {"(-2)^0", 1, false, 7},
      {"3*-2^2", 12, false, 7},  // inside the text the minus belongs to the base
      {"(-2)^0.5", 1e6, false, 9},
      {"0^2", 0, false, 4},
      {"0^0", 1e6, false, 4},
      {"0^-1", 1e6, false, 5},
      {"(-2)^1E30", 1e6, false, 10},  // whole and even, but far beyond the range
      {"(-1)^1E30", 1, false, 10},
      {"(-1)^(1E15+1)", -1, false, 14},
  };
  ExpectCases(cases);
}

// A result beyond the range of Real becomes ErrorValue where it arises; a
// non-zero result below the smallest Real magnitude becomes 0.
TEST(EvaluateText, ResultsBeyondTheRangeOfRealGiveErrorValue) {
  const Case cases[] = {
      {"1E38*10", 1e6, false, 8},
      {"1E38+1E38", 1e6, false, 10},
      {"-1E38-1E38", 1e6, false, 13},
      {"1/1E-38", 1e38, false, 8},
      {"1E38/0.1", 1e6, false, 9},
      {"1E20^2", 1e6, false, 7},
      {"exp(100)", 1e6, false, 9},
      {"exp(100)+1", 1000001, false, 11},
      {"sqr(1E20)", 1e6, false, 10},
      {"1E-20*1E-20", 0, false, 12},
      {"ln(1E-20*1E-20)", 1e6, false, 16},
      {"exp(-100)", 0, false, 10},
      {"fact(33)", 8.68331761881188649551819440128e36, false, 9},
      {"fact(33.9)", 8.68331761881188649551819440128e36, false, 11},
      {"fact(34)", 1e6, false, 9},
      {"fact(1E30)", 1e6, false, 11},
      {"fact(-1E30)", 1, false, 12},
  };
  ExpectCases(cases);
}

TEST(EvaluateText, GivesNoNegativeZero) {
  for (const char* text : {"(-0)", "-0", "0*-1", "-(0)"}) {
    const Evaluation e = EvaluateText(text);
    EXPECT_EQ(e.value, 0) << text;
    EXPECT_FALSE(std::signbit(e.value)) << text;
  }
}

// The recursion goes as deep as the text allows: 255 characters of it.
TEST(EvaluateText, TheDeepestTextsOf255CharactersEvaluate) {
  const std::string balanced = std::string(127, '(') + "1" + std::string(127, ')');
  const Evaluation b = Evaluate(balanced);
  EXPECT_EQ(b.value, 1);
  EXPECT_FALSE(b.ErrorFlag);
  EXPECT_EQ(b.ErrorPosition, 256);

  const Evaluation open = Evaluate(std::string(254, '(') + "2");
  EXPECT_EQ(open.value, 2);
  EXPECT_FALSE(open.ErrorFlag);

  std::string minus;
  for (int i = 0; i < 126; ++i) minus += "-(";
  const Evaluation m = Evaluate(minus + "1");  // 255 characters once -1* is made
  EXPECT_EQ(m.value, 1);                       // 126 minuses
  EXPECT_EQ(m.ErrorPosition, 256);

  std::string roots;
  while (roots.size() + 3 <= 254) roots += "ABS";
  EXPECT_EQ(Evaluate(roots + "5").value, 5);

  const Evaluation onlyOpen = Evaluate(std::string(255, '('));
  EXPECT_EQ(onlyOpen.value, 0);
  EXPECT_FALSE(onlyOpen.ErrorFlag);
  EXPECT_EQ(onlyOpen.ErrorPosition, 256);
}

// The start rules keep the first 255 characters of what they make.
TEST(EvaluateText, StartRulesKeepTheFirst255Characters) {
  // 255 characters: -1*... would be 257; the last two digits drop.
  const std::string text = "-" + std::string(252, '0') + "12";
  const Evaluation e = Evaluate(text);
  EXPECT_EQ(e.value, 0);  // -1*000...0
  EXPECT_EQ(e.ErrorPosition, 256);

  const Evaluation point = Evaluate("." + std::string(253, '0') + "5");
  EXPECT_EQ(point.value, 0);  // 0.000...0 without its last digit
  EXPECT_EQ(point.ErrorPosition, 256);
}

// Blanks at the end change nothing but the position where reading ends; they also send
// a number at the very end down the general way of reading numbers rather than the quick
// one, so both ways must agree on every text.
TEST(EvaluateText, TrailingBlanksChangeOnlyTheEndPosition) {
  std::mt19937 random(11);
  const std::string alphabet = "0123456789..EE+-* ()^/";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 14);
  for (int i = 0; i < 30000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
    const Evaluation plain = Evaluate(text);
    const Evaluation blank = Evaluate(text + " ");
    ASSERT_EQ(plain.value, blank.value) << text;
    ASSERT_EQ(plain.ErrorFlag, blank.ErrorFlag) << text;
    ASSERT_EQ(plain.ErrorPosition + (plain.ErrorFlag ? 0 : 1), blank.ErrorPosition) << text;
  }
}

// Why a value may not be a number of the function: the study must tell ErrorValue from a
// true 1000000, and a value beyond the range of Real (growing without bound) from a gap.
// The value itself is the same as without the question.
TEST(EvaluateText, SaysWhyAValueIsErrorValue) {
  struct Cause {
    const char* text;
    double value;
    bool domain;
    bool beyond;
  } cases[] = {
      {"1000000", 1e6, false, false},    {"sqrt(-4)", 1e6, true, false},
      {"ln(0)+1", 1000001, true, false}, {"4/(2-2)", 1e6, true, false},
      {"0^(-1)", 1e6, true, false},      {"(-8)^0.5", 1e6, true, false},
      {"1e30*1e30", 1e6, false, true},   {"fact(40)", 1e6, false, true},
      {"2.7^1000", 1e6, false, true},    {"(-2)^3", -8, false, false},
  };
  for (const Cause& c : cases) {
    const Evaluation e = Evaluate(c.text);
    EXPECT_NEAR(e.value, c.value, 1e-9 * std::fabs(c.value)) << c.text;
    EXPECT_EQ(e.DomainError, c.domain) << c.text;
    EXPECT_EQ(e.BeyondRange, c.beyond) << c.text;
  }
}

// The trace notes each guarded operation with its operand, in the order met, so that a
// caller can follow a divisor to 0; without a trace nothing changes.
TEST(EvaluateAt, TracesTheGuardedOperationsWithTheirOperands) {
  GuardTrace trace;
  const Evaluation e = EvaluateAt(Text("sqrt(x+1)/(x-2)+ln(x)+(x)^(-1)"), 3, trace);
  EXPECT_NEAR(e.value, 2 + std::log(3.0) + 1.0 / 3, 1e-12);
  ASSERT_EQ(trace.count, 4);
  EXPECT_EQ(trace.sites[0].kind, GuardKind::kSqrtArgument);
  EXPECT_NEAR(trace.sites[0].operand, 4, 1e-12);
  EXPECT_EQ(trace.sites[1].kind, GuardKind::kDivisor);
  EXPECT_NEAR(trace.sites[1].operand, 1, 1e-12);
  EXPECT_EQ(trace.sites[2].kind, GuardKind::kLnArgument);
  EXPECT_EQ(trace.sites[3].kind, GuardKind::kPowerBase);
  EXPECT_NEAR(trace.sites[3].operand, 3, 1e-12);
  EXPECT_EQ(trace.sites[3].exponent, -1);
  EXPECT_EQ(EvaluateAt(Text("sqrt(x+1)/(x-2)+ln(x)+(x)^(-1)"), 3).value, e.value);
}

}  // namespace
}  // namespace curvatel
