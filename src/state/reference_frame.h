// The reference frame record: the visible x and y intervals, the whole-number scale
// and origin derived from them, and the drawing style.
#pragma once

#include <cstdint>

#include "expr/real.h"

namespace curvatel {

enum FrameStyleCode : uint8_t { kCalibrated = 1, kGridded = 2, kHidden = 3 };

struct ReferenceFrame {
  Real XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  // Derived by ComputeScale from the four intervals, never set otherwise.
  int32_t PixelsPerUnitX = 0, PixelsPerUnitY = 0, OriginX = 0, OriginY = 0;
  uint8_t FrameStyle = 0;  // 1 Calibrated, 2 Gridded, 3 Hidden; other values draw nothing
};

}  // namespace curvatel
