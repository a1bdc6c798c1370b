// The real zeros of cubics and quartics without rational zeros: the values from sympy's
// real_roots (20 digits), the forms worked out by hand (the trigonometric form of
// x³ - 3x + 1 with θ = 2π/3, Cardano's formula for x³ + x + 1, the resolvent of
// x⁴ - 10x² + 1); and the quartic whose resolvent has no rational zero, which gives
// nothing.
#include "symbolic/cubic_quartic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "trees.h"

namespace curvatel::symbolic {
namespace {

using testing::Plain;
using testing::Root;

Poly P(std::vector<long> fromConstantUp) {
  Poly p;
  for (const long c : fromConstantUp) p.push_back(Rational(c));
  return p;
}

void ExpectZeros(const std::optional<std::vector<ExactNumber>>& got,
                 const std::vector<double>& expected, const char* what) {
  ASSERT_TRUE(got) << what;
  ASSERT_EQ(got->size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::optional<double> v = ValueOf((*got)[i].value);
    ASSERT_TRUE(v) << what;
    EXPECT_NEAR(*v, expected[i], 1e-13) << what << " zero " << i;
    EXPECT_NEAR((*got)[i].approx, expected[i], 1e-13) << what << " zero " << i;
  }
}

TEST(CubicQuartic, ThreeRealZerosInTrigonometricForm) {
  // x³ - 3x + 1: P = -3, Q = 1, cos θ = -1/2, θ = 2π/3, x = 2cos(2π/9 - 2kπ/3).
  const std::optional<CubicZeros> c = CubicRealZeros(P({1, -3, 0, 1}));
  ASSERT_TRUE(c && c->trigonometric);
  EXPECT_EQ(Plain(c->trigonometric->theta), Plain(Mul(Number(2, 3), ConstPi())));
  EXPECT_EQ(Plain(c->trigonometric->radius), "2");
  EXPECT_EQ(Plain(c->trigonometric->centre), "0");
  const long ninths[] = {8, 4, 2};  // increasing zeros
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Plain(c->zeros[k].value),
              Plain(Mul(Number(2), Apply(Op::kCos, Mul(Number(ninths[k], 9), ConstPi())))));
  }
  ExpectZeros(c->zeros, {-1.8793852415718167681, 0.34729635533386069770, 1.5320888862379560704},
              "x^3-3x+1");
  // 2x³ - 9x² + 3x + 5: θ is no special angle and is named as an arctan.
  const std::optional<CubicZeros> g = CubicRealZeros(P({5, 3, -9, 2}));
  ASSERT_TRUE(g && g->trigonometric);
  EXPECT_EQ(Plain(g->trigonometric->centre), "3/2");
  ExpectZeros(g->zeros, {-0.56970497975281621352, 1.1075329837426917478, 3.9621719960101244657},
              "2x^3-9x^2+3x+5");
}

TEST(CubicQuartic, OneRealZeroByCardano) {
  const std::optional<CubicZeros> two = CubicRealZeros(P({-2, 0, 0, 1}));
  ASSERT_TRUE(two);
  EXPECT_FALSE(two->trigonometric);
  ASSERT_EQ(two->zeros.size(), 1u);
  EXPECT_EQ(Plain(two->zeros[0].value), Plain(Pow(Number(2), Number(1, 3))));
  ExpectZeros(two->zeros, {1.2599210498948731648}, "x^3-2");
  // x³ + x + 1: D = 1/4 + 1/27 = 31/108, √D = √93/18; -1/2 - √D < 0.
  const std::optional<CubicZeros> c = CubicRealZeros(P({1, 1, 0, 1}));
  ASSERT_TRUE(c);
  const Expr rootD = Mul(Number(1, 18), Root(93));
  EXPECT_EQ(Plain(c->zeros[0].value), Plain(Sub(Pow(Add(Number(-1, 2), rootD), Number(1, 3)),
                                                Pow(Add(Number(1, 2), rootD), Number(1, 3)))));
  ExpectZeros(c->zeros, {-0.68232780382801932737}, "x^3+x+1");
  // A rational zero is not this function's.
  EXPECT_FALSE(CubicRealZeros(P({-1, 1, -1, 1})));  // (x - 1)(x² + 1)
}

TEST(CubicQuartic, QuarticsByTheirResolvent) {
  // x⁴ - 10x² + 1 = (x² - 2√2x - 1)(x² + 2√2x - 1): ±√2 ± √3.
  const std::optional<std::vector<ExactNumber>> q = QuarticRealZeros(P({1, 0, -10, 0, 1}));
  ExpectZeros(q,
              {-3.1462643699419723423, -0.31783724519578224473, 0.31783724519578224473,
               3.1462643699419723423},
              "x^4-10x^2+1");
  EXPECT_EQ(Plain((*q)[3].value), Plain(Add(Root(2), Root(3))));
  EXPECT_EQ(Plain((*q)[1].value), Plain(Sub(Root(2), Root(3))));
  // Two rational quadratics that are not in x²: (x² + x - 1)(x² - 3x - 1).
  ExpectZeros(QuarticRealZeros(P({1, 2, -5, -2, 1})),
              {-1.6180339887498948482, -0.30277563773199464656, 0.61803398874989484820,
               3.3027756377319946466},
              "x^4-2x^3-5x^2+2x+1");
  // x⁴ + 4x - 1: the resolvent's zero m = 1 gives s = √2, a nested root that stays.
  ExpectZeros(QuarticRealZeros(P({-1, 4, 0, 0, 1})),
              {-1.6632519387714693803, 0.24903837639837433149}, "x^4+4x-1");
  // x⁴ - 4x + 1: the resolvent m³ - m - 2 has no rational zero.
  EXPECT_FALSE(QuarticRealZeros(P({1, -4, 0, 0, 1})));
  EXPECT_FALSE(ClosedFormZeros(P({1, -4, 0, 0, 1})));
}

TEST(CubicQuartic, AnyPolynomialByItsFactors) {
  // (x - 1)(x³ - 3x + 1)
  ExpectZeros(ClosedFormZeros(P({-1, 4, -3, -1, 1})),
              {-1.8793852415718167681, 0.34729635533386069770, 1, 1.5320888862379560704},
              "(x-1)(x^3-3x+1)");
  ExpectZeros(ClosedFormZeros(P({-2, 0, 1})), {-1.4142135623730950488, 1.4142135623730950488},
              "x^2-2");
  EXPECT_FALSE(ClosedFormZeros(P({-1, -1, 0, 0, 0, 1})));  // x⁵ - x - 1
}

}  // namespace
}  // namespace curvatel::symbolic
