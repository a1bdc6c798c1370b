// How the text of the function is read: whether the evaluator reads it to its end, and
// where it reads otherwise than a student means, with the text written as the entry
// screen advises (x alone in parentheses, exponentials with "^" and a number as the
// base).
#pragma once

#include <string>
#include <vector>

#include "expr/text.h"

namespace curvatel::study {

struct Reading {
  bool readable = true;
  std::string problem;  // when not readable: the Italian message, which character
  std::vector<std::string> warnings;
  std::string advised;  // the text as the entry screen advises; empty when the same
};

Reading ReadFunctionText(const Text& f, double from, double to);

}  // namespace curvatel::study
