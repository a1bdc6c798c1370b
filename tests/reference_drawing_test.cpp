// Drawing the reference: every pixel of the page for each style and for frames whose
// origin lies on an edge, off the GraphArea, far away, or whose units are negative.
// The expected pictures are painted here from the listed grid and mark positions.
#include "graphics/reference_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/reference_frame.h"
#include "support/expected_page.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::ExpectedPage;
using test::PageDifferences;
using test::TestPc;

constexpr uint8_t kYellow = 14;
constexpr uint8_t kGrey = 7;

// Both ends are included when the step lands on them, and a negative step counts down. The step
// must not be 0, or the loop would not end when from is at or beyond to.
std::vector<int> Steps(int from, int to, int step) {
  std::vector<int> v;
  for (int p = from; step > 0 ? p <= to : p >= to; p += step) v.push_back(p);
  return v;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The default frame's positions: 10 columns each side of 450, 7 rows each side of 108.
const std::vector<int> kDefaultColumns = Join(Steps(435, 300, -15), Steps(465, 600, 15));
// The unit of 14 is 200 / 14 rounded down, so seven rows below 108 end at 206, four short of the
// frame's lower edge at 210.
const std::vector<int> kDefaultRows = Join(Steps(94, 10, -14), Steps(122, 206, 14));

// These corners are the GraphArea, edges included: 301 columns by 201 rows.
void Frame(ExpectedPage& e) {
  e.Rectangle(300, 10, 600, 210, kYellow);
}
// Grid lines run the full width or height and may fall on the border, so the cases paint Grid
// first and let the yellow frame and axes cover the grey.
void Grid(ExpectedPage& e, const std::vector<int>& columns, const std::vector<int>& rows) {
  for (int c : columns) e.Line(c, 10, c, 210, kGrey);
  for (int r : rows) e.Line(300, r, 600, r, kGrey);
}
// An axis with its arrowhead and, for the calibrated style, its 5-pixel marks.
void XAxis(ExpectedPage& e, int y, const std::vector<int>& marks = {}) {
  e.Line(300, y, 600, y, kYellow);
  // A mark reaches two pixels to each side of the axis: for y = 108 it covers rows 106 to 110.
  for (int c : marks) e.Line(c, y - 2, c, y + 2, kYellow);
  e.Line(600, y, 595, y - 5, kYellow);
  e.Line(600, y, 595, y + 5, kYellow);
}
// The arrowhead is at the top, as y grows upwards. For an axis on column 300 the marks start at
// 298 and the arrowhead reaches 295, so both stick out to the left of the GraphArea and are
// expected there.
void YAxis(ExpectedPage& e, int x, const std::vector<int>& marks = {}) {
  e.Line(x, 10, x, 210, kYellow);
  for (int r : marks) e.Line(x - 2, r, x + 2, r, kYellow);
  e.Line(x, 10, x + 5, 15, kYellow);
  e.Line(x, 10, x - 5, 15, kYellow);
}

// The intervals are inputs only; units and origin come from ComputeScale, and paint builds the
// expected picture from literal positions, independent of the code under test.
struct DrawingCase {
  const char* name;
  Real xMin, xMax, yMin, yMax;
  uint8_t style;
  std::function<void(ExpectedPage&)> paint;
};

TEST(DrawReference, DrawsExactlyTheListedFrameAxesMarksAndGridLines) {
  // Column 300 is five units from the origin, 150 + 5 * 30, and column 600 is fifteen.
  const std::vector<int> wideColumns = Steps(300, 600, 30);  // unit 30, origin at 150
  const std::vector<int> everyColumn = Steps(300, 600, 1);
  const DrawingCase cases[] = {
      {"default frame, gridded", -10, 10, -7, 7, kGridded,
       [&](ExpectedPage& e) {
         Grid(e, kDefaultColumns, kDefaultRows);
         Frame(e);
         XAxis(e, 108);
         YAxis(e, 450);
       }},
      {"default frame, calibrated", -10, 10, -7, 7, kCalibrated,
       [&](ExpectedPage& e) {
         Frame(e);
         XAxis(e, 108, kDefaultColumns);
         YAxis(e, 450, kDefaultRows);
       }},
      {"default frame, hidden", -10, 10, -7, 7, kHidden, [](ExpectedPage& e) { Frame(e); }},
      {"x 0..8, y -1..1, gridded: y-axis on the left edge", 0, 8, -1, 1, kGridded,
       [](ExpectedPage& e) {
         // Column 566 is 300 + 7 * 38; the eighth unit would fall on 604, outside the area. Rows
         // 10 and 210 are 110 - 100 and 110 + 100, so the frame hides these two grid lines.
         Grid(e, Steps(338, 566, 38), {10, 210});
         Frame(e);
         XAxis(e, 110);
         YAxis(e, 300);
       }},
      {"x 0..8, y -1..1, calibrated: marks on rows 10 and 210", 0, 8, -1, 1, kCalibrated,
       [](ExpectedPage& e) {
         Frame(e);
         XAxis(e, 110, Steps(338, 566, 38));
         YAxis(e, 300, {10, 210});
       }},
      {"x 5..15, gridded: origin left of the area, no y-axis", 5, 15, -7, 7, kGridded,
       [&](ExpectedPage& e) {
         Grid(e, wideColumns, kDefaultRows);
         Frame(e);
         XAxis(e, 108);
       }},
      {"x 5..15, calibrated", 5, 15, -7, 7, kCalibrated,
       [&](ExpectedPage& e) {
         Frame(e);
         XAxis(e, 108, wideColumns);
       }},
      {"all y below zero: no x-axis, rows from the far origin", -10, 10, -20, -10, kGridded,
       [&](ExpectedPage& e) {
         // With a unit of 20 the origin row is 10 - 10 * 20 = -190, so y = -10 falls on row 10 and
         // y = -20 on row 210.
         Grid(e, kDefaultColumns, Steps(10, 210, 20));
         Frame(e);
         YAxis(e, 450);
       }},
      {"origin 2e9 columns to the right, unit 1", -1999999700, -1999999400, -7, 7, kGridded,
       [&](ExpectedPage& e) {
         // The origin column is 300 + 1999999700 = 2000000000, which still fits in 32 bits. The
         // visible columns must be found without the position overflowing.
         Grid(e, everyColumn, kDefaultRows);
         Frame(e);
         XAxis(e, 108);
       }},
      {"origin 1e9 columns to the left, unit 1, calibrated", 1e9, 1e9 + 300, -7, 7, kCalibrated,
       [&](ExpectedPage& e) {
         // Marks in neighbouring columns merge into a solid yellow band over rows 106 to 110.
         Frame(e);
         XAxis(e, 108, everyColumn);
       }},
      {"reversed intervals, gridded: axes only", 10, -10, 7, -7, kGridded,
       [](ExpectedPage& e) {
         // The units are -15 and -14, yet the origin stays at 450, 108, so the axes are those of
         // the default frame.
         Frame(e);
         XAxis(e, 108);
         YAxis(e, 450);
       }},
      {"reversed intervals, calibrated: no marks", 10, -10, 7, -7, kCalibrated,
       [](ExpectedPage& e) {
         Frame(e);
         XAxis(e, 108);
         YAxis(e, 450);
       }},
      {"style 0: nothing", -10, 10, -7, 7, 0, [](ExpectedPage&) {}},
      {"style 4: nothing", -10, 10, -7, 7, 4, [](ExpectedPage&) {}},
  };
  for (const DrawingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestPc m;
    m.EnterGraphics();
    ReferenceFrame& frame = m.s().Reference;
    frame.XMin = c.xMin;
    frame.XMax = c.xMax;
    frame.YMin = c.yMin;
    frame.YMax = c.yMax;
    // DrawReference relies on the units and origin stored here. A refusal ends the whole test,
    // since the remaining fields would not match the intervals.
    ASSERT_TRUE(ComputeScale(frame));
    frame.FrameStyle = c.style;

    DrawReference(m.page(), m.s().Reference);

    ExpectedPage expected;
    c.paint(expected);
    // An empty string means that no pixel differs, so a stray pixel outside the GraphArea fails
    // too.
    EXPECT_EQ(PageDifferences(m.page(), expected), "");
    // The drawn styles leave yellow; the others leave the colour of a fresh page.
    const bool drawn = c.style >= kCalibrated && c.style <= kHidden;
    EXPECT_EQ(m.page().drawColour, drawn ? kYellow : 15);
  }
}

}  // namespace
}  // namespace curvatel
