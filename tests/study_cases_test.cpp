// The study's mathematics on the cases where a numeric study goes wrong most easily,
// each function with its answer worked out by hand here: limits of oscillating and of
// slowly moving functions, values beyond the range met inside the text, points without
// derivative and the kinds of inflection, discontinuities, intervals cut at corners,
// zeros at the ends of the range, and the precision of a point at a triple zero of f'';
// zeros that are values flushed to 0 and signs that are rounding noise, decided at 50
// digits; limits that only the rules decide.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "study/engine/probe.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

Study StudyOf(const std::string& text, double from = -10, double to = 10) {
  const Text f(text);
  const Reading reading = ReadFunctionText(f, from, to);
  EXPECT_TRUE(reading.readable) << text;
  return RunStudy(f, from, to, reading);
}

const Limit* LimitAt(const Study& s, bool atInfinity, int side, double x = 0) {
  for (const Limit& l : s.limits) {
    if (l.atInfinity == atInfinity && l.side == side && (atInfinity || std::fabs(l.x - x) < 1e-9))
      return &l;
  }
  return nullptr;
}

// Limits at ±∞. sin(x)+2 and sin(x)+cos(x) oscillate between their bounds (1 and 3;
// -√2 and √2), with period 2π: no limit, no asymptote. 3/(2+10^(-x)) far left has a
// divisor beyond the range and tends to 0. 2/ln(x²+1) = 1/ln|x| tends to 0 too slowly for
// the values to show it, but the rules decide it (the reciprocal of a function that
// grows without bound), and their limit is the limit. x·sin x swings ever wider; x + sin x grows
// all the same. x - 1/(1/(x - 1/11)) is 1/11 wherever defined, but far out its doubles differ from
// it by rounding noise that grows with x: neither an oscillation nor growth.
TEST(StudyCases, LimitsAtInfinity) {
  constexpr double kRoot2 = std::numbers::sqrt2;
  struct Case {
    const char* text;
    int side;
    LimitOutcome outcome;
    double value;  // kFinite: the limit; kInfinite: its sign; kOscillating: NaN or the bounds
    double low = NAN;
    double high = NAN;
  };
  const Case cases[] = {
      {"sin(x)+2", +1, LimitOutcome::kOscillating, NAN, 1, 3},
      {"sin(x)+2", -1, LimitOutcome::kOscillating, NAN, 1, 3},
      {"sin(x)+cos(x)", -1, LimitOutcome::kOscillating, NAN, -kRoot2, kRoot2},
      {"sin(x)+cos(x)", +1, LimitOutcome::kOscillating, NAN, -kRoot2, kRoot2},
      {"3/(2+10^(-(x)))", -1, LimitOutcome::kFinite, 0},
      {"3/(2+10^(-(x)))", +1, LimitOutcome::kFinite, 1.5},
      {"2/ln(x*x+1)", +1, LimitOutcome::kFinite, 0},
      {"2/ln(x*x+1)", -1, LimitOutcome::kFinite, 0},
      {"x*sin(x)", +1, LimitOutcome::kOscillating, NAN},
      {"x+sin(x)", +1, LimitOutcome::kInfinite, +1},
      {"x+sin(x)", -1, LimitOutcome::kInfinite, -1},
      {"sin(x)/x", +1, LimitOutcome::kFinite, 0},
      {"1/x", -1, LimitOutcome::kFinite, 0},
      {"10^(x*x)", +1, LimitOutcome::kInfinite, +1},
      {"0-10^(x*x)", -1, LimitOutcome::kInfinite, -1},
      {"x-(1/-((1/-(x-(2/22)))))", -1, LimitOutcome::kFinite, 1.0 / 11},
      {"x-(1/-((1/-(x-(2/22)))))", +1, LimitOutcome::kFinite, 1.0 / 11},
      // Periodic with poles in every period: no limit, and unbounded (2/cos x, tan x).
      {"2/cos(x)", +1, LimitOutcome::kOscillating, NAN},
      {"1/sin(2*x)", -1, LimitOutcome::kOscillating, NAN},
      {"sin(x)/cos(x)", +1, LimitOutcome::kOscillating, NAN},
      // Not periodic, but with poles ever further out (cos x = 0): no limit either.
      {"x+1/cos(x)", -1, LimitOutcome::kOscillating, NAN},
      {"x+1/cos(x)", +1, LimitOutcome::kOscillating, NAN},
      // A period far shorter than the probes' steps: between -1 and 1 all the same.
      {"cos(445*x)", +1, LimitOutcome::kOscillating, NAN, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.side > 0 ? " at +inf" : " at -inf"));
    const Study s = StudyOf(c.text);
    const Limit* l = LimitAt(s, true, c.side);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->outcome, c.outcome);
    if (c.outcome == LimitOutcome::kFinite) {
      ASSERT_TRUE(l->value.has_value());
      EXPECT_NEAR(*l->value, c.value, 1e-6);
    }
    if (c.outcome == LimitOutcome::kInfinite) {
      EXPECT_EQ(l->infinite, c.value);
    }
    if (c.outcome == LimitOutcome::kOscillating) {
      EXPECT_EQ(l->bounded, !std::isnan(c.low));
      if (!std::isnan(c.low)) {
        EXPECT_NEAR(l->low, c.low, 1e-5);
        EXPECT_NEAR(l->high, c.high, 1e-5);
      }
    }
    // An asymptote only where the limit is finite: by the values, or by the rules where
    // the values do not decide it (2/ln(x²+1) → 0, y = 0 on both sides).
    bool horizontal = false;
    for (const Asymptote& a : s.horizontal) horizontal = horizontal || a.side == c.side;
    const bool ruledFinite = l->rules && l->rules->value;
    EXPECT_EQ(horizontal, c.outcome == LimitOutcome::kFinite || ruledFinite);
    if (std::string(c.text) == "2/ln(x*x+1)") {
      EXPECT_TRUE(ruledFinite);
    }
  }
}

