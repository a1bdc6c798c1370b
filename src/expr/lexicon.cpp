// Matching the function words of the lexicon in a text.
#include "expr/lexicon.h"

namespace curvatel {

const FunctionWord* FunctionWordAt(std::string_view text, size_t i) {
  for (const FunctionWord& word : kFunctionWords) {
    if (i + word.upper.size() > text.size()) continue;
    bool same = true;
    for (size_t k = 0; k < word.upper.size() && same; ++k) {
      char c = text[i + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == word.upper[k];
    }
    if (same) return &word;
  }
  return nullptr;
}

}  // namespace curvatel
