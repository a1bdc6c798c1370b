// The layout every analysis shares on the graphics page: where its heading and each
// of its result lines go, and how a reported number is written.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

struct ProgramState;

// Sets the analysis' drawing colour, which heading and lines share, and draws the
// heading at x 5: at y 24 for a single analysis, 12 pixels below the last line written
// when the full list runs.
void WriteAnalysisHeading(ProgramState& s, uint8_t colour, std::string_view heading);
// Draws a result line 12 pixels below the previous one, at x 5. There is no limit:
// lines below the page are clipped by it.
void WriteResultLine(ProgramState& s, const Text& line);
// A reported value: fixed point, two decimals, at least two characters wide.
Text ResultNumber(Real value);

}  // namespace curvatel
