// Placeholder bodies, replaced by the real implementation.
#include "curves/derived_curves.h"
#include "shell/program_state.h"

namespace curvatel {
void ComputeFirstDerivative(ProgramState&) {}
void ComputeSecondDerivative(ProgramState&) {}
void ComputeIntegralFunction(ProgramState&, Real) {}
}  // namespace curvatel