// The smallest period, as a fraction of π: cos(20x) has π/10, sin(50x) π/25, cos(445x)
// 2π/445 (each of them repeats over 2π/5 as well), sin(x) + cos(x) 2π, 1/sin(2x) π.
TEST(StudyCases, TheSmallestPeriodIsFound) {
  struct Case {
    const char* text;
    int numerator, denominator;  // T = π·numerator/denominator
  };
  for (const Case& c :
       {Case{"cos(20*x)", 1, 10}, Case{"sin(50*x)", 1, 25}, Case{"cos(445*x)", 2, 445},
        Case{"sin(x)+cos(x)", 2, 1}, Case{"1/sin(2*x)", 1, 1}}) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text);
    ASSERT_TRUE(s.period.has_value());
    EXPECT_EQ(s.period->numerator, c.numerator);
    EXPECT_EQ(s.period->denominator, c.denominator);
    EXPECT_NEAR(s.period->value, std::numbers::pi * c.numerator / c.denominator, 1e-12);
  }
}

// Functions that move slowly over the interval are not periodic, however little a step
// of a period changes them, and their limits stand: x/11111111111 on [-100; -99] grows
// without bound, -4/(x⁴ - 3) there and (4x)/(4x)/(x - 10) on [-10⁶; 10⁶] tend to 0 (found
// by the study fuzzer, when a quotient of 2π/5 was taken for their period).
TEST(StudyCases, ASlowlyMovingFunctionHasNoPeriod) {
  struct Case {
    const char* text;
    double from, to;
    LimitOutcome atPlusInfinity;
  };
  for (const Case& c : {Case{"x/011111111111", -100, -99, LimitOutcome::kInfinite},
                        Case{"-4/(x^4-3)", -100, -99, LimitOutcome::kFinite},
                        Case{"(x*4)/(x*4)/(x-5-5)", -1e6, 1e6, LimitOutcome::kFinite},
                        // x^+ is x^0 = 1 for x > 0 and -(x^0) = -1 for x < 0: a step
                        // of π changes nothing away from 0, half of it nothing either.
                        Case{"+x^+", -1e6, 1e6, LimitOutcome::kFinite}}) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text, c.from, c.to);
    EXPECT_FALSE(s.period.has_value());
    const Limit* l = LimitAt(s, true, +1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->outcome, c.atPlusInfinity);
  }
}

// At a point without value: abs(x)/x jumps from -1 to 1 (di prima specie), (x²-4)/(x-2)
// has a hole at (2; 4) (eliminabile), 1/(x-1) a pole (di seconda specie).
TEST(StudyCases, DiscontinuitiesAreNamedAsATeacherNamesThem) {
  struct Case {
    const char* text;
    double x;
    DiscontinuityKind kind;
    double left;
    double right;
  };
  for (const Case& c : {Case{"abs(x)/x", 0, DiscontinuityKind::kJump, -1, 1},
                        Case{"(x*x-4)/(x-2)", 2, DiscontinuityKind::kRemovable, 4, 4},
                        Case{"1/(x-1)", 1, DiscontinuityKind::kSecond, 0, 0}}) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text);
    ASSERT_EQ(s.discontinuities.size(), 1u);
    const Discontinuity& d = s.discontinuities[0];
    EXPECT_NEAR(d.x, c.x, 1e-9);
    EXPECT_EQ(d.kind, c.kind);
    if (c.kind != DiscontinuityKind::kSecond) {
      EXPECT_NEAR(d.left, c.left, 1e-6);
      EXPECT_NEAR(d.right, c.right, 1e-6);
    }
    EXPECT_EQ(s.holes.size(), c.kind == DiscontinuityKind::kRemovable ? 1u : 0u);
  }
}

