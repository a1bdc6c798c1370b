// Spellings a student may use that the function language does not have: "sen" for
// sin, "tg" or "tan", "log" for ln, a decimal comma, the number e, bars for the
// absolute value and π, each named by the reading; and, written as the language writes
// them without a name of their own: "arctg" and "atan", "√", "²", ":", "÷" and "·",
// products left implicit ("3sin(x)", "x(x-1)", "sin(x)cos(x)"), a power on a
// function's name ("sin^2(x)"), a leading "y =" or "f(x) =", bars after a name
// ("ln|x|") and parentheses left open at the end. Each makes the text unreadable where
// it stands; the reading advises the text in the language's own spellings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "study/engine/reading.h"

namespace curvatel::study {

// The text (code page 437) with each such spelling written as the language writes it,
// and the kinds found, each once, in the order of ReadingSpelling.
std::string Respell(std::string_view typed, std::vector<ReadingSpelling>& found);

}  // namespace curvatel::study
