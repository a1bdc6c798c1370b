// The exact layer's budget of work: the functions whose exact parts once took from a
// tenth of a second to minutes leave them out with one line, textbook functions larger
// than any exam text keep all of theirs, and each bounded step still gives what it gave.
#include <gtest/gtest.h>

#include <string>

#include "expr/text.h"
#include "symbolic/parse.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/symbolic_study.h"
#include "symbolic/work_budget.h"

namespace curvatel::symbolic {
namespace {

SymbolicStudy Study(const std::string& text) {
  return StudySymbolically(text, Text(text), -10, 10);
}

std::string Nested(const std::string& inner, const std::string& open, const std::string& close,
                   int levels) {
  std::string t = inner;
  for (int k = 0; k < levels; ++k) t = open + t + close;
  return t;
}

// Found by the study fuzzer (the texts as the study means them, parentheses closed) and
// by hand: each took 0.15 to 0.5 s in one process (over 2 s under the sanitizers).
TEST(Budget, PastItTheExactPartsAreLeftOutInOneLine) {
  const std::string cases[] = {
      "2-(8/(x-5-5/(x-332/(x-332.0^(-(27))))))",
      "1-.4/(x-5/(x/(x-5/(x-166.-166.9^(-(62))))))",
      "(4/(x-5/(x-11/(x-5/(x-11.9^.9^23)))))",
      "x-1/(x-(x/(x-14/(x-1363/(x-(x/(x-14/(x-136))))))))",
      Nested("x", "sqrt(2-", ")", 13),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const SymbolicStudy s = Study(text);
    EXPECT_FALSE(s.available);
    EXPECT_EQ(s.leftOut, LeftOut::kTooLarge);
    EXPECT_FALSE(s.first.has_value());
    EXPECT_TRUE(s.limits.empty());
  }
}

TEST(Budget, TextbookFunctionsKeepTheirExactParts) {
  const std::string texts[] = {"(x*x-4)/(x-1)",
                               "((x-1)^3*(x+2)^2)/((x-3)*(x+4)^2)",
                               "sqrt(((x)^3-x)/((x)^2-9))",
                               "(sin(x))^2*cos(x)+x/((x)^2+1)",
                               "(2*(x)^3-x+4)/sqrt((x)^2+3*x+5)",
                               Nested("x", "sqrt(2-", ")", 4),
                               "(((x-1)^3-1)^3-1)"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const SymbolicStudy s = Study(text);
    EXPECT_TRUE(s.available) << static_cast<int>(s.leftOut);
    EXPECT_TRUE(s.first.has_value());
    EXPECT_TRUE(s.second.has_value());
  }
}

// A budget once overspent stays so, and a conversion past it gives no rational
// function, however small what is left to do.
TEST(Budget, OverspentStaysOverspent) {
  WorkBudget b{10};
  EXPECT_TRUE(Spend(b, 10));
  EXPECT_FALSE(Spend(b, 1));
  EXPECT_FALSE(Spend(b, 0));
  const Expr quotient = *ParseFunction("(x*x-4)/(x-1)").tree;
  WorkBudget none{0};
  EXPECT_FALSE(AsRationalFunction(quotient, none).has_value());
  WorkBudget enough{kConversionWork};
  EXPECT_TRUE(AsRationalFunction(quotient, enough).has_value());
  EXPECT_GT(enough.left, 0);
  EXPECT_LT(enough.left, kConversionWork);
  // Textbook with nothing left keeps the tree as simplified.
  WorkBudget spent{-1};
  EXPECT_EQ(Textbook(quotient, spent), Simplify(quotient));
}

}  // namespace
}  // namespace curvatel::symbolic
