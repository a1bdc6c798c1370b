// How the evaluator reads the text of the function: whether it reads it to its end, and
// where it reads otherwise than a student means, with the text written as the entry
// screen advises (x alone in parentheses, exponentials with "^" and a number as the
// base). The report words what is found here (study/report/reading_words.h).
#pragma once

#include <string>
#include <vector>

#include "expr/text.h"

namespace curvatel::study {

// Why a text cannot be studied.
enum class ReadingProblem {
  kNone,
  kUsesExp,         // EXP's own x is substituted like any other: see advised
  kStopsBeforeEnd,  // the evaluator stops at character stopsAt (0: at no one character)
};

// Where the text reads otherwise than meant.
enum class ReadingWarning {
  kBareXBeforePower,     // x alone at the start, followed by "^": -(x^2) for x < 0
  kBareXAfterName,       // sin x: read only for x ≥ 0
  kNumberBeforeX,        // 2x is one number text, 0
  kMinusBeforeBareX,     // (-x after "(", "*", "/" or "^": x for x < 0
  kTooLongWithX,         // with every x as 17 characters the text passes 255
  kDigitAfterX,          // x2: the digit joins the number written for x
  kUnclosedParenthesis,  // a "(" the text never closes: read as closed at the end
  kAdvisedText,          // the closing note with the advised text (when there are others)
};

// A spelling the language does not have (study/engine/spellings.h); each makes the text
// unreadable where it stands.
enum class ReadingSpelling {
  kSen,           // sen for sin
  kTangent,       // tg or tan: sin/cos
  kLog,           // log for ln
  kDecimalComma,  // 0,5 for 0.5
  kNumberE,       // e for 2.718281828
  kAbsoluteBars,  // |x| for abs(x)
  kPi,            // π or pi for 3.14159265
};

struct Reading {
  bool readable = true;
  ReadingProblem problem = ReadingProblem::kNone;
  int stopsAt = 0;  // kStopsBeforeEnd: the 1-based character of the text as typed
  std::vector<ReadingWarning> warnings;
  std::vector<ReadingSpelling> spellings;  // found in the text, each once
  std::string advised;  // the text as the entry screen advises, in the language's own
                        // spellings, in code page 437 like the text; empty when the same
};

Reading ReadFunctionText(const Text& f, double from, double to);

}  // namespace curvatel::study
