// Reading a function text into an expression tree with the evaluator's own grammar
// (expr/grammar.h) and lexicon (expr/lexicon.h): the same precedence, "^" from left to
// right, one minus in front of a factor binding tighter than "^", a minus at the start
// negating the whole first term. The text is the one the student means (the text as the
// entry screen advises), so x is a variable here, not a number written into the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

struct Parsed {
  std::optional<Expr> tree;
  std::string problem;  // when there is no tree: why, one Italian line
};

// A number written with at least nine decimals that lies within 5·10⁻⁹ of e
// (2.718281828) is read as e, the base a student means.
Parsed ParseFunction(std::string_view text);

}  // namespace curvatel::symbolic
