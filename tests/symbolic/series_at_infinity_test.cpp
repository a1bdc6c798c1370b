// The expansions themselves, term by term, against sympy's series at ∞ (t = |x|): a root
// by the binomial series, a logarithm, an exponential of a vanishing part, a difference
// whose leading terms cancel; and the rest bound, which must lie below every term kept.
#include "symbolic/series_at_infinity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbolic/parse.h"

namespace curvatel::symbolic {
namespace {

struct Expected {
  Rational coefficient;
  Rational power;
  Rational logPower;
};

struct ExpansionCase {
  const char* text;
  int side;
  std::vector<Expected> terms;  // the first terms, from the leading one down
};

TEST(ExpandAtInfinity, TermsAsSympyGivesThem) {
  const ExpansionCase cases[] = {
      // √(t² + 6t) = t + 3 - 9/(2t) + 27/(2t²) - 405/(8t³) + …
      {"sqrt(x^2+6*x)",
       1,
       {{1, 1, 0},
        {3, 0, 0},
        {Rational(-9, 2), -1, 0},
        {Rational(27, 2), -2, 0},
        {Rational(-405, 8), -3, 0}}},
      // at -∞: √(t² - 6t) = t - 3 - 9/(2t) - 27/(2t²) - 405/(8t³) + …
      {"sqrt(x^2+6*x)",
       -1,
       {{1, 1, 0},
        {-3, 0, 0},
        {Rational(-9, 2), -1, 0},
        {Rational(-27, 2), -2, 0},
        {Rational(-405, 8), -3, 0}}},
      // e^(1/t)·(t + 2) = t + 3 + 5/(2t) + 7/(6t²) + 3/(8t³) + …
      {"exp(1/x)*(x+2)",
       1,
       {{1, 1, 0},
        {3, 0, 0},
        {Rational(5, 2), -1, 0},
        {Rational(7, 6), -2, 0},
        {Rational(3, 8), -3, 0}}},
      // ln(t² + 1) = 2·ln t + 1/t² - 1/(2t⁴) + …
      {"ln(x^2+1)", 1, {{2, 0, 1}, {1, -2, 0}, {Rational(-1, 2), -4, 0}}},
      // √(t² + 1) - t = 1/(2t) - 1/(8t³) + 1/(16t⁵) + …
      {"sqrt(x^2+1)-x",
       1,
       {{Rational(1, 2), -1, 0}, {Rational(-1, 8), -3, 0}, {Rational(1, 16), -5, 0}}},
  };
  for (const ExpansionCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.side > 0 ? " at +∞" : " at -∞"));
    const Parsed p = ParseFunction(c.text);
    ASSERT_TRUE(p.tree);
    const std::optional<SeriesExpansion> e = ExpandAtInfinity(*p.tree, c.side, 6);
    ASSERT_TRUE(e);
    const Series& s = e->series;
    EXPECT_FALSE(s.vanishesFast);
    EXPECT_TRUE(IsZeroConstant(s.scale));
    ASSERT_GE(s.terms.size(), c.terms.size());
    for (size_t i = 0; i < c.terms.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(IsZeroConstant(Sub(s.terms[i].coefficient, Number(c.terms[i].coefficient))));
      EXPECT_EQ(s.terms[i].power, c.terms[i].power);
      EXPECT_EQ(s.terms[i].logPower, c.terms[i].logPower);
    }
    // Every term kept lies above the rest.
    ASSERT_TRUE(s.rest);
    EXPECT_LT(*s.rest, s.terms.back().power);
  }
}

// e^(-x) beside powers: (x² + 1)·e^(-x) is e^(-t)·(t² + 1), the scale kept; e^(-x²) is
// smaller than every scale.
TEST(ExpandAtInfinity, ExponentialScales) {
  const Parsed a = ParseFunction("(x^2+1)*exp(-x)");
  ASSERT_TRUE(a.tree);
  const std::optional<SeriesExpansion> e = ExpandAtInfinity(*a.tree, 1, 6);
  ASSERT_TRUE(e);
  EXPECT_TRUE(IsZeroConstant(Sub(e->series.scale, Number(-1))));
  ASSERT_EQ(e->series.terms.size(), 2u);
  EXPECT_EQ(e->series.terms[0].power, 2);
  EXPECT_EQ(e->series.terms[1].power, 0);
  EXPECT_FALSE(e->series.rest);  // exact
  const Parsed b = ParseFunction("x*exp(-(x^2))");
  ASSERT_TRUE(b.tree);
  const std::optional<SeriesExpansion> g = ExpandAtInfinity(*b.tree, -1, 6);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->series.vanishesFast);
}

// √(x² + 1) = x + 1/(2x) - 1/(8x³) + 1/(16x⁵) - 5/(128x⁷) + …: with the first four
// terms taken away, six powers below the leading one do not reach the fifth, and the
// expansion says so; twelve do.
TEST(ExpandAtInfinity, ADeeperExpansionAfterCancellation) {
  const Parsed p = ParseFunction("(sqrt(x^2+1)-x-1/(2*x)+1/(8*x^3)-1/(16*x^5))*x^7");
  ASSERT_TRUE(p.tree);
  const std::optional<SeriesExpansion> shallow = ExpandAtInfinity(*p.tree, 1, 6);
  ASSERT_TRUE(shallow);
  EXPECT_TRUE(shallow->series.terms.empty());
  ASSERT_TRUE(shallow->series.rest);
  EXPECT_GE(*shallow->series.rest, 0);  // nothing known about the limit
  const std::optional<SeriesExpansion> deep = ExpandAtInfinity(*p.tree, 1, 12);
  ASSERT_TRUE(deep);
  ASSERT_FALSE(deep->series.terms.empty());
  EXPECT_TRUE(IsZeroConstant(Sub(deep->series.terms[0].coefficient, Number(-5, 128))));
  EXPECT_EQ(deep->series.terms[0].power, 0);
  // e^u needs the finite part of u: without an expansion, a deeper one is asked for.
  const Parsed e = ParseFunction("exp((sqrt(x^2+1)-x-1/(2*x)+1/(8*x^3)-1/(16*x^5))*x^7)");
  ASSERT_TRUE(e.tree);
  bool tooShallow = false;
  EXPECT_FALSE(ExpandAtInfinity(*e.tree, 1, 6, &tooShallow));
  EXPECT_TRUE(tooShallow);
  EXPECT_TRUE(ExpandAtInfinity(*e.tree, 1, 12));
}

}  // namespace
}  // namespace curvatel::symbolic
