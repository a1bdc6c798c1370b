// Evaluation at a point: the writing of x in 17 characters, its substitution into a copy
// of the function text, and how function texts as typed are then read.
#include "expr/evaluate_at.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "expr/real.h"

namespace curvatel {
namespace {

TEST(XText, WritesElevenSignificantDigitsInSeventeenCharacters) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {2, " 2.0000000000E+00"},
      {-149.0 / 15, "-9.9333333333E+00"},
      {1.0 / 15, " 6.6666666667E-02"},
      {0, " 0.0000000000E+00"},
      {-0.0, " 0.0000000000E+00"},
      {-0.5, "-5.0000000000E-01"},
      {1e6, " 1.0000000000E+06"},
      // Rounding of the exact binary value: 9.99999999995 lies just above its decimal
      // text and carries into the next exponent; 0.999999999995 lies just below.
      {9.99999999995, " 1.0000000000E+01"},
      {9.999999999949999, " 9.9999999999E+00"},
      {0.999999999995, " 9.9999999999E-01"},
      {-9.99999999995, "-1.0000000000E+01"},
      {1.00000000005, " 1.0000000001E+00"},
      // Exact halves go away from zero.
      {12345678902.5, " 1.2345678903E+10"},
      {-12345678902.5, "-1.2345678903E+10"},
      {99999999999.5, " 1.0000000000E+11"},
      // The ends of the Real range, and what lies beyond it.
      {1.7e38, " 1.7000000000E+38"},
      {-1.7e38, "-1.7000000000E+38"},
      {2.9e-39, " 2.9000000000E-39"},
      {1e-20, " 1.0000000000E-20"},
      {1e30, " 1.0000000000E+30"},
      {2.8e-39, " 0.0000000000E+00"},
      {1e-300, " 0.0000000000E+00"},
      {std::numeric_limits<double>::denorm_min(), " 0.0000000000E+00"},
      {1e39, " 1.0000000000E+06"},
      {-1e300, " 1.0000000000E+06"},
      {std::numeric_limits<double>::infinity(), " 1.0000000000E+06"},
      {-std::numeric_limits<double>::infinity(), " 1.0000000000E+06"},
      {std::numeric_limits<double>::quiet_NaN(), " 1.0000000000E+06"},
  };
  for (const auto& c : cases) EXPECT_EQ(XText(c.x).ToString(), c.text) << c.x;
}

// glibc's printf converts the exact binary value; it differs from XText only on exact
// halves, which it rounds to even. A half is recognised in the full expansion and taken
// from the next value away from zero instead.
std::string Reference(double x) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.13E", std::fabs(x));
  const std::string start(buffer, 15);
  if (start.ends_with("500") || start.ends_with("499")) {
    std::snprintf(buffer, sizeof buffer, "%.300E", std::fabs(x));
    const std::string expansion(buffer);
    const bool half =
        expansion[12] == '5' && expansion.find_first_not_of('0', 13) == expansion.find('E');
    if (half) x = std::nextafter(x, x < 0 ? -INFINITY : INFINITY);
  }
  std::snprintf(buffer, sizeof buffer, "%.10E", std::fabs(x));
  return std::string(x < 0 ? "-" : " ") + buffer;
}

TEST(XText, AgreesWithExactConversionOnManyValues) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> exponent(-38.4, 38.2);
  std::uniform_int_distribution<int> column(1, 300);
  std::uniform_int_distribution<int> unit(1, 400);
  std::uniform_int_distribution<long long> digits(10'000'000'000LL, 99'999'999'999LL);
  std::uniform_int_distribution<int> decade(-30, 30);
  for (int i = 0; i < 200000; ++i) {
    double x = 0;
    switch (i % 4) {
      case 0:  // anywhere in the range, full precision
        x = std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
        break;
      case 1:  // what the sampling asks for
        x = static_cast<double>(column(random) - unit(random)) / unit(random);
        break;
      case 2:  // near a half of the eleventh digit, where the rounding is hardest
        x = (static_cast<double>(digits(random)) + 0.5) * std::pow(10.0, decade(random));
        break;
      default:  // near a power of ten, where the exponent changes
        x = std::nextafter(std::pow(10.0, decade(random)), random() % 2 ? 0.0 : 1e300);
        break;
    }
    if (x == 0 || std::fabs(x) > kRealMax || std::fabs(x) < kRealMinPositive) continue;
    ASSERT_EQ(XText(x).ToString(), Reference(x)) << std::hexfloat << x;
  }
}

