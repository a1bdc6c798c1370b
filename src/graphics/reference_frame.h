// The reference frame's defaults, the derivation of its whole-number scale and origin
// from the four intervals, and the text of an interval.
#pragma once

#include "expr/text.h"
#include "state/reference_frame.h"

namespace curvatel {

// x from -10 to 10, y from -7 to 7, ComputeScale, style Gridded.
ReferenceFrame DefaultReference();
// Derives the units and the origin from the four intervals. Returns false, leaving the
// frame unchanged, when the frame cannot be drawn: a width or height of 0, a unit that
// rounds to 0, or a result outside the signed 32-bit range.
bool ComputeScale(ReferenceFrame& frame);
// An interval as every screen shows it: "[" minimum ";" maximum "]", each number in
// fixed point, 6 wide with 2 decimals.
Text IntervalText(Real minimum, Real maximum);

}  // namespace curvatel