// Extrema where f has no derivative: √|x-2| has a cusp at 2 (f' → -∞ left, +∞ right);
// 1/(1+|x|) a corner at 0 (f' = 1 left, -1 right); √(x²-4x+3) ends its domain at 1 and 3
// with vertical half-tangents; x² is smooth.
TEST(StudyCases, ExtremaAreNamedByTheirTangent) {
  struct Case {
    const char* text;
    double x;
    bool maximum;
    ExtremumKind kind;
    bool verticalHalfTangent;
  };
  for (const Case& c : {Case{"sqrt(abs(x-2))", 2, false, ExtremumKind::kCusp, false},
                        Case{"1/(1+abs(x))", 0, true, ExtremumKind::kCorner, false},
                        Case{"sqrt(x*x-4*x+3)", 1, false, ExtremumKind::kDomainBorder, true},
                        Case{"sqrt(x*x-4*x+3)", 3, false, ExtremumKind::kDomainBorder, true},
                        Case{"x*x", 0, false, ExtremumKind::kStationary, false}}) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x));
    const Study s = StudyOf(c.text);
    const Extremum* found = nullptr;
    for (const Extremum& e : c.maximum ? s.maxima : s.minima) {
      if (std::fabs(e.x - c.x) < 1e-6) found = &e;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->verticalHalfTangent, c.verticalHalfTangent);
    EXPECT_EQ(s.maxima.size() + s.minima.size(),
              std::string(c.text) == "sqrt(x*x-4*x+3)" ? 2u : 1u);
  }
}

// Borders of the domain where f grows without bound, however slowly: ln(x² - 3) → -∞ at
// ±√3 (only -20 at the last 11-digit x inside), ln(2 - x²) at ±√2 (with its maximum
// ln 2 at 0), ln(x/(3x + 2)) → +∞ at -2/3 from the left and -∞ at 0 from the right (it
// increases on both pieces: (ln u)' = 2/(x(3x + 2)) > 0 there), and ln(1/(3x + 1)),
// √(1/(3x + 1)), 1/√(3x + 1), ln(x + 1/3) at -1/3. Each border is open, with a vertical
// asymptote, and none is an extremum.
TEST(StudyCases, BordersWhereFGrowsWithoutBoundAreOpen) {
  struct Case {
    const char* text;
    std::vector<double> borders;
    size_t extrema;
  };
  const double r3 = std::sqrt(3.0), r2 = std::sqrt(2.0);
  const Case cases[] = {
      {"ln(x*x-3)", {-r3, r3}, 0},         {"ln(2-x*x)", {-r2, r2}, 1},
      {"ln(x/(3*x+2))", {-2.0 / 3, 0}, 0}, {"ln(1/(3*x+1))", {-1.0 / 3}, 0},
      {"sqrt(1/(3*x+1))", {-1.0 / 3}, 0},  {"1/sqrt(3*x+1)", {-1.0 / 3}, 0},
      {"ln(x+1/3)", {-1.0 / 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text);
    for (const double b : c.borders) {
      SCOPED_TRACE(b);
      int ends = 0;
      for (const Range& r : s.domainPieces) {
        if (std::fabs(r.from - b) < 1e-6) {
          ++ends;
          EXPECT_FALSE(r.fromIncluded);
        }
        if (std::fabs(r.to - b) < 1e-6) {
          ++ends;
          EXPECT_FALSE(r.toIncluded);
        }
      }
      EXPECT_EQ(ends, 1);
      bool asymptote = false;
      for (const Asymptote& a : s.vertical) asymptote = asymptote || std::fabs(a.x - b) < 1e-6;
      EXPECT_TRUE(asymptote);
    }
    EXPECT_EQ(s.maxima.size() + s.minima.size(), c.extrema);
  }
}

// (x-3)(x+3)(x-4)/(x² + 3x) is x - 7 + 12/x away from -3 and 0: f' = 1 - 12/x², a
// maximum at -2√3 (-7 - 4√3) and a minimum at 2√3 (4√3 - 7); it decreases through the
// hole at (-3; -14), where the evaluator's rounding gives f(-3) = 0/(1,8·10⁻¹⁵) = 0.
TEST(StudyCases, APointWithoutValueIsNoExtremum) {
  const Study s = StudyOf("((x-3)*(x+3)*(x-4))/((x)^2+3*x)");
  ASSERT_EQ(s.maxima.size(), 1u);
  ASSERT_EQ(s.minima.size(), 1u);
  EXPECT_NEAR(s.maxima[0].x, -2 * std::sqrt(3.0), 1e-7);
  EXPECT_NEAR(s.maxima[0].y, -7 - 4 * std::sqrt(3.0), 1e-7);
  EXPECT_NEAR(s.minima[0].x, 2 * std::sqrt(3.0), 1e-7);
  ASSERT_EQ(s.holes.size(), 1u);
  EXPECT_NEAR(s.holes[0].y, -14, 1e-6);
  for (const Zero& z : s.zeros) EXPECT_GT(z.x, 0) << z.x;  // 3 and 4 only
}

// Extrema to the stated precision (x within 10⁻⁹ of the width), corners too: |4x| + 2x
// is -2x then 6x, its minimum (0; 0) absolute; |x - 1| + x/2 has the absolute minimum
// (1; 1/2) (f(-10) = 6, f(10) = 14); e^(-5x)/x has f' = -e^(-5x)(5x + 1)/x², a maximum at
// (-1/5; -5e), relative only (f → -∞ as x → 0⁻).
TEST(StudyCases, ExtremaArePlacedToTheStatedPrecision) {
  struct Case {
    const char* text;
    double from, to;
    bool maximum;
    double x, y;
    bool absolute;
  };
  const Case cases[] = {
      {"abs(4*x)+2*x", -10, 10, false, 0, 0, true},
      {"abs(x-1)+x/2", -10, 10, false, 1, 0.5, true},
      {"2.718281828^(-5*x)/x", -100, 100, true, -0.2, -5 * std::numbers::e, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text, c.from, c.to);
    const std::vector<Extremum>& list = c.maximum ? s.maxima : s.minima;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].x, c.x, 1e-9 * (c.to - c.from));
    EXPECT_NEAR(list[0].y, c.y, 1e-8 * (1 + std::fabs(c.y)));
    EXPECT_EQ(list[0].absolute, c.absolute);
  }
}

