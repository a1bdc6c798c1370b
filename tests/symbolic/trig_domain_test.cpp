// The points that sines and cosines in a denominator take out of the domain, each
// family worked out by hand; the divisors without a sine or cosine left to the rest of
// the domain; and a divisor whose zeros have no closed form, which gives nothing.
#include "symbolic/trig_domain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trees.h"

namespace curvatel::symbolic {
namespace {

using testing::FamilyText;
using testing::Pi;
using testing::Read;

TEST(TrigDomain, DivisorsWithSinesAndCosines) {
  struct Case {
    const char* f;
    std::vector<std::pair<Expr, Expr>> excluded;
  };
  const Case cases[] = {
      {"sin(x)/cos(x)", {{Pi(1, 2), Pi(1)}}},          // tan x: x ≠ π/2 + kπ
      {"1/sin(2*x-1)", {{Number(1, 2), Pi(1, 2)}}},    // 2x - 1 = kπ
      {"cos(x)/sin(x)", {{Number(0), Pi(1)}}},         // x ≠ kπ
      {"1/(sin(x)*cos(x))", {{Number(0), Pi(1, 2)}}},  // both: x ≠ kπ/2
      {"1/(sin(x)/cos(x))", {{Number(0), Pi(1, 2)}}},  // 1/tan x: both again
      {"x/(x^2-1)/cos(x)^2", {{Pi(1, 2), Pi(1)}}},     // x² - 1 is not this module's
      {"1/(2*cos(x)-1)", {{Pi(1, 3), Pi(2)}, {Pi(5, 3), Pi(2)}}},
      {"1/(x*sin(x/2))", {{Number(0), Pi(2)}}},  // x = 0 is the other divisor's
      {"1/(sin(x)+2)", {}},                      // never 0
      {"x^2+sin(x)", {}},                        // no divisor
      {"sin(x)/sin(x)", {{Number(0), Pi(1)}}},   // read as written
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<SolutionFamily>> got = TrigDenominatorExclusions(Read(c.f));
    ASSERT_TRUE(got) << c.f;
    std::vector<std::string> written, expected;
    for (const SolutionFamily& s : *got) written.push_back(FamilyText(s.first, s.step));
    for (const auto& [first, step] : c.excluded) expected.push_back(FamilyText(first, step));
    EXPECT_EQ(written, expected) << c.f;
  }
}

TEST(TrigDomain, DivisorsWithoutClosedFormGiveNothing) {
  for (const char* f : {"1/(x+sin(x))", "1/(sin(x)^5-sin(x)+1/2)", "1/(sin(x)-cos(2*x))"}) {
    EXPECT_FALSE(TrigDenominatorExclusions(Read(f))) << f;
  }
}

}  // namespace
}  // namespace curvatel::symbolic
