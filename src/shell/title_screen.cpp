// Placeholder bodies, replaced by the real implementation.
#include "shell/title_screen.h"
#include "shell/program_state.h"

namespace curvatel {
void ShowTitleScreen(ProgramState&) {}
void ShowColourLegend(ProgramState&) {}
}  // namespace curvatel