// Zeros at the borders of roots: √(x² - 2) and ∜(x² - 2) are 0 at ±√2, though the
// 11-digit x nearest √2 leaves ∜(x² - 2) at 2·10⁻³ there.
TEST(StudyCases, RootsAreZeroAtTheirBorders) {
  for (const char* text : {"sqrt(x*x-2)", "(x*x-2)^(1/4)"}) {
    SCOPED_TRACE(text);
    const Study s = StudyOf(text);
    ASSERT_EQ(s.zeros.size(), 2u);
    EXPECT_NEAR(s.zeros[0].x, -std::sqrt(2.0), 1e-8);
    EXPECT_NEAR(s.zeros[1].x, std::sqrt(2.0), 1e-8);
  }
}

// Inflections: x⁴-2x³ has f' = 4x³-6x² = 0 at 0 without change of sign and f'' = 12x(x-1),
// so a horizontal inflection at 0 and an ordinary one at 1; x·|x| has f'' = ±2, which
// jumps at 0; ∛(2x), written with powers of |x|±x, a vertical tangent at 0; the
// inflection of (x-1.2345)⁵ + x at 1.2345 sits at a triple zero of f''.
TEST(StudyCases, InflectionsAreNamedByHowFSecondChangesSign) {
  struct Case {
    const char* text;
    double x;
    InflectionKind kind;
  };
  const char* fifth = "(x-1.2345)*(x-1.2345)*(x-1.2345)*(x-1.2345)*(x-1.2345)+x";
  for (const Case& c :
       {Case{"x*x*x*x-2*x*x*x", 0, InflectionKind::kHorizontalTangent},
        Case{"x*x*x*x-2*x*x*x", 1, InflectionKind::kSecondDerivativeZero},
        Case{"x*abs(x)", 0, InflectionKind::kSecondDerivativeJump},
        Case{"(abs(x)+x)^(1/3)-(abs(x)-x)^(1/3)", 0, InflectionKind::kVerticalTangent},
        Case{fifth, 1.2345, InflectionKind::kSecondDerivativeZero}}) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x));
    const Study s = StudyOf(c.text);
    const Inflection* found = nullptr;
    for (const Inflection& i : s.inflections) {
      if (std::fabs(i.x - c.x) < 1e-3) found = &i;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, c.kind);
    // Within the precision the report claims for it: its own when it says one.
    EXPECT_LE(std::fabs(found->x - c.x), std::max(s.xTolerance, found->uncertainty) + 1e-12);
  }
  // The horizontal inflection is no extremum: x⁴-2x³ has one minimum, at 3/2.
  const Study s = StudyOf("x*x*x*x-2*x*x*x");
  ASSERT_EQ(s.minima.size(), 1u);
  EXPECT_NEAR(s.minima[0].x, 1.5, 1e-9);
  EXPECT_TRUE(s.maxima.empty());
}

