// The reading checks: the evaluator says where it stops reading (ReadingStopsAt); the
// rest are the ways a text reads otherwise than meant.
#include "study/engine/reading.h"

#include <array>
#include <cctype>
#include <string_view>

#include "expr/evaluate_at.h"

namespace curvatel::study {
namespace {

constexpr std::array<std::string_view, 9> kNames = {"abs",    "sqrt", "sqr", "sin", "cos",
                                                    "arctan", "ln",   "exp", "fact"};

bool IsX(char c) {
  return c == 'x' || c == 'X';
}

bool StartsWithName(std::string_view s, size_t i, std::string_view name) {
  if (i + name.size() > s.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != name[k]) return false;
  }
  return true;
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
    size_t name = kNames.size();
    for (size_t k = 0; k < kNames.size(); ++k) {
      if (StartsWithName(typed, i, kNames[k])) {
        name = k;
        break;
      }
    }
    if (name < kNames.size()) {
      size_t j = i + kNames[name].size();
      if (kNames[name] == "exp") {
        usesExp = true;
        advised += "2.718281828^";
        i = j;
        continue;
      }
      advised += typed.substr(i, kNames[name].size());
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
