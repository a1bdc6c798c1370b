// Plotting a SampleTable as a curve across the GraphArea.
#pragma once

#include <cstdint>

#include "pc/graphics_page.h"
#include "state/sample_table.h"

namespace curvatel {

struct ReferenceFrame;

// Plots columns firstColumn to 301 - firstColumn of the table in colour over the
// frame's scale; leaves drawing colour 14.
void PlotCurve(pc::GraphicsPage& page, const ReferenceFrame& frame, const SampleTable& table,
               uint8_t colour, int firstColumn);
// Plots columns firstColumn to lastColumn. The integral function uses it to end at
// column 299: its column 300 holds no computed value.
void PlotCurveColumns(pc::GraphicsPage& page, const ReferenceFrame& frame, const SampleTable& table,
                      uint8_t colour, int firstColumn, int lastColumn);

}  // namespace curvatel
