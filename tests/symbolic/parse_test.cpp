// The tree of a function text, one rule of the grammar per case: what each rule reads,
// the values worked out by hand; where the tree has no counterpart, the reason it gives;
// and texts without x, whose tree and evaluator must give the same value, since both are
// the one grammar (expr/grammar.h) read with trees and with values.
#include "symbolic/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "expr/evaluator.h"
#include "symbolic/evaluate.h"

namespace curvatel::symbolic {
namespace {

struct ValueCase {
  const char* text;
  double x;
  double value;  // by hand
};

// Each case shows one rule.
TEST(Parse, EachRuleReadsAsTheLanguageSays) {
  const ValueCase cases[] = {
      {"2+3*4", 0, 14},                      // "*" binds tighter than "+"
      {"x-1-1", 5, 3},                       // "-" from left to right
      {"8/x/2", 2, 2},                       // "/" from left to right
      {"2^3^x", 2, 64},                      // "^" from left to right: (2^3)^2
      {"-x^2", 3, -9},                       // a minus at the start negates the whole first term
      {"2*-x^3", 2, -16},                    // elsewhere it negates the factor: 2*(-2)^3
      {"2--x", 3, 5},                        // one minus before a factor: 2-(-3)
      {"+x", 4, 4},                          // a plus at the start is dropped
      {".5*x", 4, 2},                        // a point at the start gets a 0 in front
      {"(x+1", 2, 3},                        // a missing ")" is read as though it stood there
      {"  ( x ) * 2 ", 3, 6},                // blanks are passed over
      {"sqr x^2", 2, 16},                    // a function takes the factor after it: (x²)²
      {"SqRt(x)", 16, 4},                    // names in either case
      {"sqrt x", 9, 3},                      // SQRT before SQR
      {"sin cos x", 0, 0.8414709848078965},  // an application is a factor: sin(cos 0)
      {"abs(x-5)", 2, 3},
      {"arctan(x)", 1, 0.7853981633974483},
      {"ln(x)", 1, 0},
      {"fact(4.9)*x", 1, 24},  // FACT of a number: the factorial of its whole part
      // of the Real that the number is, as the evaluator takes it
      {"fact(9.999999999999999999)*x", 1, 3628800},
      {"1e2+x", 0, 100},
      {"2.5E-1*x", 4, 1},
  };
  for (const ValueCase& c : cases) {
    const Parsed p = ParseFunction(c.text);
    ASSERT_TRUE(p.tree) << c.text << ": " << p.problem;
    const std::optional<double> v = Evaluate(*p.tree, c.x);
    ASSERT_TRUE(v) << c.text;
    EXPECT_NEAR(*v, c.value, 1e-12) << c.text;
  }
}

TEST(Parse, ANumberWithNineDecimalsNearEIsE) {
  const Parsed e = ParseFunction("2.718281828");
  ASSERT_TRUE(e.tree);
  EXPECT_EQ(e.tree->op, Op::kE);
  const Parsed eight = ParseFunction("2.71828183");
  ASSERT_TRUE(eight.tree);
  EXPECT_EQ(eight.tree->op, Op::kNumber);
}

struct ProblemCase {
  const char* text;
  const char* why;
};

// Where the evaluator would go on with a value of its own, the tree stops and says why.
TEST(Parse, WhereTheTreeHasNoCounterpartItSaysWhy) {
  const ProblemCase cases[] = {
      {"2*", "il testo finisce dove manca un termine"},
      {"", "il testo finisce dove manca un termine"},
      {"2)", "il carattere \")\" non si legge"},
      {"2x", "il carattere \"x\" non si legge"},
      {"y+1", "il carattere \"y\" dove serve un termine"},
      {"2---x", "il carattere \"-\" dove serve un termine"},   // one minus per factor
      {"abs -x", "il carattere \"-\" dove serve un termine"},  // an argument takes none
      {"1.2.3", "un numero con due punti"},
      {"1 2", "un numero con uno spazio dentro"},
      {"2*.", "un punto senza cifre"},
      {"2e+", "un numero con un esponente che non si legge"},
      {"fact(x)", "fact di un argomento che non è un numero"},
  };
  for (const ProblemCase& c : cases) {
    const Parsed p = ParseFunction(c.text);
    EXPECT_FALSE(p.tree) << c.text;
    EXPECT_EQ(p.problem, c.why) << c.text;
  }
}

// A text without x: the evaluator's value and the tree's are the same reading.
TEST(Parse, TheTreeAndTheEvaluatorReadATextAlike) {
  for (const char* text : {"2+3*4", "2-3-4", "8/2/2", "2^3^2", "-2^2", "3-2^2", "3*-2^2", "2--3",
                           "-3+5", "+3", ".5*2", "SqRt 16", "sqr 3^2", "abs(2-5)", "SINCOS(0)",
                           "fact(5)/fact(3)", "(2+3", "1e2", "2.5E-1", "ln(2)*arctan(3)/cos(1)",
                           // a whole number as a Real, so the power of a negative base
                           "(-2)^2.99999999999999999999"}) {
    const Parsed p = ParseFunction(text);
    ASSERT_TRUE(p.tree) << text;
    const std::optional<double> tree = Evaluate(*p.tree, 0);
    const Evaluation evaluator = EvaluateText(Text(text));
    ASSERT_TRUE(tree) << text;
    EXPECT_FALSE(evaluator.ErrorFlag) << text;
    EXPECT_NEAR(*tree, evaluator.value, 1e-12 * (1 + std::fabs(evaluator.value))) << text;
  }
}

}  // namespace
}  // namespace curvatel::symbolic
