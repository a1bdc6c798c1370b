// Plotting a SampleTable as a curve: each column a point in its own pixel column,
// consecutive points joined by lines, values beyond +-100000 breaking the curve, and
// points above or below the GraphArea held on its top or bottom edge.
//
// The pixel row is clamped to the GraphArea in Real before it becomes a whole number,
// so no value and no scale can overflow the conversion.
#include "graphics/plot_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics_screen.h"
#include "state/reference_frame.h"
#include "state/saved_graph_image.h"

namespace curvatel {
namespace {

constexpr Real kPlotLimit = 100000;  // values beyond it (either sign) break the curve
constexpr uint8_t kRunStartColour = 9;
constexpr uint8_t kFrameColour = 14;

// The pixel row of value v, held on the GraphArea's top or bottom edge. Clamping before
// rounding gives the same row as rounding first, since both edges are whole numbers.
int16_t PixelRow(const ReferenceFrame& frame, Real v) {
  const Real row = static_cast<Real>(frame.OriginY) - static_cast<Real>(frame.PixelsPerUnitY) * v;
  const Real held =
      std::clamp(row, static_cast<Real>(kGraphAreaTop), static_cast<Real>(kGraphAreaBottom));
  return static_cast<int16_t>(std::round(held));
}

}  // namespace

void PlotCurve(pc::GraphicsPage& page, const ReferenceFrame& frame, const SampleTable& table,
               uint8_t colour, int firstColumn) {
  PlotCurveColumns(page, frame, table, colour, firstColumn, kSampleColumns + 1 - firstColumn);
}

void PlotCurveColumns(pc::GraphicsPage& page, const ReferenceFrame& frame, const SampleTable& table,
                      uint8_t colour, int firstColumn, int lastColumn) {
  SetDrawColour(page, colour);
  bool runStarts = true;
  int16_t previousX = 0, previousY = 0;
  for (int i = std::max(firstColumn, 1); i <= std::min(lastColumn, kSampleColumns); ++i) {
    const Real v = table[i];
    // Written so that a value that is not a number breaks the curve too.
    if (!(v >= -kPlotLimit && v <= kPlotLimit)) {
      runStarts = true;
      continue;
    }
    const auto x = static_cast<int16_t>(kGraphAreaLeft + i);
    const int16_t y = PixelRow(frame, v);
    if (runStarts) {
      curvatel::PutPixel(page, x, y, kRunStartColour);
      runStarts = false;
    } else {
      Line(page, previousX, previousY, x, y);
    }
    previousX = x;
    previousY = y;
  }
  SetDrawColour(page, kFrameColour);
  Rectangle(page, kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom);
}

}  // namespace curvatel
