// The program's spine: start-up, the main loop with its 16-entry menu, shut-down, and
// the questions the loop asks itself (overlay, colour, integration constant).
#pragma once

#include <cstdint>

namespace curvatel {

struct ProgramState;

// Runs the whole program on s.machine; returns the exit status (0 after entry 16).
// The front-end may end the run earlier by throwing pc::Halt.
int RunProgram(ProgramState& s);

void ShowMainMenu(ProgramState& s);
void DrawTextBox(ProgramState& s, int left, int top, int right, int bottom, int textColour,
                 int backgroundColour);
void AskOverlay(ProgramState& s);
void AskCurveColour(ProgramState& s, uint8_t& colour);
// Enters graphics mode, draws the reference and, when putBack, puts the
// SavedGraphImage back at (300, 10).
void PrepareGraphPage(ProgramState& s, bool putBack);

}  // namespace curvatel
