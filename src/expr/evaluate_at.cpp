// Placeholder bodies, replaced by the real implementation.
#include "expr/evaluate_at.h"

namespace curvatel {
Text XText(Real) { return {}; }
void SubstituteX(Text&, Real) {}
Evaluation EvaluateAt(const Text&, Real) { return {}; }
}  // namespace curvatel
