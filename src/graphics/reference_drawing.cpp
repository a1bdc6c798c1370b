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
#include "state/program_state.h"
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

void FrameRectangle(ProgramState& s) {
  Rectangle(s, kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom);
}

// The x-axis line and its arrowhead at the right; only called when the axis is present.
void XAxis(ProgramState& s, int16_t y) {
  Line(s, kGraphAreaLeft, y, kGraphAreaRight, y);
}
void XArrowhead(ProgramState& s, int16_t y) {
  Line(s, kGraphAreaRight, y, kGraphAreaRight - 5, static_cast<int16_t>(y - 5));
  Line(s, kGraphAreaRight, y, kGraphAreaRight - 5, static_cast<int16_t>(y + 5));
}
// The y-axis line and its arrowhead at the top.
void YAxis(ProgramState& s, int16_t x) {
  Line(s, x, kGraphAreaTop, x, kGraphAreaBottom);
}
void YArrowhead(ProgramState& s, int16_t x) {
  Line(s, x, kGraphAreaTop, static_cast<int16_t>(x + 5), kGraphAreaTop + 5);
  Line(s, x, kGraphAreaTop, static_cast<int16_t>(x - 5), kGraphAreaTop + 5);
}

// The axes that lie within the frame, each with its arrowhead and, when withMarks, the
// unit marks across it (drawn after the axis line, before the arrowhead).
void DrawAxes(ProgramState& s, bool withMarks) {
  const ReferenceFrame& f = s.Reference;
  if (HasXAxis(f)) {
    const auto y = static_cast<int16_t>(f.OriginY);
    XAxis(s, y);
    if (withMarks) {
      ForEachPosition(MarkColumns(f), [&](int16_t c) {
        Line(s, c, static_cast<int16_t>(y - 2), c, static_cast<int16_t>(y + 2));
      });
    }
    XArrowhead(s, y);
  }
  if (HasYAxis(f)) {
    const auto x = static_cast<int16_t>(f.OriginX);
    YAxis(s, x);
    if (withMarks) {
      ForEachPosition(MarkRows(f), [&](int16_t r) {
        Line(s, static_cast<int16_t>(x - 2), r, static_cast<int16_t>(x + 2), r);
      });
    }
    YArrowhead(s, x);
  }
}

}  // namespace

void DrawReference(ProgramState& s) {
  switch (s.Reference.FrameStyle) {
    case kCalibrated:
      DrawCalibratedAxes(s);
      break;
    case kGridded:
      DrawGrid(s);
      break;
    case kHidden:
      DrawFrame(s);
      break;
    default:
      break;  // no reference, and the drawing colour is left as it is
  }
}

void DrawCalibratedAxes(ProgramState& s) {
  SetDrawColour(s, kReferenceColour);
  FrameRectangle(s);
  DrawAxes(s, true);
}

void DrawGrid(ProgramState& s) {
  const ReferenceFrame& f = s.Reference;
  SetDrawColour(s, kGridColour);
  ForEachPosition(MarkColumns(f),
                  [&](int16_t c) { Line(s, c, kGraphAreaTop, c, kGraphAreaBottom); });
  ForEachPosition(MarkRows(f), [&](int16_t r) { Line(s, kGraphAreaLeft, r, kGraphAreaRight, r); });
  SetDrawColour(s, kReferenceColour);
  FrameRectangle(s);
  DrawAxes(s, false);
}

void DrawFrame(ProgramState& s) {
  SetDrawColour(s, kReferenceColour);
  FrameRectangle(s);
}

}  // namespace curvatel
