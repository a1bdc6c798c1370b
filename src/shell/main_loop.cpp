// Placeholder bodies, replaced by the real implementation.
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace curvatel {
int RunProgram(ProgramState&) { return 0; }
void ShowMainMenu(ProgramState&) {}
void DrawTextBox(ProgramState&, int, int, int, int, int, int) {}
void AskOverlay(ProgramState&) {}
void AskCurveColour(ProgramState&, uint8_t&) {}
void PrepareGraphPage(ProgramState&, bool) {}
}  // namespace curvatel
