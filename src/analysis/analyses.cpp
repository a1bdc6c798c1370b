// Placeholder bodies, replaced by the real implementation.
#include "analysis/analyses.h"
#include "shell/program_state.h"

namespace curvatel {
void ListExtrema(ProgramState&) {}
void ListInflectionPoints(ProgramState&) {}
void ListZeros(ProgramState&) {}
void ListIntersections(ProgramState&) {}
void ListAll(ProgramState&) {}
}  // namespace curvatel
