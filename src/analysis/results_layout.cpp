// The shared layout of the analyses' text column, kept in ProgramState's ResultsCursor.
//
// The cursor stays well inside 16 bits: the full list writes at most four headings and
// fewer than 1200 result lines (about 14400 pixels from the top).
#include "analysis/results_layout.h"

#include <cstdint>

#include "expr/number_text.h"
#include "platform/graphics_screen.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

constexpr int16_t kColumnLeft = 5;
constexpr int16_t kFirstHeadingTop = 24;
constexpr int16_t kLineStep = 12;

}  // namespace

void WriteAnalysisHeading(ProgramState& s, uint8_t colour, std::string_view heading) {
  SetDrawColour(s, colour);
  ResultsCursorPosition& cursor = s.ResultsCursor;
  cursor.x = kColumnLeft;
  cursor.y = s.FullListMode ? static_cast<int16_t>(cursor.y + kLineStep) : kFirstHeadingTop;
  OutTextXY(s, cursor.x, cursor.y, heading);
}

void WriteResultLine(ProgramState& s, const Text& line) {
  ResultsCursorPosition& cursor = s.ResultsCursor;
  cursor.x = kColumnLeft;
  cursor.y = static_cast<int16_t>(cursor.y + kLineStep);
  OutTextXY(s, cursor.x, cursor.y, line.View());
}

Text ResultNumber(Real value) {
  return Text(FormatFixed(value, 2, 2));
}

}  // namespace curvatel
