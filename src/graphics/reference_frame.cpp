// The reference frame: its defaults, the derivation of the whole-number scale and origin
// from the four intervals, and the text of an interval.
//
// ComputeScale works in Real and checks every result before it becomes a whole number,
// so that no interval a student can type leads to a division by zero or an overflow
// further on: a frame that cannot be drawn is refused and the one in force stays.
#include "graphics/reference_frame.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "expr/number_text.h"

namespace curvatel {
namespace {

constexpr Real kInt32Low = static_cast<Real>(std::numeric_limits<int32_t>::min());
constexpr Real kInt32High = static_cast<Real>(std::numeric_limits<int32_t>::max());

// Rounds to the nearest whole number, halves away from zero; nothing when the result
// does not fit in signed 32 bits (NaN and infinities included).
std::optional<int32_t> RoundToInt32(Real v) {
  const Real r = std::round(v);
  if (!(r >= kInt32Low && r <= kInt32High)) return std::nullopt;
  return static_cast<int32_t>(r);
}

// The same for a whole-number value already formed in Real (a sum of two whole numbers).
std::optional<int32_t> WholeToInt32(Real r) {
  if (!(r >= kInt32Low && r <= kInt32High)) return std::nullopt;
  return static_cast<int32_t>(r);
}

// A unit: round(span / (max - min)); nothing for a width of 0, a unit of 0 or one that
// does not fit.
std::optional<int32_t> Unit(Real span, Real minimum, Real maximum) {
  const Real width = maximum - minimum;
  if (width == 0) return std::nullopt;
  const std::optional<int32_t> unit = RoundToInt32(span / width);
  if (!unit || *unit == 0) return std::nullopt;
  return unit;
}

}  // namespace

ReferenceFrame DefaultReference() {
  ReferenceFrame frame;
  frame.XMin = -10;
  frame.XMax = 10;
  frame.YMin = -7;
  frame.YMax = 7;
  ComputeScale(frame);
  frame.FrameStyle = kGridded;
  return frame;
}

bool ComputeScale(ReferenceFrame& frame) {
  const std::optional<int32_t> unitX = Unit(300, frame.XMin, frame.XMax);
  const std::optional<int32_t> unitY = Unit(200, frame.YMin, frame.YMax);
  if (!unitX || !unitY) return false;
  const std::optional<int32_t> offsetX = RoundToInt32(static_cast<Real>(*unitX) * frame.XMin);
  const std::optional<int32_t> offsetY = RoundToInt32(static_cast<Real>(*unitY) * frame.YMax);
  if (!offsetX || !offsetY) return false;
  // Both sums are formed exactly in Real (whole numbers well below 2^53).
  const std::optional<int32_t> originX = WholeToInt32(300 - static_cast<Real>(*offsetX));
  const std::optional<int32_t> originY = WholeToInt32(static_cast<Real>(*offsetY) + 10);
  if (!originX || !originY) return false;
  frame.PixelsPerUnitX = *unitX;
  frame.PixelsPerUnitY = *unitY;
  frame.OriginX = *originX;
  frame.OriginY = *originY;
  return true;
}

Text IntervalText(Real minimum, Real maximum) {
  return Text("[") + FormatFixed(minimum, 6, 2) + ";" + FormatFixed(maximum, 6, 2) + "]";
}

}  // namespace curvatel
