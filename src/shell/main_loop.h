// The pieces of the main loop that the shell's screens share: the menu, the text
// boxes, the questions the loop asks (overlay, colour) and the graph page.
#pragma once

#include <cstdint>

namespace curvatel {

struct ProgramState;

void ShowMainMenu(ProgramState& s);
void DrawTextBox(ProgramState& s, int left, int top, int right, int bottom, int textColour,
                 int backgroundColour);
void AskOverlay(ProgramState& s);
void AskCurveColour(ProgramState& s, uint8_t& colour);
// Enters graphics mode, draws the reference and, when putBack, puts the
// SavedGraphImage back at (300, 10).
void PrepareGraphPage(ProgramState& s, bool putBack);

}  // namespace curvatel