TEST(SubstituteX, ReplacesEveryXAndKeepsTheFirst255Characters) {
  Text exp = "exp(x)";
  SubstituteX(exp, 1);
  EXPECT_EQ(exp.ToString(), "e 1.0000000000E+00p( 1.0000000000E+00)");

  Text none = "sin(2)";
  SubstituteX(none, 1);
  EXPECT_EQ(none.ToString(), "sin(2)");

  Text both = "X+x";
  SubstituteX(both, -2);
  EXPECT_EQ(both.ToString(), "-2.0000000000E+00+-2.0000000000E+00");

  std::string fifteen = "x";
  for (int i = 1; i < 15; ++i) fifteen += "*x";
  Text cut(fifteen);
  SubstituteX(cut, 1.5);
  EXPECT_EQ(cut.Length(), 255);
  // Fourteen XTexts and their signs fill 252 characters; 3 remain for the fifteenth.
  EXPECT_EQ(cut.View().substr(234), " 1.5000000000E+00* 1.");

  Text all(std::string(255, 'x'));
  SubstituteX(all, 3);
  EXPECT_EQ(all.Length(), 255);
  EXPECT_EQ(all.View().substr(238), " 3.0000000000E+00");
}

TEST(EvaluateAt, FunctionTextsAsTyped) {
  std::string fifteen = "x";
  for (int i = 1; i < 15; ++i) fifteen += "*x";
  struct Case {
    std::string text;
    double x;
    double value;
    bool errorFlag;
  } cases[] = {
      {"sin(x)", 0, 0, false},
      {"x*x-2", -149.0 / 15, 9.9333333333 * 9.9333333333 - 2, false},
      {"1/(x)", 0, 1e6, false},
      {"sqrt(x)", -1, 1e6, false},
      {"ln(x)", 0, 1e6, false},
      {"1/x", -2, -0.5, false},
      {"2^x", -2, 0.25, false},
      {"-x", -2, 2, false},
      {"x-1", -2, -3, false},
      {"x^2", -2, -4, false},  // the minus at the start negates the whole first term
      {"x^2", 3, 9, false},
      {"(x)^2", -2, 4, false},
      {"X", -0.5, -0.5, false},
      {"x + 1", 2, 3, false},
      {"2x", 3, 0, false},  // 2 3.0000000000E+00 is one number text with a blank
      {"sin x", 2, std::sin(2.0), false},
      {"sin x", -2, -2, false},  // SIN gets no argument; the minus subtracts 2
      {"x*3", 1.0 / 3, 0.99999999999, false},
      {"x*15", 1.0 / 15, 1.000000000005, false},
      {"exp(x)", 1, 0, true},
      {fifteen, 1.5, std::pow(1.5, 14), false},  // the fifteenth factor reads as 1
  };
  for (const auto& c : cases) {
    const Evaluation e = EvaluateAt(Text(c.text), c.x);
    EXPECT_NEAR(e.value, c.value, 1e-13 * std::max(1.0, std::fabs(c.value))) << c.text;
    EXPECT_EQ(e.ErrorFlag, c.errorFlag) << c.text;
  }
  EXPECT_EQ(EvaluateAt("exp(x)", 1).ErrorPosition, 1);
  // Positions count in the work text after substitution and preparation.
  EXPECT_EQ(EvaluateAt("x)", 2).ErrorPosition, 18);
  EXPECT_EQ(EvaluateAt("x)", -2).ErrorPosition, 20);
}

// Where reading stops, as a character of the text as typed: through the substitution of
// x (positive or negative, which brings the start rule of a leading "-") and through
// each start rule.
TEST(EvaluateAt, ReadingStopsAtACharacterOfTheTypedText) {
  struct Case {
    const char* text;
    double x;
    int stopsAt;
  };
  for (const Case c : {Case{"x)", 2, 2}, Case{"x)", -2, 2}, Case{"-x)", 2, 3}, Case{"+x)", -2, 3},
                       Case{".5)", 1, 3}, Case{"+-x*2)", 1, 6}, Case{"sin(x))+1", -3, 7},
                       Case{"x+1", -3, 0}, Case{"2*x)", 0.5, 4}}) {
    EXPECT_EQ(ReadingStopsAt(Text(c.text), c.x), c.stopsAt) << c.text << " at " << c.x;
  }
}

}  // namespace
}  // namespace curvatel
