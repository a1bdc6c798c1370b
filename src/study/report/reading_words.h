// The words for what the reading of the text found (study/engine/reading.h): the one
// line that says why a text cannot be studied, and each warning, in Italian.
#pragma once

#include <string>

#include "study/engine/reading.h"

namespace curvatel::study {

// Why the text cannot be studied; empty for a readable text. typed is the text as read
// (code page 437).
std::string ProblemText(const Reading& reading, const Text& typed);

// The warning as the report writes it; advised is the advised text (code page 437).
std::string WarningText(ReadingWarning warning, const std::string& advised);

}  // namespace curvatel::study
