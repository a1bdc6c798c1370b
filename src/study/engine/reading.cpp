// The reading checks: the evaluator says where it stops reading (ReadingStopsAt); the
// rest are the ways a text reads otherwise than meant.
#include "study/engine/reading.h"

#include <cctype>
#include <string_view>

#include "expr/evaluate_at.h"
#include "expr/lexicon.h"
#include "study/engine/spellings.h"

namespace curvatel::study {
namespace {

bool IsX(char c) {
  return c == 'x' || c == 'X';
}

// What the text reads otherwise than meant, found while it is written out as the entry
// screen advises.
struct Findings {
  bool bareXAtStart = false;
  bool bareXAfterName = false;
  bool numberBeforeX = false;
  bool usesExp = false;
  bool minusBeforeX = false;
  bool digitAfterX = false;
};

// The text as the entry screen advises: x alone in parentheses after a function name
// and at the start before "^", "-(x)" for a minus before a bare x, "*" between a number
// and x, exponentials with "^" and a number as the base.
std::string AdvisedText(const std::string& typed, Findings& found) {
  std::string advised;
  for (size_t i = 0; i < typed.size();) {
    const char c = typed[i];
    // The function names of the language's lexicon, tried in its order.
    const FunctionWord* word = FunctionWordAt(typed, i);
    if (word != nullptr) {
      size_t j = i + word->upper.size();
      if (word->name == FunctionName::kExp) {
        found.usesExp = true;
        advised += "2.718281828^";
        i = j;
        continue;
      }
      advised += typed.substr(i, word->upper.size());
      size_t k = j;
      while (k < typed.size() && typed[k] == ' ') ++k;
      if (k < typed.size() && IsX(typed[k])) {
        found.bareXAfterName = true;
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
        found.bareXAtStart = true;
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
        found.minusBeforeX = true;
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
        found.numberBeforeX = true;
        while (!advised.empty() && advised.back() == ' ') advised.pop_back();
        advised += "*x";
        ++i;
        continue;
      }
    }
    if (IsX(c)) {
      // A digit or a point after x is read as more digits of the number written for x
      // (x2 is not x², x^x00 not x^x·00).
      size_t k = i + 1;
      while (k < typed.size() && typed[k] == ' ') ++k;
      if (k < typed.size() &&
          (std::isdigit(static_cast<unsigned char>(typed[k])) || typed[k] == '.')) {
        found.digitAfterX = true;
      }
    }
    advised += c;
    ++i;
  }
  return advised;
}

// The "(" a text leaves open at its end, which the evaluator reads as closed there (the
// advice closes them: Respell).
int Unclosed(const std::string& typed) {
  int depth = 0;
  for (const char c : typed) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
  }
  return depth;
}

}  // namespace

Reading ReadFunctionText(const Text& f, double from, double to) {
  Reading r;
  const std::string typed = f.ToString();
  Findings found;
  // The advice is given on the text in the language's own spellings.
  const std::string advised = AdvisedText(Respell(typed, r.spellings), found);
  if (advised != typed) r.advised = advised;

  if (found.usesExp) {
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
  if (found.bareXAtStart) r.warnings.push_back(ReadingWarning::kBareXBeforePower);
  if (found.bareXAfterName) r.warnings.push_back(ReadingWarning::kBareXAfterName);
  if (found.numberBeforeX) r.warnings.push_back(ReadingWarning::kNumberBeforeX);
  if (found.minusBeforeX) r.warnings.push_back(ReadingWarning::kMinusBeforeBareX);
  if (found.digitAfterX) r.warnings.push_back(ReadingWarning::kDigitAfterX);
  if (Unclosed(typed) > 0) r.warnings.push_back(ReadingWarning::kUnclosedParenthesis);
  int xs = 0;
  for (const char c : typed) xs += IsX(c) ? 1 : 0;
  if (static_cast<int>(typed.size()) + (kXTextLength - 1) * xs > Text::kCapacity) {
    r.warnings.push_back(ReadingWarning::kTooLongWithX);
  }
  if (!r.warnings.empty() && !r.advised.empty()) r.warnings.push_back(ReadingWarning::kAdvisedText);
  return r;
}

}  // namespace curvatel::study
