// Values at exact points: f(c) worked out with the special values of the school, each
// expected form written by hand and its value checked against mpmath (50 digits); and
// the points where no closed form of that kind exists, which give nothing.
#include "symbolic/exact_substitution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "symbolic/evaluate.h"
#include "trees.h"

namespace curvatel::symbolic {
namespace {

using testing::Pi;
using testing::Plain;
using testing::Read;
using testing::Root;

struct ValueCase {
  const char* function;
  Expr point;
  Expr form;     // the school's form, compared as a simplified tree
  double value;  // mpmath
};

TEST(ExactSubstitution, GivesTheSchoolsForm) {
  const ValueCase cases[] = {
      // the maximum of x + 2cos x at π/6
      {"x+2*cos(x)", Pi(1, 6), Add(Pi(1, 6), Root(3)), 2.2556495831671762},
      // the maximum of x·e^(-2x²) at 1/2
      {"x*exp(-2*x^2)", Number(1, 2), Mul(Number(1, 2), Apply(Op::kExp, Number(-1, 2))),
       0.3032653298563167},
      // x - 4arctan(x) at √3
      {"x-4*arctan(x)", Root(3), Sub(Root(3), Pi(4, 3)), -2.4567393972175137},
      {"sin(x)/cos(x)", Pi(1, 3), Root(3), 1.7320508075688772},  // tan
      {"sin(x)", Pi(-1, 6), Number(-1, 2), -0.5},
      {"cos(2*x)", Pi(1, 8), Div(Root(2), Number(2)), 0.7071067811865476},
      {"sin(x)", Pi(1, 12), Div(Sub(Root(6), Root(2)), Number(4)), 0.25881904510252074},
      {"cos(x)", Pi(7, 6), Div(Root(3), Number(-2)), -0.8660254037844386},
      {"arctan(x)", Number(-1), Pi(-1, 4), -0.7853981633974483},
      {"arctan(x)", Div(Number(1), Root(3)), Pi(1, 6), 0.5235987755982988},
      {"ln(x)", Apply(Op::kExp, Number(3)), Number(3), 3},
      {"exp(ln(x)+1)", Number(2), Mul(Number(2), ConstE()), 5.43656365691809},
      {"abs(x-2)", Root(3), Sub(Number(2), Root(3)), 0.2679491924311228},  // |u| by its sign
      {"sqrt(x^2)", Sub(Number(1), Root(2)), Sub(Root(2), Number(1)), 0.4142135623730951},
      {"sqrt(x)", Sub(Number(4), Mul(Number(2), Root(3))), Sub(Root(3), Number(1)),
       0.7320508075688773},  // a nested root that comes out
  };
  for (const ValueCase& c : cases) {
    const std::optional<Expr> v = ExactValueBySubstitution(Read(c.function), c.point);
    ASSERT_TRUE(v) << c.function;
    EXPECT_EQ(Format(*v, Notation::kPlain), Plain(c.form)) << c.function;
    const std::optional<double> d = ValueOf(*v);
    ASSERT_TRUE(d) << c.function;
    EXPECT_NEAR(*d, c.value, 1e-14 * (1 + std::fabs(c.value))) << c.function;
  }
}

TEST(ExactSubstitution, GivesNothingWithoutAClosedFormOrAValue) {
  const char* cases[][2] = {
      {"ln(x)", "0"},                                 // no value
      {"1/x", "0"},                                   // no value
      {"sqrt(x)", "-1"},                              // no value
      {"x/x", "0"},                                   // the simplified tree would have one
      {"sin(x)", "1"},                                // no special angle: a decimal is the answer
      {"x+cos(2*x)", "1/5"}, {"x+0.123456789", "0"},  // a long decimal is not passed off as exact
  };
  for (const auto& [function, point] : cases) {
    EXPECT_FALSE(ExactValueBySubstitution(Read(function), Read(point)))
        << function << " at " << point;
  }
}

}  // namespace
}  // namespace curvatel::symbolic
