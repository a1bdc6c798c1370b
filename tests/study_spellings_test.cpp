// The spellings a student may use that the function language does not have: each is
// named in the reading's problem, and the advised text in the language's own spellings
// is one the evaluator reads to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expr/evaluate_at.h"
#include "expr/text.h"
#include "study/engine/reading.h"
#include "study/report/reading_words.h"

namespace curvatel::study {
namespace {

struct SpellingCase {
  const char* typed;  // code page 437
  ReadingSpelling spelling;
  const char* advised;
  const char* named;  // in the problem's words
};

TEST(StudySpellings, EachIsNamedAndAdvisedInTheLanguagesSpelling) {
  const SpellingCase cases[] = {
      {"sen(x)", ReadingSpelling::kSen, "sin(x)", "si scrive sin, non sen"},
      {"2*SEN (x)+1", ReadingSpelling::kSen, "2*sin (x)+1", "si scrive sin, non sen"},
      {"tg(x)+1", ReadingSpelling::kTangent, "(sin(x)/cos(x))+1", "la tangente"},
      {"tan((x)^2)", ReadingSpelling::kTangent, "(sin((x)^2)/cos((x)^2))", "la tangente"},
      {"log(x)", ReadingSpelling::kLog, "ln(x)", "si scrive ln, non log"},
      {"0,5*x", ReadingSpelling::kDecimalComma, "0.5*x", "con il punto"},
      {"e^(x)", ReadingSpelling::kNumberE, "2.718281828^(x)", "il numero e"},
      {"|x|-1", ReadingSpelling::kAbsoluteBars, "abs(x)-1", "abs(x)"},
      {"\xE3*x", ReadingSpelling::kPi, "3.14159265*x", "pi greco"},
      {"pi*x", ReadingSpelling::kPi, "3.14159265*x", "pi greco"},
  };
  for (const SpellingCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const Text typed(c.typed);
    const Reading r = ReadFunctionText(typed, -10, 10);
    EXPECT_FALSE(r.readable);
    EXPECT_EQ(r.problem, ReadingProblem::kStopsBeforeEnd);
    EXPECT_EQ(r.spellings, std::vector<ReadingSpelling>{c.spelling});
    EXPECT_EQ(r.advised, c.advised);
    const std::string problem = ProblemText(r, typed);
    EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
    EXPECT_TRUE(ReadFunctionText(Text(r.advised), -10, 10).readable) << r.advised;
  }
}

// Spellings that read as something else or not at all, with no name of their own in
// the reading: the advised text is one the evaluator reads to its end, with nothing
// more to warn of, and reads as the student meant (checked at a few x by hand).
TEST(StudySpellings, EachOtherSpellingIsAdvisedAsTheLanguageWritesIt) {
  struct Case {
    const char* typed;  // code page 437
    const char* advised;
    double x, value;  // the advised text's value at x
  };
  const Case cases[] = {
      {"x\xFD", "(x)^2", -3, 9},  // x²
      {"x\xFD-4", "(x)^2-4", -3, 5},
      {"\xFBx", "sqrt(x)", 4, 2},  // √x
      {"\xFB(x+5)", "sqrt(x+5)", 4, 3},
      {"2\xFBsin(x)", "2*sqrt(sin(x))", 1.5707963267948966, 2},
      {"arctg(x)", "arctan(x)", 1, 0.7853981633974483},
      {"atan(x)", "arctan(x)", -1, -0.7853981633974483},
      {"3sin(x)", "3*sin(x)", 1.5707963267948966, 3},
      {"x(x-1)", "x*(x-1)", -2, 6},
      {"sin(x)cos(x)", "sin(x)*cos(x)", 0.7853981633974483, 0.5},
      {"(x+1)(x-1)", "(x+1)*(x-1)", 3, 8},
      {"sin^2(x)", "sqr(sin(x))", 1.5707963267948966, 1},
      {"cos^3(x)", "(cos(x))^3", 0, 1},
      {"y=x*x", "x*x", -2, 4},
      {"f(x) = x*x", "x*x", -2, 4},
      {"Y = x^2", "(x)^2", -2, 4},
      {"x:2", "x/2", -3, -1.5},
      {"x\xF6"
       "2",
       "x/2", 3, 1.5},          // ÷
      {"3\xFAx", "3*x", 2, 6},  // ·
      {"ln|x|", "ln(abs(x))", -2.718281828459045, 1},
      {"|x|(x-1)", "abs(x)*(x-1)", -2, -6},
      {"sqrt(x", "sqrt(x)", 9, 3},  // a "√" typed in the browser, which types "sqrt("
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Reading r = ReadFunctionText(Text(c.typed), -10, 10);
    EXPECT_EQ(r.advised, c.advised);
    const Text advised(c.advised);
    const Reading again = ReadFunctionText(advised, -10, 10);
    EXPECT_TRUE(again.readable) << c.advised;
    EXPECT_TRUE(again.warnings.empty()) << c.advised;
    EXPECT_TRUE(again.advised.empty()) << c.advised;
    EXPECT_NEAR(EvaluateAt(advised, c.x).value, c.value, 1e-6) << c.advised;
  }
}

// An odd whole power of x at the start reads as meant: x^3 is -(2^3) = (-2)^3 at
// x = -2, so nothing is warned of; an even power, a decimal one or a power of a power
// keeps its warning.
TEST(StudySpellings, AnOddPowerOfXAtTheStartIsNoWarning) {
  for (const char* text : {"x^3", "x^3-3*x", "x^5-x", "X ^ 11+1"}) {
    SCOPED_TRACE(text);
    const Reading r = ReadFunctionText(Text(text), -10, 10);
    EXPECT_TRUE(r.readable);
    EXPECT_TRUE(r.warnings.empty());
  }
  for (const char* text : {"x^2", "x^4-x", "x^3.5", "x^3^2", "x^12"}) {
    SCOPED_TRACE(text);
    const Reading r = ReadFunctionText(Text(text), 0.5, 10);
    EXPECT_NE(std::find(r.warnings.begin(), r.warnings.end(), ReadingWarning::kBareXBeforePower),
              r.warnings.end());
  }
  // Checked by hand: at x = -2, x^3-3*x is -8+6 = -2, as the evaluator has it.
  EXPECT_NEAR(EvaluateAt(Text("x^3-3*x"), -2).value, -2, 1e-9);
}

TEST(StudySpellings, TheLanguagesOwnNamesAndNumbersAreNotRespelled) {
  // arctan holds "tan", exp an "e", sqrt no "pi"; a comma not between digits is no
  // decimal comma.
  for (const char* text : {"arctan(x)", "2.718281828^(x)", "sqrt(abs(x))", "x*x-4", "cos(x)"}) {
    SCOPED_TRACE(text);
    const Reading r = ReadFunctionText(Text(text), -10, 10);
    EXPECT_TRUE(r.readable);
    EXPECT_TRUE(r.spellings.empty());
  }
  const Reading several = ReadFunctionText(Text("sen(x)+log(x)"), -10, 10);
  EXPECT_EQ(several.spellings,
            (std::vector<ReadingSpelling>{ReadingSpelling::kSen, ReadingSpelling::kLog}));
  EXPECT_EQ(several.advised, "sin(x)+ln(x)");
}

}  // namespace
}  // namespace curvatel::study