// Intervals of monotony and concavity stop at every point where f has no derivative,
// whatever the signs either side: 1/(1+|x|) is convex on (-10; 0) and on (0; 10), not on
// (-10; 10); |x| + 2x increases on (-10; 0) and on (0; 10), with a corner at 0. The
// report writes them one by one, never as a union.
TEST(StudyCases, IntervalsStopAtPointsWithoutDerivative) {
  const auto expectRanges = [](const std::vector<Range>& got,
                               std::vector<std::pair<double, double>> want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].from, want[i].first, 1e-9);
      EXPECT_NEAR(got[i].to, want[i].second, 1e-9);
    }
  };
  const Study convex = StudyOf("1/(1+abs(x))");
  expectRanges(convex.concaveUp, {{-10, 0}, {0, 10}});
  EXPECT_TRUE(convex.concaveDown.empty());
  const Study corner = StudyOf("abs(x)+2*x");
  expectRanges(corner.increasing, {{-10, 0}, {0, 10}});
  ASSERT_EQ(corner.kinks.size(), 1u);
  EXPECT_NEAR(corner.kinks[0].x, 0, 1e-9);
  EXPECT_EQ(corner.kinks[0].kind, KinkKind::kCorner);
  const std::string text = WriteText({corner});
  EXPECT_NE(text.find("f crescente in (-10; 0) e in (0; 10)"), std::string::npos) << text;
  EXPECT_NE(text.find("Punto angoloso: (0; 0)"), std::string::npos) << text;
  EXPECT_EQ(WriteText({convex}).find("∪"), std::string::npos);
  // ∛(2x) has a vertical tangent at 0: it increases on (-10; 0) and on (0; 10).
  const Study upright = StudyOf("(abs(x)+x)^(1/3)-(abs(x)-x)^(1/3)");
  expectRanges(upright.increasing, {{-10, 0}, {0, 10}});
}

// An end of the interval where f is beyond the range is no zero: 10^(x²) is beyond it for
// |x| > √(log₁₀ 1,7·10³⁸) ≈ 6,18308 and has no zero; 10³⁸·x beyond it for |x| > 1,7 and
// a zero at 0. Zeros next to the ends of the range stay: x² on [-1,7·10³⁸; 1,7·10³⁸]
// (beyond the range for |x| > √(1,7·10³⁸)), x on [0; 10⁻³⁷] (samples closer to 0 than the
// smallest Real are 0 itself).
TEST(StudyCases, ZerosAtTheEndsOfTheRange) {
  struct Case {
    const char* text;
    double from;
    double to;
    std::vector<double> zeros;
    std::vector<std::pair<double, double>> beyond;
  };
  const double edge = std::sqrt(std::log10(1.7e38));
  const double root = std::sqrt(1.7e38);
  for (const Case& c : {Case{"10^(x*x)", -10, 10, {}, {{-10, -edge}, {edge, 10}}},
                        Case{"1e38*x", -10, 10, {0}, {{-10, -1.7}, {1.7, 10}}},
                        Case{"x*x", -1.7e38, 1.7e38, {0}, {{-1.7e38, -root}, {root, 1.7e38}}},
                        Case{"x", 0, 1e-37, {0}, {}}}) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text, c.from, c.to);
    ASSERT_EQ(s.zeros.size(), c.zeros.size());
    for (size_t i = 0; i < c.zeros.size(); ++i) EXPECT_NEAR(s.zeros[i].x, c.zeros[i], 1e-9);
    ASSERT_EQ(s.beyondRange.size(), c.beyond.size());
    for (size_t i = 0; i < c.beyond.size(); ++i) {
      EXPECT_NEAR(s.beyondRange[i].from, c.beyond[i].first, 1e-5 * std::fabs(c.beyond[i].first));
      EXPECT_NEAR(s.beyondRange[i].to, c.beyond[i].second, 1e-5 * std::fabs(c.beyond[i].second));
    }
  }
}

// (x + 2)·b^(1/x) with b = 2,718281828: f(-1/100) = 1,99·b^(-100) ≈ 7,4·10⁻⁴⁴, which the
// program's numbers flush to 0, is no zero: the one zero is -2 (x + 2 = 0; b^(1/x) > 0).
// f < 0 on (-10; -2), f > 0 on (-2; 0) and (0; 10). Beyond the range, where
// (x + 2)·b^(1/x) > 1,7·10³⁸: from 0, open (f has no value there), to the root of
// ln(x + 2) + ln(b)/x = ln(1,7·10³⁸), 0,0114508180 (mpmath, 30 digits).
TEST(StudyCases, AValueFlushedToZeroIsNoZero) {
  const Study s = StudyOf("(x+2)*2.718281828^(1/x)");
  ASSERT_EQ(s.zeros.size(), 1u);
  EXPECT_NEAR(s.zeros[0].x, -2, 1e-12);
  EXPECT_EQ(s.zeros[0].kind, ZeroKind::kCrossing);
  EXPECT_TRUE(s.zeros[0].exact.has_value());
  ASSERT_EQ(s.sign.size(), 3u);
  const double pieces[3][3] = {{-10, -2, -1}, {-2, 0, 1}, {0, 10, 1}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(s.sign[k].from, pieces[k][0], 1e-9);
    EXPECT_NEAR(s.sign[k].to, pieces[k][1], 1e-9);
    EXPECT_EQ(s.sign[k].sign, pieces[k][2]);
  }
  ASSERT_EQ(s.beyondRange.size(), 1u);
  EXPECT_EQ(s.beyondRange[0].from, 0);
  EXPECT_FALSE(s.beyondRange[0].fromIncluded);
  EXPECT_NEAR(s.beyondRange[0].to, 0.0114508180, 1e-9);
}

