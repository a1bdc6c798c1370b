// Evaluation of a function text at a point: x is written into a copy of the text, which
// is then evaluated.
#pragma once

#include "expr/evaluator.h"
#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

inline constexpr int kXTextLength = 17;

// x in kXTextLength characters: sign position, one digit, point, ten digits, "E", exponent sign,
// two digits; rounded to 11 significant digits from the exact value of x.
Text XText(Real x);
// Replaces every X or x of text with XText(x), keeping the first 255 characters.
void SubstituteX(Text& text, Real x);
Evaluation EvaluateAt(const Text& text, Real x);
// The same, noting every guarded operation met in trace (see GuardTrace).
Evaluation EvaluateAt(const Text& text, Real x, GuardTrace& trace);

// The same, with results beyond the range of Real kept (EvaluationRange::kWide).
Evaluation EvaluateWide(const Text& text, Real x);

// Where the reading of text, with x written into it, stops before the end: the 1-based
// position of that character in the text as typed (an x counts as one character), or 0
// when the evaluator reads the text to its end.
int ReadingStopsAt(const Text& text, Real x);

// The 1-based position in the text as typed of the character at 1-based position
// `prepared` of the copy evaluated at x (as ErrorPosition and GuardSite count).
int TypedPosition(const Text& text, Real x, int prepared);

}  // namespace curvatel
