// Drawing the reference in the GraphArea: frame, axes with unit marks, grid.
#pragma once

namespace curvatel {

struct ProgramState;

// By FrameStyle: 1 DrawCalibratedAxes, 2 DrawGrid, 3 DrawFrame, other values nothing.
void DrawReference(ProgramState& s);
void DrawCalibratedAxes(ProgramState& s);
void DrawGrid(ProgramState& s);
void DrawFrame(ProgramState& s);

}  // namespace curvatel