// Values of rounding noise have no sign. √(x²) - x is |x| - x: 2|x| > 0 on [-10; 0),
// decreasing there, 0 on [0; 10], with a corner at 0 (f' is -2 on the left, 0 on the
// right); x·x - x² and |x|·x·|x| - x³ are 0 everywhere. Where f is 0 on a whole interval,
// nothing is listed inside it: no zero, extremum, inflection or sign piece. Small true
// values keep their sign: e^(-x²) is positive everywhere, though the program's numbers
// flush it to 0 for |x| > 9,4 (e^(-88,7) ≈ 2,9·10⁻³⁹), with its one maximum at 0; x¹⁰ is
// 10⁻²⁰ at 0,01 and has its one zero and minimum at 0.
TEST(StudyCases, RoundingNoiseIsNoSign) {
  struct Case {
    const char* text;
    std::vector<std::pair<double, double>> zeroOn;
    std::vector<double> zeros;
    std::vector<std::pair<double, double>> positive;
    size_t extrema;
    std::vector<std::pair<double, double>> constant;
  };
  const Case cases[] = {
      {"sqrt((x)^2)-x", {{0, 10}}, {}, {{-10, 0}}, 0, {{0, 10}}},
      {"x*x-(x)^2", {{-10, 10}}, {}, {}, 0, {{-10, 10}}},
      {"abs(x)*x*abs(x)-(x)^3", {{-10, 10}}, {}, {}, 0, {{-10, 10}}},
      {"2.718281828^(-(x*x))", {}, {}, {{-10, 10}}, 1, {}},
      {"(x)^10", {}, {0}, {{-10, 0}, {0, 10}}, 1, {}},
  };
  const auto expectRanges = [](const auto& got,
                               const std::vector<std::pair<double, double>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].from, want[i].first, 1e-9);
      EXPECT_NEAR(got[i].to, want[i].second, 1e-9);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text);
    expectRanges(s.zeroOn, c.zeroOn);
    ASSERT_EQ(s.zeros.size(), c.zeros.size());
    for (size_t i = 0; i < c.zeros.size(); ++i) EXPECT_NEAR(s.zeros[i].x, c.zeros[i], 1e-9);
    std::vector<SignPiece> positive;
    for (const SignPiece& p : s.sign) {
      if (p.sign > 0) positive.push_back(p);
      EXPECT_GT(p.sign, 0) << p.from << " " << p.to;
    }
    expectRanges(positive, c.positive);
    EXPECT_EQ(s.maxima.size() + s.minima.size(), c.extrema);
    expectRanges(s.constant, c.constant);
    EXPECT_TRUE(s.inflections.empty() || c.zeroOn.empty());
    if (!c.zeroOn.empty()) {
      EXPECT_TRUE(s.concaveUp.empty());
      EXPECT_TRUE(s.concaveDown.empty());
    }
    // The JSON says the same, and the text says it once.
    const nlohmann::json j = nlohmann::json::parse(WriteJson({s}, false));
    ASSERT_EQ(j["zero_on"].size(), c.zeroOn.size());
    for (size_t i = 0; i < c.zeroOn.size(); ++i) {
      EXPECT_NEAR(j["zero_on"][i]["from"].get<double>(), c.zeroOn[i].first, 1e-9);
      EXPECT_NEAR(j["zero_on"][i]["to"].get<double>(), c.zeroOn[i].second, 1e-9);
    }
    const std::string text = WriteText({s});
    size_t said = 0;
    for (size_t at = text.find("Asse x: f = 0 in "); at != std::string::npos;
         at = text.find("Asse x: f = 0 in ", at + 1))
      ++said;
    EXPECT_EQ(said, c.zeroOn.empty() ? 0u : 1u) << text;
  }
  const Study corner = StudyOf("sqrt((x)^2)-x");
  expectRanges(corner.decreasing, {{-10, 0}});
  ASSERT_EQ(corner.kinks.size(), 1u);
  EXPECT_NEAR(corner.kinks[0].x, 0, 1e-9);
  EXPECT_EQ(corner.kinks[0].kind, KinkKind::kCorner);
  // Said once, as the interval where f is 0, and not as "no intersection".
  const std::string text = WriteText({corner});
  EXPECT_NE(text.find("Asse x: f = 0 in [0; 10]"), std::string::npos) << text;
  EXPECT_EQ(text.find("nessuna intersezione in"), std::string::npos) << text;
}

