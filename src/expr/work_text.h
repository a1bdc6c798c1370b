// The copy of a function text that one evaluation reads, and the rules by which the
// evaluator prepares it: for EvaluateAt, which makes the copy while writing x into it,
// and for the callers that must say where in the text as typed a reading stopped.
#pragma once

#include <string_view>

#include "expr/evaluator.h"
#include "expr/text.h"

namespace curvatel {

// A fixed buffer in which the copy of a text is made for one evaluation: the text goes
// from chars + kRoom on, and the start rules use the room in front of it.
struct WorkText {
  static constexpr int kRoom = 2;
  char chars[kRoom + Text::kCapacity];
};

// Evaluates a copy that the caller has already made in work, `length` characters (at
// most 255) from work.chars + kRoom on, with a..z already turned into capitals. Changes
// work. With a trace, every guarded operation met is noted in it (count starts again
// from 0).
Evaluation EvaluateWorkText(WorkText& work, int length, GuardTrace* trace = nullptr,
                            EvaluationRange range = EvaluationRange::kProgram);

// The start rules applied to the first character of the copy before reading (a leading
// "." gets a "0" in front, a leading "+" is deleted, a leading "-" gets "1*" after it)
// move the characters after it: gives the 1-based position in `copy`, as it was before
// the rules, of the character at 1-based `prepared` position of the prepared text. A
// character that the rules added counts as the first one of the copy.
int PositionBeforeStartRules(std::string_view copy, int prepared);

}  // namespace curvatel
