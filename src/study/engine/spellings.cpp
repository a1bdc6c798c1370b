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
// Code page 437 characters a student may type for the language's own.
constexpr char kPi = '\xE3';            // π
constexpr char kSquareRoot = '\xFB';    // √
constexpr char kSuperTwo = '\xFD';      // ²
constexpr char kMiddleDot = '\xFA';     // ·
constexpr char kBulletDot = '\xF9';     // ∙
constexpr char kDivisionSign = '\xF6';  // ÷

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsX(char c) {
  return c == 'x' || c == 'X';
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

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

// The length of a leading "y =" or "f(x) =" (blanks allowed around its parts), or 0.
size_t LeadingEquation(std::string_view s) {
  size_t i = SkipBlanks(s, 0);
  if (i >= s.size()) return 0;
  const char name = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  if (name != 'y' && name != 'f') return 0;
  i = SkipBlanks(s, i + 1);
  if (name == 'f') {
    if (i >= s.size() || s[i] != '(') return 0;
    i = SkipBlanks(s, i + 1);
    if (i >= s.size() || !IsX(s[i])) return 0;
    i = SkipBlanks(s, i + 1);
    if (i >= s.size() || s[i] != ')') return 0;
    i = SkipBlanks(s, i + 1);
  }
  if (i >= s.size() || s[i] != '=') return 0;
  return SkipBlanks(s, i + 1);
}

// The end of the operand of a "√" that starts at i without a parenthesis: a number or
// x, or a name with its parenthesis ("√sin(x)").
size_t OperandEnd(std::string_view s, size_t i) {
  size_t k = i;
  while (k < s.size() && (IsLetter(s[k]) || IsDigit(s[k]) || s[k] == '.')) ++k;
  if (k > i && k < s.size() && s[k] == '(' && IsLetter(s[k - 1])) {
    const size_t end = Closing(s, k);
    if (end != std::string_view::npos) return end;
  }
  return k;
}

// Whether a product is meant between what `out` ends with and a factor that starts
// here: "3sin(x)", "x(x-1)", "sin(x)cos(x)", "(x+1)(x-1)". "2x" is the reading's
// own finding (the number before x).
bool ProductBefore(const std::string& out, bool factorIsName) {
  if (out.empty()) return false;
  const char last = out.back();
  if (last == ')') return true;
  if (IsDigit(last) || last == '.') return factorIsName;
  // A bare x (not the end of a name) before "(" or a name.
  return IsX(last) && (out.size() == 1 || !IsLetter(out[out.size() - 2]));
}

// The end of "x^n" at i with n an odd whole number and nothing more to the power, or
// 0. At the start of the text the evaluator reads it as -(2^3) for x = -2, which is
// (-2)^3: the text reads as meant, written "(x)^n" so that the reading finds nothing to
// warn of (an even power, or a power of a power, is its warning).
size_t OddPowerOfXEnd(std::string_view s, size_t i) {
  if (i >= s.size() || !IsX(s[i]) || (i + 1 < s.size() && IsLetter(s[i + 1]))) return 0;
  size_t k = SkipBlanks(s, i + 1);
  if (k >= s.size() || s[k] != '^') return 0;
  const size_t first = SkipBlanks(s, k + 1);
  size_t end = first;
  while (end < s.size() && IsDigit(s[end])) ++end;
  if (end == first || (s[end - 1] - '0') % 2 == 0) return 0;
  const size_t after = SkipBlanks(s, end);
  if (after < s.size() && (s[after] == '.' || s[after] == '^' || s[after] == ',')) return 0;
  return end;
}

void Found(std::vector<ReadingSpelling>& found, ReadingSpelling kind) {
  if (std::find(found.begin(), found.end(), kind) == found.end()) found.push_back(kind);
}

}  // namespace

