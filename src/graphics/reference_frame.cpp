// Placeholder bodies, replaced by the real implementation.
#include "graphics/reference_frame.h"
#include "shell/program_state.h"

namespace curvatel {
void SetDefaultReference(ProgramState&) {}
bool ComputeScale(ReferenceFrame&) { return false; }
void ChangeReference(ProgramState&) {}
}  // namespace curvatel
