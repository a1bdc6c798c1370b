// Trigonometric equations solved as families x = first + k·step, each expected family
// worked out by hand (the special angles, arcsin 1/4 = arctan(1/√15), arccos(-1/4) =
// π - arctan(√15)), compared as simplified trees; the windows listed from the families;
// and the equations that are not of these kinds or have no closed form, which give
// nothing, beside those with no solution at all (sin x = 2), which give none.
#include "symbolic/trig_equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "symbolic/evaluate.h"
#include "trees.h"

namespace curvatel::symbolic {
namespace {

using testing::FamilyText;
using testing::Pi;
using testing::Plain;
using testing::Read;

// "first + k·step" for each family, in the plain syntax.
std::vector<std::string> Written(const std::vector<SolutionFamily>& families) {
  std::vector<std::string> out;
  for (const SolutionFamily& f : families) out.push_back(FamilyText(f.first, f.step));
  return out;
}

std::vector<std::string> Expected(const std::vector<std::pair<Expr, Expr>>& families) {
  std::vector<std::string> out;
  for (const auto& [first, step] : families) out.push_back(FamilyText(first, step));
  return out;
}

const Expr kTwoPi = Pi(2);

TEST(TrigEquations, BasicEquations) {
  const LinearArgument plainX{Number(1), Number(0)};
  const Expr arcsinQuarter = Apply(Op::kArctan, Mul(Number(1, 15), Sqrt(Number(15))));
  const Expr arctanRoot15 = Apply(Op::kArctan, Sqrt(Number(15)));
  struct Case {
    const char* what;
    Trig f;
    LinearArgument u;
    Expr c;
    std::vector<std::pair<Expr, Expr>> families;
  };
  const Case cases[] = {
      {"sin x = 1/2", Trig::kSin, plainX, Number(1, 2), {{Pi(1, 6), kTwoPi}, {Pi(5, 6), kTwoPi}}},
      {"sin x = -1/2",
       Trig::kSin,
       plainX,
       Number(-1, 2),
       {{Pi(7, 6), kTwoPi}, {Pi(11, 6), kTwoPi}}},
      {"sin x = 1", Trig::kSin, plainX, Number(1), {{Pi(1, 2), kTwoPi}}},
      {"sin x = 0", Trig::kSin, plainX, Number(0), {{Number(0), Pi(1)}}},
      {"cos x = 0", Trig::kCos, plainX, Number(0), {{Pi(1, 2), Pi(1)}}},
      {"cos x = -1", Trig::kCos, plainX, Number(-1), {{Pi(1), kTwoPi}}},
      {"cos x = √3/2",
       Trig::kCos,
       plainX,
       Mul(Number(1, 2), Sqrt(Number(3))),
       {{Pi(1, 6), kTwoPi}, {Pi(11, 6), kTwoPi}}},
      {"tan 2x = 1", Trig::kTan, {Number(2), Number(0)}, Number(1), {{Pi(1, 8), Pi(1, 2)}}},
      {"tan x = -√3", Trig::kTan, plainX, Neg(Sqrt(Number(3))), {{Pi(2, 3), Pi(1)}}},
      {"sin x = 1/4",
       Trig::kSin,
       plainX,
       Number(1, 4),
       {{arcsinQuarter, kTwoPi}, {Sub(Pi(1), arcsinQuarter), kTwoPi}}},
      {"cos x = -1/4",
       Trig::kCos,
       plainX,
       Number(-1, 4),
       {{Sub(Pi(1), arctanRoot15), kTwoPi}, {Add(Pi(1), arctanRoot15), kTwoPi}}},
      {"tan x = 2", Trig::kTan, plainX, Number(2), {{Apply(Op::kArctan, Number(2)), Pi(1)}}},
      // u = x + π/3: u = π/6, 5π/6
      {"sin(x + π/3) = 1/2",
       Trig::kSin,
       {Number(1), Pi(1, 3)},
       Number(1, 2),
       {{Pi(-1, 6), kTwoPi}, {Pi(1, 2), kTwoPi}}},
      // u = 1 - 2x = π/2 + 2kπ: x = (1 - π/2)/2 - kπ
      {"sin(1 - 2x) = 1",
       Trig::kSin,
       {Number(-2), Number(1)},
       Number(1),
       {{Sub(Number(1, 2), Pi(1, 4)), Pi(1)}}},
      {"sin x = 2", Trig::kSin, plainX, Number(2), {}},
      {"cos 3x = -3/2", Trig::kCos, {Number(3), Number(0)}, Number(-3, 2), {}},
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<SolutionFamily>> s = SolveBasic(c.f, c.u, c.c);
    ASSERT_TRUE(s) << c.what;
    EXPECT_EQ(Written(*s), Expected(c.families)) << c.what;
  }
}

TEST(TrigEquations, EquationsPolynomialInSineOrCosine) {
  struct Case {
    const char* g;
    std::vector<std::pair<Expr, Expr>> families;
  };
  const Case cases[] = {
      // cos x = 1 or -1/2
      {"2*cos(x)^2-cos(x)-1", {{Number(0), kTwoPi}, {Pi(2, 3), kTwoPi}, {Pi(4, 3), kTwoPi}}},
      // sin x = 1 or -1/2
      {"2*sin(x)^2-sin(x)-1", {{Pi(1, 2), kTwoPi}, {Pi(7, 6), kTwoPi}, {Pi(11, 6), kTwoPi}}},
      // 2(1 - cos²x) + 3cos x = 0: cos x = -1/2 (or 2)
      {"2*sin(x)^2+3*cos(x)", {{Pi(2, 3), kTwoPi}, {Pi(4, 3), kTwoPi}}},
      // cos 2x = 0 with its argument: x = π/4 + kπ/2
      {"cos(2*x)", {{Pi(1, 4), Pi(1, 2)}}},
      {"sin(x)^2-1/4", {{Pi(1, 6), Pi(1)}, {Pi(5, 6), Pi(1)}}},
      {"sin(x)^2+1", {}},
      // a cubic in cos x with three real zeros: cos x = cos(2π/9), cos(4π/9), cos(8π/9)
      {"8*cos(x)^3-6*cos(x)+1",
       {{Pi(2, 9), kTwoPi},
        {Pi(4, 9), kTwoPi},
        {Pi(8, 9), kTwoPi},
        {Pi(10, 9), kTwoPi},
        {Pi(14, 9), kTwoPi},
        {Pi(16, 9), kTwoPi}}},
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<SolutionFamily>> s = SolveTrigEquation(Read(c.g));
    ASSERT_TRUE(s) << c.g;
    EXPECT_EQ(Written(*s), Expected(c.families)) << c.g;
  }
}

TEST(TrigEquations, OtherEquationsGiveNothing) {
  const char* cases[] = {
      "sin(x)-x",             // x outside the sine
      "sin(x^2)-1/2",         // an argument that is not linear
      "sin(x)+cos(x)-1",      // odd powers of both
      "sin(x)-cos(2*x)",      // two arguments
      "sin(x)^5-sin(x)+1/2",  // a quintic without closed form
      "sin(x)^4-4*sin(x)+1",  // a quartic whose resolvent has no rational zero
      "exp(x)-2",             // no sine or cosine
  };
  for (const char* g : cases) EXPECT_FALSE(SolveTrigEquation(Read(g))) << g;
}

TEST(TrigEquations, SolutionsInAWindow) {
  const std::optional<std::vector<SolutionFamily>> s =
      SolveBasic(Trig::kSin, {Number(1), Number(0)}, Number(1, 2));
  ASSERT_TRUE(s);
  const double pi = 3.14159265358979323846;
  struct Case {
    double from, to;
    std::vector<Expr> expected;
  };
  const Case cases[] = {
      {0, 2 * pi, {Pi(1, 6), Pi(5, 6)}},
      {-2 * pi, 2 * pi, {Pi(-11, 6), Pi(-7, 6), Pi(1, 6), Pi(5, 6)}},
      {pi / 6, pi / 6 + 1e-9, {Pi(1, 6)}},  // an end is in the window
      {1, 2, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ExactNumber> got = SolutionsIn(*s, c.from, c.to);
    std::vector<std::string> written, expected;
    for (const ExactNumber& n : got) written.push_back(Plain(n.value));
    for (const Expr& e : c.expected) expected.push_back(Plain(e));
    EXPECT_EQ(written, expected) << c.from << " " << c.to;
  }
}

// Against a scan in doubles: for every pair of argument and value, as many solutions in
// [-10; 10] as g changes sign there, each a zero of g (a family missed, a first solution
// taken into the wrong period or a wrong step would each show).
TEST(TrigEquations, WindowsAgreeWithAScan) {
  const std::pair<Expr, Expr> arguments[] = {{Number(1), Number(0)},
                                             {Number(2), Number(1)},
                                             {Number(-3), Pi(1, 4)},
                                             {Number(1, 2), Number(-2)}};
  for (const Trig f : {Trig::kSin, Trig::kCos, Trig::kTan}) {
    for (const auto& [a, b] : arguments) {
      for (long n = -7; n <= 7; ++n) {
        const Rational c(n, 8);
        const std::optional<std::vector<SolutionFamily>> s = SolveBasic(f, {a, b}, Number(c));
        ASSERT_TRUE(s);
        const double ad = *ValueOf(a), bd = *ValueOf(b), cd = static_cast<double>(c);
        // tan u = c where sin u - c·cos u = 0 (cos u = 0 gives sin u = ±1)
        const auto g = [&](double x) {
          const double u = ad * x + bd;
          return f == Trig::kSin   ? std::sin(u) - cd
                 : f == Trig::kCos ? std::cos(u) - cd
                                   : std::sin(u) - cd * std::cos(u);
        };
        int changes = 0;
        for (double x = -10; x < 10; x += 1e-3) changes += (g(x) < 0) != (g(x + 1e-3) < 0);
        const std::vector<ExactNumber> got = SolutionsIn(*s, -10, 10);
        EXPECT_EQ(static_cast<int>(got.size()), changes)
            << static_cast<int>(f) << " " << Plain(a) << " " << Plain(b) << " " << n;
        for (const ExactNumber& z : got) EXPECT_NEAR(g(z.approx), 0, 1e-12);
      }
    }
  }
}

}  // namespace
}  // namespace curvatel::symbolic