std::string Respell(std::string_view typed, std::vector<ReadingSpelling>& found) {
  std::string out;
  // Each bar opened, and whether it follows a name without its parenthesis ("ln|x|"),
  // so that its closing closes both.
  std::vector<bool> bars;
  for (size_t i = LeadingEquation(typed); i < typed.size();) {
    const char c = typed[i];
    bool known = false;
    for (const std::string_view name : kNames) {
      if (i + name.size() <= typed.size() && WordAt(typed.substr(0, i + name.size()), i, name)) {
        if (ProductBefore(out, true)) out += '*';
        const size_t after = i + name.size();
        // A power of the function written on its name: sin^2(x) is sqr(sin(x)).
        size_t k = after;
        if (k < typed.size() && typed[k] == '^') {
          size_t digits = k + 1;
          while (digits < typed.size() && IsDigit(typed[digits])) ++digits;
          const size_t open = SkipBlanks(typed, digits);
          const size_t end = digits > k + 1 && open < typed.size() && typed[open] == '('
                                 ? Closing(typed, open)
                                 : std::string_view::npos;
          if (end != std::string_view::npos) {
            const std::string_view exponent = typed.substr(k + 1, digits - k - 1);
            const std::string call = std::string(typed.substr(i, name.size())) +
                                     Respell(typed.substr(open, end - open), found);
            out +=
                exponent == "2" ? "sqr(" + call + ")" : "(" + call + ")^" + std::string(exponent);
            i = end;
            known = true;
            break;
          }
        }
        out += typed.substr(i, name.size());
        i = after;
        known = true;
        break;
      }
    }
    if (known) continue;
    if (const size_t end = OddPowerOfXEnd(typed, i); out.empty() && end != 0) {
      out += "(x)^";
      out += typed.substr(SkipBlanks(typed, SkipBlanks(typed, i + 1) + 1),
                          end - SkipBlanks(typed, SkipBlanks(typed, i + 1) + 1));
      i = end;
    } else if (WordAt(typed, i, "arctg") || WordAt(typed, i, "atan")) {
      if (ProductBefore(out, true)) out += '*';
      out += "arctan";
      i += WordAt(typed, i, "atan") ? 4 : 5;
    } else if (WordAt(typed, i, "sen")) {
      Found(found, ReadingSpelling::kSen);
      if (ProductBefore(out, true)) out += '*';
      out += "sin";
      i += 3;
    } else if (WordAt(typed, i, "tg") || WordAt(typed, i, "tan")) {
      Found(found, ReadingSpelling::kTangent);
      if (ProductBefore(out, true)) out += '*';
      size_t open = SkipBlanks(typed, i + (WordAt(typed, i, "tg") ? 2 : 3));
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
      if (ProductBefore(out, true)) out += '*';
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
      const bool closes = !bars.empty() && !out.empty() && out.back() != '(' && out.back() != '|' &&
                          std::string_view("+-*/^").find(out.back()) == std::string_view::npos;
      if (closes) {
        out += bars.back() ? "))" : ")";
        bars.pop_back();
      } else {
        const bool afterName =
            !out.empty() && IsLetter(out.back()) &&
            !(IsX(out.back()) && (out.size() == 1 || !IsLetter(out[out.size() - 2])));
        if (!afterName && ProductBefore(out, false)) out += '*';
        out += afterName ? "(abs(" : "abs(";
        bars.push_back(afterName);
      }
      ++i;
    } else if (c == kPi || WordAt(typed, i, "pi")) {
      Found(found, ReadingSpelling::kPi);
      out += "3.14159265";
      i += c == kPi ? 1 : 2;
    } else if (c == kSquareRoot) {
      if (ProductBefore(out, true)) out += '*';
      const size_t start = SkipBlanks(typed, i + 1);
      const size_t end = start < typed.size() && typed[start] == '(' ? Closing(typed, start)
                                                                     : OperandEnd(typed, start);
      if (end == std::string_view::npos) {
        out += "sqrt";
        i = start;
      } else if (typed[start] == '(') {
        out += "sqrt" + Respell(typed.substr(start, end - start), found);
        i = end;
      } else {
        out += "sqrt(" + Respell(typed.substr(start, end - start), found) + ")";
        i = end;
      }
    } else if (c == kSuperTwo) {
      out += "^2";
      ++i;
    } else if (c == ':' || c == kDivisionSign) {
      out += '/';
      ++i;
    } else if (c == kMiddleDot || c == kBulletDot) {
      out += '*';
      ++i;
    } else if (c == '(' && ProductBefore(out, false)) {
      out += "*(";
      ++i;
    } else if (IsX(c) && !out.empty() && out.back() == ')') {
      out += '*';
      out += c;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  // A parenthesis left open at the end ("√" typed as "sqrt(") is closed there.
  int depth = 0;
  for (const char c : out) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
  if (depth > 0) out.append(static_cast<size_t>(depth), ')');
  std::sort(found.begin(), found.end());
  return out;
}

}  // namespace curvatel::study
