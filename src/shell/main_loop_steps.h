// The steps of the main loop below RunProgram, declared for the loop's own files and
// for tests that drive one pass or one entry on a prepared ProgramState.
#pragma once

namespace curvatel {

struct ProgramState;

// The whole run on s.machine: start-up, passes until entry 16, shut-down; returns 0.
// The front-end may end it earlier by throwing pc::Halt.
int RunMainLoop(ProgramState& s);
// Start-up up to the main loop: graphics initialisation, default reference and
// functions, back to text mode, the title screen in its box (waits for Enter).
void StartUp(ProgramState& s);
// One pass: the menu screen, the choice, and the entry it names.
void RunMainLoopPass(ProgramState& s);
// Clears the screen and draws the two grey boxes, the legend and the yellow box.
void DrawMenuScreen(ProgramState& s);
// Carries out the entry that s.MenuChoice names (1 to 16; other values do nothing).
void CarryOutEntry(ProgramState& s);
// Entry 4's question for the integration constant, at the cursor; reads until a number.
void AskIntegrationConstant(ProgramState& s);

}  // namespace curvatel
