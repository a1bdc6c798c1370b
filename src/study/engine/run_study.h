// The whole study of one function text on [a; b], in the order of the report.
#pragma once

#include "expr/text.h"
#include "study/engine/reading.h"
#include "study/engine/study.h"

namespace curvatel::study {

// The text must be readable (ReadFunctionText) and a < b, both within the Real range.
Study RunStudy(const Text& f, Real a, Real b, const Reading& reading);

}  // namespace curvatel::study
