// The spellings a student may use that the function language does not have: each is
// named in the reading's problem, and the advised text in the language's own spellings
// is one the evaluator reads to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
