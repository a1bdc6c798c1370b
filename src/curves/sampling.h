// The two function slots: sampling a function text into its table, the defaults, and
// the input screen of menu entries 8 and 11.
#pragma once

#include "curves/sample_table.h"
#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

struct ProgramState;
struct ReferenceFrame;

enum class FunctionSlot { FunctionOne, FunctionTwo };

// The x of column i (1-300): (300 + i - OriginX) / PixelsPerUnitX.
Real ColumnX(const ReferenceFrame& frame, int i);
void SampleFunction(const ReferenceFrame& frame, const Text& text, SampleTable& table);
void LoadDefaultFunctions(ProgramState& s);
void EnterFunction(ProgramState& s, FunctionSlot slot);

}  // namespace curvatel
