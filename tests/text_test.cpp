// The Text type and the shared number texts.
#include "expr/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "expr/number_text.h"

namespace curvatel {
namespace {

// Checks a text type that holds at most 255 characters and the two conversions between numbers and
// text. The conversion tests run tables of cases through one loop and print the input on failure,
// so the row at fault can be found. The parser is first held to fixed answers, then to which side
// of its range a number misses, and last to strtod on 40000 generated texts. The tests share no
// state, so their order does not matter.
TEST(Text, JoinsAndInsertionsKeepTheFirst255Characters) {
  Text t(std::string(250, 'a'));
  t.Append("bcdefgh");
  EXPECT_EQ(t.Length(), 255);
  // 250 + 7 would be 257 characters, so the last two, "gh", are cut.
  EXPECT_EQ(t.View().substr(250), "bcdef");
  t.Insert(0, "XY");
  EXPECT_EQ(t.Length(), 255);
  EXPECT_EQ(t.View().substr(0, 3), "XYa");
  // The insertion pushes the end out: "ef" is lost and the old characters 250 to 252 now stand at
  // 252 to 254.
  EXPECT_EQ(t.View().substr(252), "bcd");
  t.Delete(0, 2);
  EXPECT_EQ(t.Length(), 253);
  EXPECT_EQ(Text(std::string(300, 'z')).Length(), 255);
}

// 0.125 and 2.5 are exact in binary, so they are true halves, which printf would usually round to
// even (0.12 and 2). 1.005 is stored slightly below its decimal form and so gives 1.00. The width
// only pads: 1000000 overruns a width of 2 uncut. Negative zero loses its sign, while -0.001 keeps
// it.
TEST(FormatFixed, RoundsTheExactValueHalvesAwayFromZero) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {-10, 6, 2, "-10.00"},
      {7, 6, 2, "  7.00"},
      {0.125, 1, 2, "0.13"},
      {-0.125, 1, 2, "-0.13"},
      {2.5, 1, 0, "3"},
      {-2.5, 1, 0, "-3"},
      {0.375, 1, 2, "0.38"},
      {1.005, 1, 2, "1.00"},
      {-0.0, 1, 2, "0.00"},
      {-0.001, 1, 2, "-0.00"},
      {1000000, 2, 2, "1000000.00"},
      {-149.0 / 15, 2, 2, "-9.93"},
      {123456.0, 6, 2, "123456.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
  }
}

TEST(ParseDecimal, AcceptsTheDecimalFormAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool valid, outOfRange;
    double value;
  } cases[] = {
      {"2", true, false, 2},         {"5.", true, false, 5},   {".5", true, false, 0.5},
      {"-2.75", true, false, -2.75}, {"+3", true, false, 3},   {"1e2", true, false, 100},
      {"2.5E-1", true, false, 0.25}, {"1 2", false, false, 0}, {"1.2.3", false, false, 0},
      {"1e", false, false, 0},       {".", false, false, 0},   {"", false, false, 0},
      {"abc", false, false, 0},      {"2e39", true, true, 0},  {"1e-40", true, true, 0},
      {"0e-99", true, false, 0},     {"inf", false, false, 0}, {"0x10", false, false, 0},
  };
  for (const auto& c : cases) {
    DecimalParse p = ParseDecimal(c.text);
    EXPECT_EQ(p.valid, c.valid) << c.text;
    EXPECT_EQ(p.outOfRange, c.outOfRange) << c.text;
    // Exact comparison works because every expected value is a binary fraction. A refused or
    // out-of-range text must give 0.
    EXPECT_EQ(p.value, c.value) << c.text;
  }
}

// Which side of the range a number falls off, also beyond the range of a double, where
// the library's reading gives no value: above is an input error at the prompts, below
// reads as 0.
TEST(ParseDecimal, TellsWhichSideOfTheRangeANumberFallsOff) {
  // Sixty zeros pull the written exponent away from the true size: 1, the zeros and e280 make
  // 1e340, and 0., the zeros and 1e-300 make 1e-361.
  const std::string zeros(60, '0');
  struct Case {
    std::string text;
    bool tooLarge;
  } cases[] = {
      {"2e39", true},
      {"-1.8E38", true},
      {"1e400", true},
      {"0.001e309", true},
      {"123456789012345678901234e300", true},
      {"1" + zeros + "e280", true},
      {"1e-40", false},
      {"-2.5e-39", false},
      {"1e-400", false},
      {"0." + zeros + "1e-300", false},
      {"1000e-330", false},
      {"12345678901234567890123e-350", false},
  };
  for (const auto& c : cases) {
    const DecimalParse p = ParseDecimal(c.text);
    EXPECT_TRUE(p.valid && p.outOfRange) << c.text;
    EXPECT_EQ(p.tooLarge, c.tooLarge) << c.text;
    EXPECT_EQ(p.value, 0) << c.text;
  }
}

// The reading must round as correctly as the C library does, whatever the form.
TEST(ParseDecimal, ReadsLikeTheLibraryOnManyTexts) {
  // The fixed seed repeats the same texts on every run with the same library.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-38.0, 38.0);
  std::uniform_int_distribution<int> length(1, 25);
  std::uniform_int_distribution<int> digit(0, 9);
  const char* formats[] = {"%.10E", "%.17g", "%.3f", "%.20e"};
  char buffer[128];
  for (int i = 0; i < 40000; ++i) {
    std::string text;
    if (i % 5 == 4) {  // long runs of digits with a point somewhere
      const int n = length(random);
      for (int k = 0; k < n; ++k) text += static_cast<char>('0' + digit(random));
      // The length is at least 1, so the remainder is defined. The point lands before some digit,
      // possibly the first, but never after the last.
      text.insert(static_cast<size_t>(digit(random)) % text.size(), ".");
    } else {
      const double v = std::pow(10.0, exponent(random));
      std::snprintf(buffer, sizeof buffer, formats[i % 4], v);
      text = buffer;
    }
    const DecimalParse p = ParseDecimal(text);
    ASSERT_TRUE(p.valid) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    // The parser's range is narrower than a double's, so a text it puts out of range has no value
    // to compare.
    if (!p.outOfRange) {
      ASSERT_EQ(p.value, expected) << text;
    }
  }
}

}  // namespace
}  // namespace curvatel
