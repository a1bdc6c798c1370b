// The program's spine: start-up, the passes of the main loop, the entries they carry
// out and the graph and results pages every graphics entry shares.
#pragma once

namespace curvatel {

struct ProgramState;

// The whole run on the state's machine: start-up, passes until entry 16, shut-down;
// returns 0. The front-end may end it earlier by throwing pc::Halt.
int RunMainLoop(ProgramState& s);
// Start-up up to the main loop: graphics initialisation, default reference and
// functions, back to text mode, the title screen in its box (waits for Enter).
void StartUp(ProgramState& s);
// One pass: the menu screen, the choice, and the entry it names.
void RunMainLoopPass(ProgramState& s);
// Carries out the entry that s.MenuChoice names (1 to 16; other values do nothing).
void CarryOutEntry(ProgramState& s);
// Enters graphics mode, draws the reference and, when putBack, puts the
// SavedGraphImage back at (300, 10).
void PrepareGraphPage(ProgramState& s, bool putBack);
// Captures the GraphArea into the SavedGraphImage, draws the results page, waits for a
// key and returns in text mode.
void ShowResultsPage(ProgramState& s);

}  // namespace curvatel
