// The families of a periodic function's points, worked by hand: the zeros of
// sin(x) + cos(x) = √2·sin(x + π/4) on [-7; 7] are -5π/4, -π/4, 3π/4 and 7π/4, one family
// 3π/4 + kπ; its maxima -7π/4 and π/4 are π/4 + 2kπ; the zeros of sin(2x) on [-4; 4]
// are kπ/2.
#include "study/engine/periodic_families.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "study/engine/one_period.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "symbolic/evaluate.h"
#include "symbolic/format.h"

namespace curvatel::study {
namespace {

using symbolic::ConstPi;
using symbolic::Expr;
using symbolic::Mul;
using symbolic::Number;

constexpr double kPi = std::numbers::pi;

PeriodicPlace PiTimes(long n, long d) {
  return {kPi * static_cast<double>(n) / static_cast<double>(d), Mul(Number(n, d), ConstPi())};
}

std::string Plain(const std::optional<Expr>& e) {
  return e ? symbolic::Format(*e, symbolic::Notation::kPlain) : "-";
}

TEST(PeriodicFamilies, RepetitionsInTheWindowBecomeOneFamilyWithTheShortestStep) {
  const Expr twoPi = Mul(Number(2), ConstPi());
  struct Case {
    const char* what;
    std::vector<PeriodicPlace> places;
    Expr period;
    std::vector<std::pair<std::string, std::string>> families;  // first, step
  };
  const Case cases[] = {
      {"zeros of sin(x)+cos(x)",
       {PiTimes(-5, 4), PiTimes(-1, 4), PiTimes(3, 4), PiTimes(7, 4)},
       twoPi,
       {{"3*pi/4", "pi"}}},
      {"maxima of sin(x)+cos(x)", {PiTimes(-7, 4), PiTimes(1, 4)}, twoPi, {{"pi/4", "2*pi"}}},
      {"maxima and minima together keep the whole period apart",
       {PiTimes(1, 4), PiTimes(3, 4)},
       twoPi,
       {{"pi/4", "2*pi"}, {"3*pi/4", "2*pi"}}},
      {"zeros of sin(2x)",
       {PiTimes(-1, 1), PiTimes(-1, 2), PiTimes(0, 1), PiTimes(1, 2), PiTimes(1, 1)},
       ConstPi(),
       {{"0", "pi/2"}}},
  };
  for (const Case& c : cases) {
    const double period = *symbolic::ValueOf(c.period);
    const std::vector<Family> got = FamiliesOf(c.places, period, c.period, 1e-7);
    ASSERT_EQ(got.size(), c.families.size()) << c.what;
    size_t seen = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(Plain(got[i].firstExact), c.families[i].first) << c.what;
      EXPECT_EQ(Plain(got[i].stepExact), c.families[i].second) << c.what;
      EXPECT_NEAR(got[i].first, *symbolic::ValueOf(*got[i].firstExact), 1e-12) << c.what;
      EXPECT_GE(got[i].first, 0) << c.what;
      EXPECT_LT(got[i].first, got[i].step) << c.what;
      seen += got[i].seen;
    }
    EXPECT_EQ(seen, c.places.size()) << c.what;
  }
}

// A place known only as a number makes its family a number too, and a place a rounding
// below a whole period is 0 of the next one, not T.
TEST(PeriodicFamilies, NumbersStayNumbers) {
  const std::vector<PeriodicPlace> places{{1.1071487177940904, std::nullopt},
                                          {1.1071487177940904 + kPi, std::nullopt},
                                          {2 * kPi - 1e-12, std::nullopt}};
  const std::vector<Family> got = FamiliesOf(places, kPi, ConstPi(), 1e-7);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].first, 0, 1e-9);
  EXPECT_NEAR(got[1].first, 1.1071487177940904, 1e-12);
  EXPECT_FALSE(got[1].firstExact);
  EXPECT_FALSE(got[1].stepExact);
  EXPECT_NEAR(got[1].step, kPi, 1e-12);
  EXPECT_EQ(got[1].seen, 2u);
}

