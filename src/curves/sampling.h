// The two function slots: sampling a function text into its table, and the defaults.
#pragma once

#include "expr/real.h"
#include "expr/text.h"
#include "state/sample_table.h"

namespace curvatel {

struct ProgramState;
struct ReferenceFrame;

// The x of column i (1-300): (300 + i - OriginX) / PixelsPerUnitX.
Real ColumnX(const ReferenceFrame& frame, int i);
void SampleFunction(const ReferenceFrame& frame, const Text& text, SampleTable& table);
void LoadDefaultFunctions(ProgramState& s);

}  // namespace curvatel
