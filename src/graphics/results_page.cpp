// Placeholder bodies, replaced by the real implementation.
#include "graphics/results_page.h"
#include "shell/program_state.h"

namespace curvatel {
void CaptureGraphArea(ProgramState&) {}
void ShowResultsPage(ProgramState&) {}
}  // namespace curvatel
