// The reference frame: the visible x and y intervals, the whole-number scale and origin
// derived from them, and the drawing style; with the defaults and the dialog of the menu
// entry "13) Cambio riferimento".
#pragma once

#include <cstdint>

#include "expr/real.h"

namespace curvatel {

struct ProgramState;

enum FrameStyleCode : uint8_t { kCalibrated = 1, kGridded = 2, kHidden = 3 };

struct ReferenceFrame {
  Real XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  // Derived by ComputeScale from the four intervals, never set otherwise.
  int32_t PixelsPerUnitX = 0, PixelsPerUnitY = 0, OriginX = 0, OriginY = 0;
  uint8_t FrameStyle = 0;  // 1 Calibrated, 2 Gridded, 3 Hidden; other values draw nothing
};

// x from -10 to 10, y from -7 to 7, ComputeScale, style Gridded.
void SetDefaultReference(ProgramState& s);
// Derives the units and the origin from the four intervals. Returns false, leaving the
// frame unchanged, when the frame cannot be drawn: a width or height of 0, a unit that
// rounds to 0, or a result outside the signed 32-bit range.
bool ComputeScale(ReferenceFrame& frame);
// The text-mode dialog of menu entry 13.
void ChangeReference(ProgramState& s);

}  // namespace curvatel
