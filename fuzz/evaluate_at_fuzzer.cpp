// Fuzzes EvaluateAt: the first 8 bytes of an input are x (the bytes of a double, any
// value at all), the rest is the function text, of which the first 255 bytes are taken.
// Besides the sanitizers' findings, it stops on a broken promise of the evaluator:
//  - the value is always a Real: finite, at most 1.7e38 and not below 2.9e-39 in
//    magnitude unless 0, never a negative zero;
//  - ErrorPosition lies between 1 and two past the last character;
//  - EvaluateAt gives exactly what SubstituteX followed by EvaluateText gives;
//  - a blank added at the end changes only the position where reading ends;
//  - XText is 17 characters that read back as a valid Real and write again the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "expr/evaluate_at.h"
#include "expr/evaluator.h"
#include "expr/number_text.h"
#include "expr/real.h"
#include "expr/text.h"

namespace {

using namespace curvatel;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckValue(Real v) {
  const Real magnitude = std::fabs(v);
  Require(std::isfinite(v) && magnitude <= kRealMax);
  Require(v == 0 ? !std::signbit(v) : magnitude >= kRealMinPositive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double x = 0;
  if (size >= sizeof x) {
    std::memcpy(&x, data, sizeof x);
    data += sizeof x;
    size -= sizeof x;
  }
  const Text text(std::string_view(reinterpret_cast<const char*>(data), size));

  const Evaluation at = EvaluateAt(text, x);
  CheckValue(at.value);
  Require(at.ErrorPosition >= 1 && at.ErrorPosition <= Text::kCapacity + 2);

  Text work = text;
  SubstituteX(work, x);
  const Evaluation twoSteps = EvaluateText(work);
  Require(std::memcmp(&at.value, &twoSteps.value, sizeof at.value) == 0);
  Require(at.ErrorFlag == twoSteps.ErrorFlag && at.ErrorPosition == twoSteps.ErrorPosition);

  // Blanks at the end change only where reading ends, as long as the start rules (two
  // characters at most) and the blank all fit in 255 characters.
  if (work.Length() <= Text::kCapacity - 3) {
    const Evaluation blank = EvaluateText(work + " ");
    Require(std::memcmp(&blank.value, &twoSteps.value, sizeof blank.value) == 0);
    Require(blank.ErrorFlag == twoSteps.ErrorFlag);
    Require(blank.ErrorPosition == twoSteps.ErrorPosition + (twoSteps.ErrorFlag ? 0 : 1));
  }

  const Text written = XText(x);
  Require(written.Length() == 17);
  // Position 1 is a blank or the minus.
  const DecimalParse read = ParseDecimal(written.View().substr(1));
  Require(read.valid && !read.outOfRange);
  Require(XText(written.At(0) == '-' ? -read.value : read.value) == written);
  return 0;
}
