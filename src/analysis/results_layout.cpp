// The shared layout of the analyses' text column.
//
// The column stays well inside 16 bits: the full list writes at most four headings and
// fewer than 1200 result lines (about 14400 pixels from the top).
#include "analysis/results_layout.h"

#include <cstdint>

#include "expr/number_text.h"
#include "platform/graphics_screen.h"

namespace curvatel {
namespace {

constexpr int16_t kColumnLeft = 5;
constexpr int16_t kFirstHeadingTop = 24;
constexpr int16_t kLineStep = 12;

}  // namespace

void WriteAnalysisHeading(pc::GraphicsPage& page, ResultsColumn& column, uint8_t colour,
                          std::string_view heading) {
  SetDrawColour(page, colour);
  column.x = kColumnLeft;
  column.y = column.fullList ? static_cast<int16_t>(column.y + kLineStep) : kFirstHeadingTop;
  OutTextXY(page, column.x, column.y, heading);
}

void WriteResultLine(pc::GraphicsPage& page, ResultsColumn& column, const Text& line) {
  column.x = kColumnLeft;
  column.y = static_cast<int16_t>(column.y + kLineStep);
  OutTextXY(page, column.x, column.y, line.View());
}

Text ResultNumber(Real value) {
  return Text(FormatFixed(value, 2, 2));
}

}  // namespace curvatel
