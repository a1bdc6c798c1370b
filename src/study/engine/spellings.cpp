// The spellings of spellings.h, found by a scan that knows the language's names (so
// that the "tan" of arctan is not a tangent) and numbers (so that a comma between
// digits is a decimal comma).
#include "study/engine/spellings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace curvatel::study {
namespace {

constexpr std::array<std::string_view, 9> kNames = {"abs",    "sqrt", "sqr", "sin", "cos",
                                                    "arctan", "ln",   "exp", "fact"};
constexpr char kPi = '\xE3';  // π in code page 437

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The name (case as the language reads it: any) standing at i as a whole word.
bool WordAt(std::string_view s, size_t i, std::string_view word) {
  if (i + word.size() > s.size()) return false;
  if (i > 0 && IsLetter(s[i - 1])) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  }
  return i + word.size() == s.size() || !IsLetter(s[i + word.size()]);
}

// The end (one past the ")") of the parenthesis opening at open, or npos.
size_t Closing(std::string_view s, size_t open) {
  int depth = 0;
  for (size_t k = open; k < s.size(); ++k) {
    if (s[k] == '(') ++depth;
    if (s[k] == ')' && --depth == 0) return k + 1;
  }
  return std::string_view::npos;
}

void Found(std::vector<ReadingSpelling>& found, ReadingSpelling kind) {
  if (std::find(found.begin(), found.end(), kind) == found.end()) found.push_back(kind);
}

}  // namespace

std::string Respell(std::string_view typed, std::vector<ReadingSpelling>& found) {
  std::string out;
  bool barOpen = false;
  for (size_t i = 0; i < typed.size();) {
    const char c = typed[i];
    bool known = false;
    for (const std::string_view name : kNames) {
      if (i + name.size() <= typed.size() && WordAt(typed.substr(0, i + name.size()), i, name)) {
        out += typed.substr(i, name.size());
        i += name.size();
        known = true;
        break;
      }
    }
    if (known) continue;
    if (WordAt(typed, i, "sen")) {
      Found(found, ReadingSpelling::kSen);
      out += "sin";
      i += 3;
    } else if (WordAt(typed, i, "tg") || WordAt(typed, i, "tan")) {
      Found(found, ReadingSpelling::kTangent);
      size_t open = i + (WordAt(typed, i, "tg") ? 2 : 3);
      while (open < typed.size() && typed[open] == ' ') ++open;
      const size_t end =
          open < typed.size() && typed[open] == '(' ? Closing(typed, open) : std::string_view::npos;
      if (end == std::string_view::npos) {
        out += "sin/cos";  // no argument to write twice: the names alone
        i = open;
      } else {
        const std::string argument = Respell(typed.substr(open, end - open), found);
        out += "(sin" + argument + "/cos" + argument + ")";
        i = end;
      }
    } else if (WordAt(typed, i, "log")) {
      Found(found, ReadingSpelling::kLog);
      out += "ln";
      i += 3;
    } else if (c == ',' && i > 0 && IsDigit(typed[i - 1]) && i + 1 < typed.size() &&
               IsDigit(typed[i + 1])) {
      Found(found, ReadingSpelling::kDecimalComma);
      out += '.';
      ++i;
    } else if (WordAt(typed, i, "e")) {
      Found(found, ReadingSpelling::kNumberE);
      out += "2.718281828";
      ++i;
    } else if (c == '|') {
      Found(found, ReadingSpelling::kAbsoluteBars);
      out += barOpen ? ")" : "abs(";
      barOpen = !barOpen;
      ++i;
    } else if (c == kPi || WordAt(typed, i, "pi")) {
      Found(found, ReadingSpelling::kPi);
      out += "3.14159265";
      i += c == kPi ? 1 : 2;
    } else {
      out += c;
      ++i;
    }
  }
  std::sort(found.begin(), found.end());
  return out;
}

}  // namespace curvatel::study
