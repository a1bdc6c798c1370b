// Spellings a student may use that the function language does not have: "sen" for
// sin, "tg" or "tan", "log" for ln, a decimal comma, the number e, bars for the
// absolute value and π. Each makes the text unreadable where it stands; the reading
// names them and advises the text in the language's own spellings.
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
