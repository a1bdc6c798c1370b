// Placeholder bodies, replaced by the real implementation.
#include "graphics/reference_drawing.h"
#include "shell/program_state.h"

namespace curvatel {
void DrawReference(ProgramState&) {}
void DrawCalibratedAxes(ProgramState&) {}
void DrawGrid(ProgramState&) {}
void DrawFrame(ProgramState&) {}
}  // namespace curvatel
