// The expression evaluator: reads a function text that holds no variable and computes
// its value while it reads (recursive descent, no tree, nothing kept between calls).
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

struct Evaluation {
  Real value = 0;
  bool ErrorFlag = false;     // reading stopped on a character, before the end
  int16_t ErrorPosition = 0;  // 1-based position in the prepared text where it stopped
};

// The state of one evaluation; it lives for one call only.
struct ExpressionParser {
  // Stands for a position past the end of PreparedText. It is a value no byte of a text
  // can have, so that a carriage return typed into a text is an ordinary character.
  static constexpr int kEndOfText = -1;

  // The caller's text after upper-casing and the start rules, at most 255 characters,
  // in a buffer of the call (see WorkText).
  const char* PreparedText = nullptr;
  int16_t Length = 0;
  int16_t Position = 0;      // 1-based position of Current; 0 before the first Advance
  int Current = kEndOfText;  // the byte at Position, never a blank, or kEndOfText
};

// A fixed buffer in which the copy of a text is made for one evaluation: the text goes
// from chars + kRoom on, and the start rules use the room in front of it.
struct WorkText {
  static constexpr int kRoom = 2;
  char chars[kRoom + Text::kCapacity];
};

// Evaluates a text holding numbers, operators, parentheses and function names; never
// fails: every call gives a value, and ErrorFlag/ErrorPosition tell where reading
// stopped.
Evaluation EvaluateText(const Text& text);
// The same for a copy that the caller has already made in work, `length` characters
// (at most 255) from work.chars + kRoom on, with a..z already turned into capitals;
// for EvaluateAt, which makes its copy while writing x into it. Changes work.
Evaluation EvaluateWorkText(WorkText& work, int length);

}  // namespace curvatel
