// The sampling of a function text into its table over the 300 columns of a frame.
#pragma once

#include "expr/real.h"
#include "expr/text.h"
#include "state/sample_table.h"

namespace curvatel {

struct ReferenceFrame;

// The x of column i (1-300): (300 + i - OriginX) / PixelsPerUnitX.
Real ColumnX(const ReferenceFrame& frame, int i);
// The text's value at the x of each column, as the evaluator gives it.
SampleTable SampleFunction(const Text& text, const ReferenceFrame& frame);

}  // namespace curvatel