// sin(x) + cos(x) on [-7; 7], by hand: f > 0 in [0; 3π/4) ∪ (7π/4; 2π) on one period, the
// window's pieces cut at its zeros -5π/4, -π/4, 3π/4, 7π/4; sin(x) on [-10; 10] is
// positive in (0; π), 0 being a zero; a break known only as a number leaves its end a
// number.
TEST(PeriodicFamilies, OnePeriodOfTheWindowsIntervals) {
  const Expr twoPi = Mul(Number(2), ConstPi());
  const double z[] = {-5 * kPi / 4, -kPi / 4, 3 * kPi / 4, 7 * kPi / 4};
  const std::vector<PeriodRange> positive = OnePeriod(
      {{-7, z[0]}, {z[1], z[2]}, {z[3], 7}},
      {PiTimes(-5, 4), PiTimes(-1, 4), PiTimes(3, 4), PiTimes(7, 4)}, 2 * kPi, twoPi, 1e-7);
  ASSERT_EQ(positive.size(), 2u);
  EXPECT_TRUE(positive[0].fromIncluded);
  EXPECT_EQ(Plain(positive[0].fromExact), "0");
  EXPECT_EQ(Plain(positive[0].toExact), "3*pi/4");
  EXPECT_FALSE(positive[0].toIncluded);
  EXPECT_EQ(Plain(positive[1].fromExact), "7*pi/4");
  EXPECT_EQ(Plain(positive[1].toExact), "2*pi");
  EXPECT_FALSE(positive[1].toIncluded);

  const std::vector<PeriodRange> sine =
      OnePeriod({{-10, -3 * kPi}, {-2 * kPi, -kPi}, {0, kPi}, {2 * kPi, 3 * kPi}},
                {PiTimes(-3, 1), PiTimes(-2, 1), PiTimes(-1, 1), PiTimes(0, 1), PiTimes(1, 1),
                 PiTimes(2, 1), PiTimes(3, 1)},
                2 * kPi, twoPi, 1e-7);
  ASSERT_EQ(sine.size(), 1u);
  EXPECT_FALSE(sine[0].fromIncluded);
  EXPECT_EQ(Plain(sine[0].fromExact), "0");
  EXPECT_EQ(Plain(sine[0].toExact), "pi");

  const std::vector<PeriodRange> numeric =
      OnePeriod({{1.2, 4.3}}, {{1.2, std::nullopt}, {4.3, std::nullopt}}, 2 * kPi, twoPi, 1e-7);
  ASSERT_EQ(numeric.size(), 1u);
  EXPECT_FALSE(numeric[0].fromExact);
  EXPECT_NEAR(numeric[0].from, 1.2, 1e-12);
  EXPECT_NEAR(numeric[0].to, 4.3, 1e-12);
}

Study StudyOf(const std::string& text, double from, double to) {
  const Text f(text);
  return RunStudy(f, from, to, ReadFunctionText(f, from, to));
}

std::string Families(const std::vector<Family>& list) {
  std::string out;
  for (const Family& f : list) {
    out += (out.empty() ? "" : " | ") + Plain(f.firstExact) + " + k*" + Plain(f.stepExact) +
           " y=" + Plain(f.yExact);
  }
  return out;
}

std::string Ranges(const std::vector<PeriodRange>& list) {
  std::string out;
  for (const PeriodRange& r : list) {
    out += (out.empty() ? "" : " u ") + std::string(r.fromIncluded ? "[" : "(") +
           Plain(r.fromExact) + "; " + Plain(r.toExact) + (r.toIncluded ? "]" : ")");
  }
  return out;
}

// sin(x) + cos(x) = √2·sin(x + π/4), by hand on [0; 2π): zeros 3π/4 + kπ; M at π/4 + 2kπ,
// y = √2; m at 5π/4 + 2kπ, y = -√2; f'' = -f, so the flessi are the zeros and f is
// concave up where it is negative. Not periodic, or a window shorter than a period:
// no study on one period.
TEST(PeriodicFamilies, OnePeriodOfAWholeStudy) {
  const Study s = StudyOf("sin(x)+cos(x)", -7, 7);
  ASSERT_TRUE(s.onePeriod);
  const OnePeriodStudy& p = *s.onePeriod;
  EXPECT_EQ(Plain(p.periodExact), "2*pi");
  EXPECT_EQ(Families(p.zeros), "3*pi/4 + k*pi y=0");
  EXPECT_EQ(Families(p.maxima), "pi/4 + k*2*pi y=sqrt(2)");
  EXPECT_EQ(Families(p.minima), "5*pi/4 + k*2*pi y=-sqrt(2)");
  EXPECT_EQ(Families(p.inflections), "3*pi/4 + k*pi y=0");
  EXPECT_EQ(Ranges(p.positive), "[0; 3*pi/4) u (7*pi/4; 2*pi)");
  EXPECT_EQ(Ranges(p.negative), "(3*pi/4; 7*pi/4)");
  EXPECT_EQ(Ranges(p.increasing), "[0; pi/4) u (5*pi/4; 2*pi)");
  EXPECT_EQ(Ranges(p.decreasing), "(pi/4; 5*pi/4)");
  EXPECT_EQ(Ranges(p.concaveUp), "(3*pi/4; 7*pi/4)");
  EXPECT_EQ(Ranges(p.concaveDown), "[0; 3*pi/4) u (7*pi/4; 2*pi)");

  EXPECT_FALSE(StudyOf("1/(1+abs(x))", -10, 10).onePeriod);
  EXPECT_FALSE(StudyOf("sin(x)", 0, 1).onePeriod);
}

}  // namespace
}  // namespace curvatel::study