// √|x - 2| at 2: f' = ±1/(2√|x - 2|) → -∞ from the left and +∞ from the right, a cusp
// and a minimum, named so in every line of the report; its exact x says only how it was
// confirmed.
TEST(StudyCases, ACuspIsACuspInEveryLine) {
  const Study s = StudyOf("sqrt(abs(x-2))");
  ASSERT_EQ(s.minima.size(), 1u);
  EXPECT_EQ(s.minima[0].kind, ExtremumKind::kCusp);
  ASSERT_TRUE(s.minima[0].exact.x.has_value());
  const std::string text = WriteText({s});
  EXPECT_NE(text.find("cuspide"), std::string::npos) << text;
  EXPECT_EQ(text.find("angoloso"), std::string::npos) << text;
}

// 2/ln(x² + 1): at ±∞ the denominator grows without bound, so f → 0 (the rules: the
// reciprocal of +∞), y = 0 the horizontal asymptote on both sides; at 0 from either side
// ln(x² + 1) → 0⁺, so f → +∞, x = 0 the vertical asymptote. The report states each limit
// as decided, never as undecided by the values.
TEST(StudyCases, ALimitTheRulesDecideIsTheLimit) {
  const Study s = StudyOf("2/ln(x*x+1)");
  for (const int side : {-1, 1}) {
    SCOPED_TRACE(side);
    const Limit* far = LimitAt(s, true, side);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->outcome, LimitOutcome::kFinite);
    ASSERT_TRUE(far->value.has_value());
    EXPECT_EQ(*far->value, 0);
    EXPECT_TRUE(far->rules.has_value());
    const Limit* near = LimitAt(s, false, side, 0);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->outcome, LimitOutcome::kInfinite);
    EXPECT_EQ(near->infinite, 1);
  }
  ASSERT_EQ(s.horizontal.size(), 2u);
  for (const Asymptote& a : s.horizontal) EXPECT_EQ(a.q, 0);
  ASSERT_EQ(s.vertical.size(), 1u);
  EXPECT_EQ(s.vertical[0].x, 0);
  EXPECT_EQ(WriteText({s}).find("non bastano"), std::string::npos);
}

// f = sin(2x)/8 - sin x: f' = cos(2x)/4 - cos x, f'' = sin x - sin(2x)/2 = sin x·(1 - cos x).
// f'' changes sign at every kπ: a simple zero of sin x where k is odd, a triple zero
// (sin x simple, 1 - cos x double) where k is even, where the doubles know f'' only to
// within its noise over a stretch of about 10⁻⁴. f' is -3/4 or 5/4 there, never 0. In
// [-10; 10]: k = -3..3, each inflection exact (kπ at 50 digits) and as precise as any.
TEST(StudyCases, AnInflectionAtAMultipleTrigonometricZeroIsExact) {
  const Study s = StudyOf("sin(2*x)/8-sin(x)");
  ASSERT_EQ(s.inflections.size(), 7u);
  for (int k = -3; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const Inflection& i = s.inflections[k + 3];
    EXPECT_NEAR(i.x, k * std::numbers::pi, s.xTolerance);
    EXPECT_EQ(i.uncertainty, 0);
    EXPECT_EQ(i.kind, InflectionKind::kSecondDerivativeZero);
    EXPECT_EQ(i.signBefore, k % 2 == 0 ? -1 : 1);
    EXPECT_TRUE(i.exact.x.has_value());
  }
}

