// The reference frame: the defaults and the derivation of units and origin from the
// four intervals, including the intervals that must be refused.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/reference_frame.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

// Only the intervals are set; units, origin and style keep the values a new ReferenceFrame starts
// with.
ReferenceFrame Frame(Real xMin, Real xMax, Real yMin, Real yMax) {
  ReferenceFrame f;
  f.XMin = xMin;
  f.XMax = xMax;
  f.YMin = yMin;
  f.YMax = yMax;
  return f;
}

TEST(DefaultReference, IsTheGriddedTwentyByFourteenFrame) {
  const ReferenceFrame f = DefaultReference();
  EXPECT_EQ(f.XMin, -10);
  EXPECT_EQ(f.XMax, 10);
  EXPECT_EQ(f.YMin, -7);
  EXPECT_EQ(f.YMax, 7);
  EXPECT_EQ(f.PixelsPerUnitX, 15);
  // 200 / 14 is 14.29, rounded to 14. The origin row uses the rounded unit, 10 + 7 * 14 = 108, and
  // so is not the middle row 110.
  EXPECT_EQ(f.PixelsPerUnitY, 14);
  EXPECT_EQ(f.OriginX, 450);
  EXPECT_EQ(f.OriginY, 108);
  EXPECT_EQ(f.FrameStyle, kGridded);
}

struct ScaleCase {
  const char* name;
  Real xMin, xMax, yMin, yMax;
  int32_t unitX, unitY, originX, originY;
};

TEST(ComputeScale, DerivesUnitsAndOriginRoundingHalvesAwayFromZero) {
  // The units are 300 / (XMax - XMin) and 200 / (YMax - YMin), rounded. The origin is 300 - XMin *
  // unitX and 10 + YMax * unitY, with the product rounded: for XMin = -2.5 it is -37.5, rounded to
  // -38, which gives 338. Reversed 8 to 0 gives a unit of -38 and 300 + 304 = 604.
  const ScaleCase cases[] = {
      {"defaults", -10, 10, -7, 7, 15, 14, 450, 108},
      {"x 0..8: 37.5 rounds up", 0, 8, -7, 7, 38, 14, 300, 108},
      {"x -2.5..17.5: -37.5 rounds to -38", -2.5, 17.5, -7, 7, 15, 14, 338, 108},
      {"y -1..1", -10, 10, -1, 1, 15, 100, 450, 110},
      {"x 5..15: origin left of the screen", 5, 15, -7, 7, 30, 14, 150, 108},
      {"reversed intervals: negative units", 10, -10, 7, -7, -15, -14, 450, 108},
      {"reversed x 8..0: -37.5 rounds to -38", 8, 0, -7, 7, -38, 14, 604, 108},
      {"width 600 and height 400: 0.5 rounds to 1", -300, 300, -200, 200, 1, 1, 600, 210},
      {"far but representable", 1e6, 1e6 + 1, -7, 7, 300, 14, -299999700, 108},
      {"all y below zero", -10, 10, -20, -10, 15, 20, 450, -190},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceFrame f = Frame(c.xMin, c.xMax, c.yMin, c.yMax);
    ASSERT_TRUE(ComputeScale(f));
    EXPECT_EQ(f.PixelsPerUnitX, c.unitX);
    EXPECT_EQ(f.PixelsPerUnitY, c.unitY);
    EXPECT_EQ(f.OriginX, c.originX);
    EXPECT_EQ(f.OriginY, c.originY);
    // The intervals themselves are never touched.
    EXPECT_EQ(f.XMin, c.xMin);
    EXPECT_EQ(f.YMax, c.yMax);
  }
}

struct RefusedCase {
  const char* name;
  Real xMin, xMax, yMin, yMax;
};

TEST(ComputeScale, RefusesAFrameItCannotDrawAndLeavesTheFrameUnchanged) {
  // A unit that rounds to 0 is refused: 200 / 401 is just under 0.5, while a height of 400 passes
  // with exactly 0.5. The origin is checked as well: at XMin = 1e7 the unit of 300 is fine, but
  // the product 3e9 exceeds 2147483647.
  const RefusedCase cases[] = {
      {"zero width", 3, 3, -7, 7},
      {"zero height", -10, 10, 2, 2},
      {"width above 600: unit 0", -400, 400, -7, 7},
      {"height above 400: unit 0", -10, 10, -200.5, 200.5},
      {"reversed width above 600", 400, -400, -7, 7},
      {"unit beyond 32 bits", 0, 1e-9, -7, 7},
      {"height unit beyond 32 bits", -10, 10, 0, 1e-12},
      {"origin x beyond 32 bits", 1e7, 1e7 + 1, -7, 7},
      {"origin y beyond 32 bits", -10, 10, 1e8 - 1, 1e8},
      {"origin x below 32 bits", -1e7 - 1, -1e7, -7, 7},
      {"huge interval ends", -1.7e38, 1.7e38, -7, 7},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceFrame f = Frame(c.xMin, c.xMax, c.yMin, c.yMax);
    // Five distinct values, none of them a result of these cases, so that a partial write before
    // the refusal shows up.
    f.PixelsPerUnitX = 11;
    f.PixelsPerUnitY = 12;
    f.OriginX = 13;
    f.OriginY = 14;
    f.FrameStyle = 3;
    EXPECT_FALSE(ComputeScale(f));
    EXPECT_EQ(f.PixelsPerUnitX, 11);
    EXPECT_EQ(f.PixelsPerUnitY, 12);
    EXPECT_EQ(f.OriginX, 13);
    EXPECT_EQ(f.OriginY, 14);
    EXPECT_EQ(f.FrameStyle, 3);
  }
}

}  // namespace
}  // namespace curvatel
