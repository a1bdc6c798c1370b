// Placeholder bodies, replaced by the real implementation.
#include "graphics/plot_curve.h"
#include "shell/program_state.h"

namespace curvatel {
void PlotCurve(ProgramState&, const SampleTable&, uint8_t, int) {}
void PlotCurveColumns(ProgramState&, const SampleTable&, uint8_t, int, int) {}
}  // namespace curvatel
