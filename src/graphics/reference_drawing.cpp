// Drawing the reference in the GraphArea: the frame, the axes with their unit marks or
// over a grid, or the frame alone, by FrameStyle.
//
// The unit positions are k units from the origin, counted towards each edge of the
// GraphArea; only those that fall inside the GraphArea are drawn. They are found
// directly, in 64-bit arithmetic, so an origin far off the screen costs nothing and no
// product k * unit can overflow.
#include "graphics/reference_drawing.h"

#include <algorithm>
#include <cstdint>

#include "pc/whole_numbers.h"
#include "platform/graphics_screen.h"
#include "state/reference_frame.h"
#include "state/saved_graph_image.h"

namespace curvatel {
namespace {

constexpr uint8_t kReferenceColour = 14;
constexpr uint8_t kGridColour = 7;

using pc::CeilDiv;
using pc::FloorDiv;

// The positions origin + k * step for k = 1 to count that lie within low..high, in the
// order of k. count is the truncated quotient of the distance to the edge by the unit;
// step is the unit, negated for the direction towards the lower edge.
struct UnitPositions {
  int64_t origin = 0;
  int64_t step = 1;
  int64_t first = 1;  // first k drawn
  int64_t last = 0;   // last k drawn; none when last < first
};

UnitPositions PositionsWithin(int64_t origin, int64_t step, int64_t count, int64_t low,
                              int64_t high) {
  UnitPositions p{origin, step, 1, count};
  // origin + k * step within low..high, for a step of either sign.
  const int64_t kFrom = step > 0 ? CeilDiv(low - origin, step) : CeilDiv(high - origin, step);
  const int64_t kTo = step > 0 ? FloorDiv(high - origin, step) : FloorDiv(low - origin, step);
  p.first = std::max<int64_t>(p.first, kFrom);
  p.last = std::min<int64_t>(p.last, kTo);
  return p;
}

// Every unit position on one axis: first towards the lower edge, then the upper one.
struct AxisPositions {
  UnitPositions towardsLow, towardsHigh;
};

// The mark columns (x) or mark rows (y) for an origin, a unit and the GraphArea's
// extent low..high along that axis.
AxisPositions MarkPositions(int32_t origin, int32_t unit, int low, int high) {
  const int64_t o = origin, u = unit;
  if (u == 0) return {};                     // only before the frame has been set: no positions
  const int64_t countLow = (o - low) / u;    // truncated toward zero
  const int64_t countHigh = (high - o) / u;  // likewise
  return {PositionsWithin(o, -u, countLow, low, high), PositionsWithin(o, u, countHigh, low, high)};
}

template <typename Draw>
void ForEachPosition(const AxisPositions& axis, Draw draw) {
  for (const UnitPositions* p : {&axis.towardsLow, &axis.towardsHigh}) {
    for (int64_t k = p->first; k <= p->last; ++k)
      draw(static_cast<int16_t>(p->origin + k * p->step));
  }
}

AxisPositions MarkColumns(const ReferenceFrame& f) {
  return MarkPositions(f.OriginX, f.PixelsPerUnitX, kGraphAreaLeft, kGraphAreaRight);
}
AxisPositions MarkRows(const ReferenceFrame& f) {
  return MarkPositions(f.OriginY, f.PixelsPerUnitY, kGraphAreaTop, kGraphAreaBottom);
}

// An axis may lie on an edge of the frame.
bool HasXAxis(const ReferenceFrame& f) {
  return f.OriginY >= kGraphAreaTop && f.OriginY <= kGraphAreaBottom;
}
bool HasYAxis(const ReferenceFrame& f) {
  return f.OriginX >= kGraphAreaLeft && f.OriginX <= kGraphAreaRight;
}

void FrameRectangle(pc::GraphicsPage& page) {
  Rectangle(page, kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom);
}

// The x-axis line and its arrowhead at the right; only called when the axis is present.
void XAxis(pc::GraphicsPage& page, int16_t y) {
  Line(page, kGraphAreaLeft, y, kGraphAreaRight, y);
}
void XArrowhead(pc::GraphicsPage& page, int16_t y) {
  Line(page, kGraphAreaRight, y, kGraphAreaRight - 5, static_cast<int16_t>(y - 5));
  Line(page, kGraphAreaRight, y, kGraphAreaRight - 5, static_cast<int16_t>(y + 5));
}
// The y-axis line and its arrowhead at the top.
void YAxis(pc::GraphicsPage& page, int16_t x) {
  Line(page, x, kGraphAreaTop, x, kGraphAreaBottom);
}
void YArrowhead(pc::GraphicsPage& page, int16_t x) {
  Line(page, x, kGraphAreaTop, static_cast<int16_t>(x + 5), kGraphAreaTop + 5);
  Line(page, x, kGraphAreaTop, static_cast<int16_t>(x - 5), kGraphAreaTop + 5);
}

// The axes that lie within the frame, each with its arrowhead and, when withMarks, the
// unit marks across it (drawn after the axis line, before the arrowhead).
void DrawAxes(pc::GraphicsPage& page, const ReferenceFrame& f, bool withMarks) {
  if (HasXAxis(f)) {
    const auto y = static_cast<int16_t>(f.OriginY);
    XAxis(page, y);
    if (withMarks) {
      ForEachPosition(MarkColumns(f), [&](int16_t c) {
        Line(page, c, static_cast<int16_t>(y - 2), c, static_cast<int16_t>(y + 2));
      });
    }
    XArrowhead(page, y);
  }
  if (HasYAxis(f)) {
    const auto x = static_cast<int16_t>(f.OriginX);
    YAxis(page, x);
    if (withMarks) {
      ForEachPosition(MarkRows(f), [&](int16_t r) {
        Line(page, static_cast<int16_t>(x - 2), r, static_cast<int16_t>(x + 2), r);
      });
    }
    YArrowhead(page, x);
  }
}

}  // namespace

void DrawReference(pc::GraphicsPage& page, const ReferenceFrame& frame) {
  switch (frame.FrameStyle) {
    case kCalibrated:
      DrawCalibratedAxes(page, frame);
      break;
    case kGridded:
      DrawGrid(page, frame);
      break;
    case kHidden:
      DrawFrame(page);
      break;
    default:
      break;  // no reference, and the drawing colour is left as it is
  }
}

void DrawCalibratedAxes(pc::GraphicsPage& page, const ReferenceFrame& frame) {
  SetDrawColour(page, kReferenceColour);
  FrameRectangle(page);
  DrawAxes(page, frame, true);
}

void DrawGrid(pc::GraphicsPage& page, const ReferenceFrame& frame) {
  SetDrawColour(page, kGridColour);
  ForEachPosition(MarkColumns(frame),
                  [&](int16_t c) { Line(page, c, kGraphAreaTop, c, kGraphAreaBottom); });
  ForEachPosition(MarkRows(frame),
                  [&](int16_t r) { Line(page, kGraphAreaLeft, r, kGraphAreaRight, r); });
  SetDrawColour(page, kReferenceColour);
  FrameRectangle(page);
  DrawAxes(page, frame, false);
}

void DrawFrame(pc::GraphicsPage& page) {
  SetDrawColour(page, kReferenceColour);
  FrameRectangle(page);
}

}  // namespace curvatel
