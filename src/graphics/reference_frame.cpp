// The reference frame: its defaults, the derivation of the whole-number scale and origin
// from the four intervals, and the text-mode dialog of menu entry 13.
//
// ComputeScale works in Real and checks every result before it becomes a whole number,
// so that no interval a student can type leads to a division by zero or an overflow
// further on: a frame that cannot be drawn is refused and the one in force stays.
#include "graphics/reference_frame.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "shell/console.h"
#include "shell/program_state.h"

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

constexpr char kNotANumber[] = "Errore ! Scrivi un numero ! ";
constexpr char kInvalidInterval[] = "Intervallo non valido ! ";

// A reply that is not a number is answered at the cursor with the message and the bell,
// and read again right after it; the rest of its line stays pending, as at the menu.
int32_t ReadWholeReply(ProgramState& s) {
  for (;;) {
    const WholeNumberRead read = ReadWholeNumber(s);
    if (!read.inputError) return read.value;
    WriteText(s, kNotANumber);
    Bell(s);
  }
}

Real ReadRealReply(ProgramState& s) {
  for (;;) {
    const RealNumberRead read = ReadRealNumber(s);
    if (!read.inputError) return read.value;
    WriteText(s, kNotANumber);
    Bell(s);
  }
}

Real AskReal(ProgramState& s, const char* question) {
  WriteText(s, question);
  const Real value = ReadRealReply(s);
  SkipLine(s);
  return value;
}

// Asks the four interval ends until they give a frame that can be drawn, and puts it
// in force; until then the frame in force is untouched.
void AskIntervals(ProgramState& s) {
  for (;;) {
    ReferenceFrame candidate = s.Reference;
    candidate.XMin = AskReal(s, "ascissa minima ");
    candidate.XMax = AskReal(s, "ascissa massima ");
    candidate.YMin = AskReal(s, "ordinata minima ");
    candidate.YMax = AskReal(s, "ordinata massima ");
    if (ComputeScale(candidate)) {
      s.Reference = candidate;
      return;
    }
    WriteText(s, kInvalidInterval);
    Bell(s);
    WriteLineEnd(s);
  }
}

}  // namespace

void SetDefaultReference(ProgramState& s) {
  ReferenceFrame& frame = s.Reference;
  frame.XMin = -10;
  frame.XMax = 10;
  frame.YMin = -7;
  frame.YMax = 7;
  ComputeScale(frame);
  frame.FrameStyle = kGridded;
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

void ChangeReference(ProgramState& s) {
  const ReferenceFrame& frame = s.Reference;
  ClearScreen(s);
  WriteText(s, "1) riferimento attuale [");
  WriteReal(s, frame.XMin, 6, 2);
  WriteChar(s, ';');
  WriteReal(s, frame.XMax, 6, 2);
  WriteText(s, "] e [");
  WriteReal(s, frame.YMin, 6, 2);
  WriteChar(s, ';');
  WriteReal(s, frame.YMax, 6, 2);
  WriteChar(s, ']');
  WriteLineEnd(s);
  WriteText(s, "2) riferimento a scelta");
  WriteLineEnd(s);

  WriteText(s, "--------> scegli--->");
  // Held as an unsigned 8-bit value: the low 8 bits of the number typed.
  const auto choice = static_cast<uint8_t>(ReadWholeReply(s));
  SkipLine(s);
  if (choice != 1) AskIntervals(s);

  WriteLineEnd(s);
  WriteLineEnd(s);
  WriteText(s, "1)schermo tarato");
  WriteLineEnd(s);
  WriteText(s, "2)schermo quadrettato");
  WriteLineEnd(s);
  WriteText(s, "3)riferimento non disegnato");
  WriteLineEnd(s);
  WriteLineEnd(s);

  WriteText(s, "scegli ");
  s.Reference.FrameStyle = static_cast<uint8_t>(ReadWholeReply(s));
  SkipLine(s);
}

}  // namespace curvatel
