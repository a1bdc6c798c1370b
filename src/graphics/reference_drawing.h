// Drawing the reference in the GraphArea: frame, axes with unit marks, grid.
#pragma once

#include "pc/graphics_page.h"

namespace curvatel {

struct ReferenceFrame;

// The frame's reference on the page, by its FrameStyle: 1 DrawCalibratedAxes, 2
// DrawGrid, 3 DrawFrame, other values nothing.
void DrawReference(pc::GraphicsPage& page, const ReferenceFrame& frame);
void DrawCalibratedAxes(pc::GraphicsPage& page, const ReferenceFrame& frame);
void DrawGrid(pc::GraphicsPage& page, const ReferenceFrame& frame);
void DrawFrame(pc::GraphicsPage& page);

}  // namespace curvatel
