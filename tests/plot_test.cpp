// Curve plotting on the default frame (origin row 108, 14 pixels a unit): the pixel
// rows of values, the clamp to the GraphArea, breaks beyond +-100000 and for values
// that are not numbers, the colour-9 pixel that starts a run, the plotted columns and
// the closing frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "graphics/plot_curve.h"
#include "graphics/reference_frame.h"
#include "support/expected_page.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::ExpectedPage;
using test::PageDifferences;
using test::TestPc;

constexpr uint8_t kCurve = 12;
constexpr uint8_t kRunStart = 9;
constexpr uint8_t kYellow = 14;
constexpr Real kBreak = 1e6;  // beyond +-100000: no point

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.EnterGraphics();
    m.s().Reference = DefaultReference();
    for (int i = 1; i <= kSampleColumns; ++i) table[i] = kBreak;
  }
  uint8_t At(int x, int y) { return m.page().Pixel(x, y); }
  // Pixels of the curve's own colour outside the rows 10 to 210 or on pixel column 300.
  int PixelsOutsideTheArea() {
    int n = 0;
    for (int y = 0; y < pc::kPageHeight; ++y)
      for (int x = 0; x < pc::kPageWidth; ++x) {
        const bool inside = x > 300 && x <= 600 && y >= 10 && y <= 210;
        if (!inside && (At(x, y) == kCurve || At(x, y) == kRunStart)) ++n;
      }
    return n;
  }
  // A line between neighbouring pixel columns x and x + 1 covering rows `from` to `to`
  // has exactly one pixel on each of those rows.
  void ExpectJoined(int x, int from, int to) {
    for (int y = from; y <= to; ++y) {
      SCOPED_TRACE("row " + std::to_string(y));
      EXPECT_EQ((At(x, y) == kCurve) + (At(x + 1, y) == kCurve), 1);
    }
  }

  TestPc m;
  SampleTable table;
};

TEST_F(PlotTest, IsolatedValuesLieOnTheirRowsAsSingleColourNinePixels) {
  struct Point {
    int column;
    Real value;
    int row;
  };
  // The halves (14 x 0.25 = 3.5 and so on) round away from zero, not to even.
  const Point points[] = {
      {10, 0, 108},     {20, -7, 206},       {30, 3.5, 59},  {40, -3.5, 157},
      {50, 0.25, 105},  {60, -0.25, 112},    {70, 1.25, 91}, {80, -1.25, 126},
      {90, 100000, 10}, {100, -100000, 210}, {110, 7.5, 10}, {120, -8, 210},
  };
  for (const Point& p : points) table[p.column] = p.value;
  PlotCurve(m.page(), m.s().Reference, table, kCurve, 1);

  ExpectedPage expected;
  for (const Point& p : points) expected.Set(300 + p.column, p.row, kRunStart);
  expected.Rectangle(300, 10, 600, 210, kYellow);
  EXPECT_EQ(PageDifferences(m.page(), expected), "");
  EXPECT_EQ(m.page().drawColour, kYellow);
}

TEST_F(PlotTest, ValuesOutOfSightAreHeldOnTheEdges) {
  table[20] = 7.5;  // row 3, held at 10
  table[21] = 0;
  table[40] = -8;  // row 220, held at 210
  table[41] = 0;
  table[60] = 1000;  // as near a pole: from the top edge to the bottom edge
  table[61] = -1000;
  table[80] = 1e5;  // the limits themselves are plotted
  table[81] = -1e5;
  PlotCurve(m.page(), m.s().Reference, table, kCurve, 1);

  EXPECT_EQ(PixelsOutsideTheArea(), 0);
  ExpectJoined(320, 11, 108);
  ExpectJoined(340, 108, 209);
  ExpectJoined(360, 11, 209);
  ExpectJoined(380, 11, 209);
}

TEST_F(PlotTest, ValuesBeyondTheLimitsAndValuesThatAreNotNumbersBreakTheCurve) {
  const Real breakers[] = {100000.5, -100000.5, std::numeric_limits<Real>::quiet_NaN(),
                           std::numeric_limits<Real>::infinity(),
                           -std::numeric_limits<Real>::infinity()};
  int column = 10;
  for (Real b : breakers) {
    SCOPED_TRACE(b);
    table[column] = 0;
    table[column + 1] = b;
    table[column + 2] = 3.5;  // starts a new run: a single pixel, not a line from row 108
    column += 20;
  }
  PlotCurve(m.page(), m.s().Reference, table, kCurve, 1);

  ExpectedPage expected;
  for (int c = 10; c < column; c += 20) {
    expected.Set(300 + c, 108, kRunStart);
    expected.Set(300 + c + 2, 59, kRunStart);
  }
  expected.Rectangle(300, 10, 600, 210, kYellow);
  EXPECT_EQ(PageDifferences(m.page(), expected), "");
}

TEST_F(PlotTest, ATableBeyondTheLimitsEverywhereDrawsOnlyTheFrame) {
  PlotCurve(m.page(), m.s().Reference, table, kCurve, 1);
  ExpectedPage expected;
  expected.Rectangle(300, 10, 600, 210, kYellow);
  EXPECT_EQ(PageDifferences(m.page(), expected), "");
}

TEST_F(PlotTest, FirstColumnLeavesOutColumnsAtBothEnds) {
  struct ColumnsCase {
    int firstColumn;
    int firstPixel, lastPixel;  // of the curve on row 108
  };
  // Pixel column 600 is the frame's right edge and always yellow.
  const ColumnsCase cases[] = {{1, 301, 599}, {2, 302, 599}, {3, 303, 598}};
  for (const ColumnsCase& c : cases) {
    SCOPED_TRACE(c.firstColumn);
    TestPc fresh;
    fresh.EnterGraphics();
    fresh.s().Reference = DefaultReference();
    SampleTable zeros;
    PlotCurve(fresh.page(), fresh.s().Reference, zeros, kCurve, c.firstColumn);

    ExpectedPage expected;
    expected.Line(c.firstPixel, 108, c.lastPixel, 108, kCurve);
    expected.Rectangle(300, 10, 600, 210, kYellow);
    EXPECT_EQ(PageDifferences(fresh.page(), expected), "");
  }
}

TEST_F(PlotTest, AColumnRangeEndsAtItsLastColumn) {
  table[298] = 0;
  table[299] = 0;
  table[300] = 5;  // not plotted: no line climbs from row 108 at pixel 599
  PlotCurveColumns(m.page(), m.s().Reference, table, kCurve, 1, 299);

  ExpectedPage expected;
  expected.Line(598, 108, 599, 108, kCurve);
  expected.Rectangle(300, 10, 600, 210, kYellow);
  EXPECT_EQ(PageDifferences(m.page(), expected), "");
}

TEST_F(PlotTest, AHugeUnitIsClampedWithoutOverflow) {
  ReferenceFrame& frame = m.s().Reference;
  frame.YMin = 0;
  frame.YMax = 1e-7;  // 2e9 pixels a unit
  ASSERT_TRUE(ComputeScale(frame));
  table[10] = 1;       // 2e9 rows above the origin
  table[11] = -99999;  // about 2e14 rows below
  PlotCurve(m.page(), m.s().Reference, table, kCurve, 1);
  EXPECT_EQ(PixelsOutsideTheArea(), 0);
  ExpectJoined(310, 11, 209);
}

}  // namespace
}  // namespace curvatel
