// A part without x that has no value leaves f without a value anywhere: the domain over
// ℝ is empty, and the condition it breaks is the one written (by hand: x·2/0 divides by
// 0, 0^0 has no value in the program's language, ln 0 and √(-1) none either); a constant
// that has a value takes nothing away (x/(x - 1) keeps its one condition).
#include <gtest/gtest.h>

#include "symbolic/domain.h"
#include "trees.h"

namespace curvatel::symbolic {
namespace {

TEST(EmptyDomain, APartWithoutValueLeavesNoX) {
  struct Case {
    const char* text;
    bool empty;
    const char* condition;
  };
  const Case cases[] = {
      {"(x*2)/(0)", true, "0 ≠ 0"},
      {"0^0+x", true, "0 ≠ 0"},
      {"ln(0)+x", true, "0 > 0"},
      {"sqrt(0-1)*x", true, "-1 ≥ 0"},
      {"x/(x-1)+ln(2)", false, "x - 1 ≠ 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RealDomain d = FindRealDomain(testing::Read(c.text));
    ASSERT_TRUE(d.solved);
    EXPECT_EQ(d.pieces.empty(), c.empty);
    ASSERT_EQ(d.conditions.size(), 1u);
    EXPECT_EQ(ConditionText(d.conditions[0]), c.condition);
  }
}

}  // namespace
}  // namespace curvatel::symbolic
