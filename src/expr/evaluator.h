// The expression evaluator: reads a function text that holds no variable and computes
// its value while it reads (recursive descent, no tree, nothing kept between calls).
#pragma once

#include <cstdint>

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

struct Evaluation {
  Real value = 0;
  bool ErrorFlag = false;       // reading stopped on a character, before the end
  int16_t ErrorPosition = 0;    // 1-based position in the prepared text where it stopped
};

Evaluation EvaluateText(const Text& text);

}  // namespace curvatel
