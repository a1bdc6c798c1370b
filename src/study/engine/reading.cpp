// The reading checks: the evaluator says where it stops reading (ReadingStopsAt); the
// rest are the ways a text reads otherwise than meant.
#include "study/engine/reading.h"

#include <array>
#include <cctype>
#include <string_view>

#include "expr/evaluate_at.h"
#include "expr/lexicon.h"

namespace curvatel::study {
namespace {

bool IsX(char c) {
  return c == 'x' || c == 'X';
}

}  // namespace

Reading ReadFunctionText(const Text& f, double from, double to) {
  Reading r;
  const std::string typed = f.ToString();
  std::string advised;
  bool bareXAtStart = false;
  bool bareXAfterName = false;
  bool numberBeforeX = false;
  bool usesExp = false;
  bool minusBeforeX = false;
  for (size_t i = 0; i < typed.size();) {
    const char c = typed[i];
    // The function names of the language's lexicon, tried in its order.
    const FunctionWord* word = FunctionWordAt(typed, i);
    if (word != nullptr) {
      size_t j = i + word->upper.size();
      if (word->name == FunctionName::kExp) {
        usesExp = true;
        advised += "2.718281828^";
        i = j;
        continue;
      }
      advised += typed.substr(i, word->upper.size());
      size_t k = j;
      while (k < typed.size() && typed[k] == ' ') ++k;
      if (k < typed.size() && IsX(typed[k])) {
        bareXAfterName = true;
        advised += "(x)";
        i = k + 1;
        continue;
      }
      i = j;
      continue;
    }
    if (IsX(c) && i == 0) {
      size_t k = 1;
      while (k < typed.size() && typed[k] == ' ') ++k;
      if (k < typed.size() && typed[k] == '^') {
        bareXAtStart = true;
        advised += "(x)";
        ++i;
        continue;
      }
    }
    if (c == '-' && i > 0) {
      // The minus of a signed factor (after "(", "*", "/" or "^") before a bare x: for a
      // negative x a second minus follows it, which is not a factor.
      size_t before = i;
      while (before > 0 && typed[before - 1] == ' ') --before;
      size_t after = i + 1;
      while (after < typed.size() && typed[after] == ' ') ++after;
      const char p = before > 0 ? typed[before - 1] : '\0';
      if ((p == '(' || p == '*' || p == '/' || p == '^') && after < typed.size() &&
          IsX(typed[after])) {
        minusBeforeX = true;
        advised += "-(x)";
        i = after + 1;
        continue;
      }
    }
    if (IsX(c) && i > 0) {
      size_t k = i;
      while (k > 0 && typed[k - 1] == ' ') --k;
      if (k > 0 &&
          (std::isdigit(static_cast<unsigned char>(typed[k - 1])) || typed[k - 1] == '.')) {
        numberBeforeX = true;
        while (!advised.empty() && advised.back() == ' ') advised.pop_back();
        advised += "*x";
        ++i;
        continue;
      }
    }
    advised += c;
    ++i;
  }
  if (advised != typed) r.advised = advised;

  if (usesExp) {
    r.readable = false;
    r.problem = ReadingProblem::kUsesExp;
    r.advised = advised;
    return r;
  }
  // Readable to its end at a positive x and at the interval's ends.
  for (const double x : {0.5, from, to}) {
    const int stop = ReadingStopsAt(f, x);
    if (stop == 0) continue;
    r.readable = false;
    r.problem = ReadingProblem::kStopsBeforeEnd;
    r.stopsAt = stop;
    return r;
  }
  if (bareXAtStart) r.warnings.push_back(ReadingWarning::kBareXBeforePower);
  if (bareXAfterName) r.warnings.push_back(ReadingWarning::kBareXAfterName);
  if (numberBeforeX) r.warnings.push_back(ReadingWarning::kNumberBeforeX);
  if (minusBeforeX) r.warnings.push_back(ReadingWarning::kMinusBeforeBareX);
  int xs = 0;
  for (const char c : typed) xs += IsX(c) ? 1 : 0;
  if (static_cast<int>(typed.size()) + (kXTextLength - 1) * xs > Text::kCapacity) {
    r.warnings.push_back(ReadingWarning::kTooLongWithX);
  }
  if (!r.warnings.empty() && !r.advised.empty()) r.warnings.push_back(ReadingWarning::kAdvisedText);
  return r;
}

}  // namespace curvatel::study
