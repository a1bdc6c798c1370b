// Plotting a SampleTable as a curve across the GraphArea.
#pragma once

#include <cstdint>

#include "state/sample_table.h"

namespace curvatel {

struct ProgramState;

// Plots columns firstColumn to 301 - firstColumn in colour; leaves drawing colour 14.
void PlotCurve(ProgramState& s, const SampleTable& table, uint8_t colour, int firstColumn);
// Plots columns firstColumn to lastColumn. The integral function uses it to end at
// column 299: its column 300 holds no computed value.
void PlotCurveColumns(ProgramState& s, const SampleTable& table, uint8_t colour, int firstColumn,
                      int lastColumn);

}  // namespace curvatel
