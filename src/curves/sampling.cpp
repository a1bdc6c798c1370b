// Placeholder bodies, replaced by the real implementation.
#include "curves/sampling.h"
#include "shell/program_state.h"

namespace curvatel {
Real ColumnX(const ReferenceFrame&, int) { return 0; }
void SampleFunction(const ReferenceFrame&, const Text&, SampleTable&) {}
void LoadDefaultFunctions(ProgramState&) {}
void EnterFunction(ProgramState&, FunctionSlot) {}
}  // namespace curvatel
