// Placeholder bodies, replaced by the real implementation.
#include "expr/evaluator.h"

namespace curvatel {
Evaluation EvaluateText(const Text&) { return {}; }
}  // namespace curvatel
