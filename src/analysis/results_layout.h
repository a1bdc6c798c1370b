// The layout every analysis shares on the graphics page: where its heading and each
// of its result lines go, and how a reported number is written.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/real.h"
#include "expr/text.h"
#include "pc/graphics_page.h"

namespace curvatel {

// Where the last heading or line of the analyses' text column was written, and whether
// the full list runs (its analyses follow one another in one column).
struct ResultsColumn {
  int16_t x = 0;
  int16_t y = 0;
  bool fullList = false;
};

// Sets the analysis' drawing colour, which heading and lines share, and draws the
// heading at x 5: at y 24 for a single analysis, 12 pixels below the last line written
// when the full list runs.
void WriteAnalysisHeading(pc::GraphicsPage& page, ResultsColumn& column, uint8_t colour,
                          std::string_view heading);
// Draws a result line 12 pixels below the previous one, at x 5. There is no limit:
// lines below the page are clipped by it.
void WriteResultLine(pc::GraphicsPage& page, ResultsColumn& column, const Text& line);
// A reported value: fixed point, two decimals, at least two characters wide.
Text ResultNumber(Real value);

}  // namespace curvatel