// The rounding of x through std::to_chars and std::from_chars is the one printf's "%.10e"
// and strtod give, on values of every magnitude of the range, on halves of the last
// digit (where the rounding to even decides) and on their neighbours, in the usual
// magnitudes (done in whole-number arithmetic) and beyond them.
TEST(StudyCases, TheRoundingOfXIsThatOfPrintfAndStrtod) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  int compared = 0;
  for (int i = 0; i < 300000; ++i) {
    const double mantissa = 1 + static_cast<double>(next() >> 11) / 9007199254740992.0;
    const int exponent = static_cast<int>(next() % 77) - 38;
    double x = mantissa * std::pow(10.0, exponent) * (next() % 2 ? 1 : -1);
    if (i % 3 == 0) {
      // A half of the eleventh digit, and the doubles either side of it.
      const double digits = std::round(mantissa * 1e10) + 0.5;
      x = digits * std::pow(10.0, exponent - 10);
      if (i % 2 == 0) x = std::nextafter(x, i % 4 == 0 ? HUGE_VAL : -HUGE_VAL);
    }
    ASSERT_EQ(ReadX(x), ReadXThroughText(x)) << std::hexfloat << x;
    ++compared;
  }
  // Exact halves of the last digit, where only the rounding to even decides: a whole
  // number of eleven digits and a half.
  for (int i = 0; i < 20000; ++i) {
    const double x = static_cast<double>(10'000'000'000 + next() % 90'000'000'000) + 0.5;
    ASSERT_EQ(ReadX(x), ReadXThroughText(x)) << std::hexfloat << x;
    ASSERT_EQ(ReadX(-x), ReadXThroughText(-x)) << std::hexfloat << x;
  }
  // Values that round up to the next power of ten, 1e11 included (the top of the
  // whole-number path).
  for (const double x :
       {0.0, -0.0, 1e-39, 2.9e-39, 1.7e38, -1.7e38, 0.5, 1.0 / 3, 2.5e-7, 99999999999.5,
        99999999999.9, -99999999999.7, 9.99999999996, 0.999999999996, 9.99999999996e-13}) {
    EXPECT_EQ(ReadX(x), ReadXThroughText(x)) << x;
  }
  EXPECT_EQ(compared, 300000);
}

// A minimum near 0 against f's typical size is a zero only where f vanishes there. By
// hand: e^(2x² - 6x - 6) has its minimum at 3/2, e^(-21/2) ≈ 2,75·10⁻⁵, and f reaches
// e^(254) on [-10; 10]: no zero. (x - cos x)² touches the axis at the root of x = cos x,
// 0,7390851332 (no closed form), and (x - 1)²(x + 3) at 1, beside its crossing at -3.
TEST(StudyCases, ASmallMinimumIsNoZero) {
  struct Case {
    const char* text;
    std::vector<double> zeros;
  };
  const Case cases[] = {
      {"2.718281828^(2*(x)^2-6*x-6)", {}},
      {"(x-cos(x))^2", {0.7390851332}},
      {"(x-1)^2*(x+3)", {-3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Study s = StudyOf(c.text);
    ASSERT_EQ(s.zeros.size(), c.zeros.size());
    for (size_t i = 0; i < c.zeros.size(); ++i) EXPECT_NEAR(s.zeros[i].x, c.zeros[i], 1e-8);
  }
}

// A value or a slope is 0 only where it is small beside f nearby, not beside f's size
// over the whole interval. (2*x+1)*2.718281828^(-(x)^2) reads as (2x + 1)·e^(x²) (the
// minus goes with x before the square), which reaches 10³⁸ on [-10; 10]. By hand and
// mpmath: f'' = e^(x²)(8x³ + 4x² + 12x + 2) has its one real zero at -0,1732024173, where
// f = 0,6734994801 and f' = 1,8276036904: an inflection with an oblique tangent, of
// value 0,67, not a horizontal one at 0.
TEST(StudyCases, SmallBesideTheFarValuesIsNotZero) {
  const Study s = StudyOf("(2*x+1)*2.718281828^(-(x)^2)");
  ASSERT_EQ(s.inflections.size(), 1u);
  EXPECT_NEAR(s.inflections[0].x, -0.1732024173, 1e-8);
  EXPECT_NEAR(s.inflections[0].y, 0.6734994801, 1e-8);
  EXPECT_NE(s.inflections[0].kind, InflectionKind::kHorizontalTangent);
  EXPECT_TRUE(s.maxima.empty());
  EXPECT_TRUE(s.minima.empty());
}

// An extremum at a multiple zero of f', where f is too flat for its values to place it,
// is exact. By hand: f = -4sin x + cos 2x, f' = -4cos x·(1 + sin x); at 3π/2 + 2kπ f' has a
// triple zero and f its maximum 4 - 1 = 3; at π/2 + 2kπ a simple one and the minimum -5.
TEST(StudyCases, AnExtremumAtAMultipleZeroOfTheDerivativeIsExact) {
  const Study s = StudyOf("-4*sin(x)+cos(2*x)");
  ASSERT_EQ(s.maxima.size(), 3u);  // in [-10; 10]: -5π/2, -π/2 and 3π/2
  for (size_t k = 0; k < s.maxima.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(s.maxima[k].x, -5 * std::numbers::pi / 2 + 2 * std::numbers::pi * k, 1e-9);
    EXPECT_NEAR(s.maxima[k].y, 3, 1e-9);
    EXPECT_TRUE(s.maxima[k].exact.x.has_value());
  }
}

}  // namespace
}  // namespace curvatel::study
