// The reading checks. The evaluator's ErrorPosition counts in the prepared copy, where
// every x stands as 17 characters and the first-character rules may have added or
// removed some; it is counted back to the character of the text as typed.
#include "study/reading.h"

#include <array>
#include <cctype>
#include <string_view>

#include "expr/evaluate_at.h"
#include "pc/cp437.h"

namespace curvatel::study {
namespace {

constexpr int kXLength = 17;
constexpr std::array<std::string_view, 9> kNames = {"abs",    "sqrt", "sqr", "sin", "cos",
                                                    "arctan", "ln",   "exp", "fact"};

bool IsX(char c) {
  return c == 'x' || c == 'X';
}

// The 1-based character of the typed text that stands at position p of the prepared
// copy made for a positive x; 0 past the end.
int TypedPosition(std::string_view typed, int p) {
  // The first-character rules: a leading "." gets a "0", a leading "+" goes, a leading
  // "-" gets "1*" after it (for a positive x the copy starts with a blank where x is).
  int shift = 0;
  if (!typed.empty() && typed[0] == '.') shift = 1;
  if (!typed.empty() && typed[0] == '+') shift = -1;
  const size_t firstKept = shift < 0 ? 1 : 0;
  if (typed.size() > firstKept && typed[firstKept] == '-') shift += 2;
  int q = p - shift;  // position in the substituted copy
  if (shift < 0 && q <= 0) return 1;
  int at = shift < 0 ? 1 : 0;  // characters of the copy before typed[i]
  for (size_t i = firstKept; i < typed.size(); ++i) {
    const int length = IsX(typed[i]) ? kXLength : 1;
    if (q <= at + length) return static_cast<int>(i) + 1;
    at += length;
  }
  return 0;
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
  if (advised != typed) r.advised = pc::Cp437ToUtf8(advised);

  if (usesExp) {
    r.readable = false;
    r.problem =
        "il testo usa \"exp\": la x di EXP viene sostituita come ogni altra x, e il testo non si "
        "può leggere. Le esponenziali si scrivono con \"^\" e un numero come base: " +
        pc::Cp437ToUtf8(advised);
    return r;
  }
  // Readable to its end at a positive x and at the interval's ends.
  for (const double x : {0.5, from, to}) {
    const Evaluation e = EvaluateAt(f, x);
    if (!e.ErrorFlag) continue;
    r.readable = false;
    const int position = TypedPosition(typed, e.ErrorPosition);
    r.problem = position > 0 && position <= static_cast<int>(typed.size())
                    ? "il testo non si legge fino in fondo: la lettura si ferma al carattere " +
                          std::to_string(position) + " (\"" +
                          pc::Cp437ToUtf8(typed.substr(position - 1, 1)) + "\")"
                    : "il testo non si legge fino in fondo";
    return r;
  }
  if (bareXAtStart) {
    r.warnings.push_back(
        "La x all'inizio del testo, sola e seguita da \"^\", per x negativa dà il segno meno a "
        "tutta la potenza: x^2 vale -(x^2) per x < 0. Per la potenza di x scrivi (x)^2.");
  }
  if (bareXAfterName) {
    r.warnings.push_back(
        "Una x sola subito dopo il nome di una funzione si legge solo per x ≥ 0: scrivi "
        "l'argomento tra parentesi, per esempio sin(x).");
  }
  if (numberBeforeX) {
    r.warnings.push_back(
        "Un numero scritto subito prima della x si unisce a essa e non si legge come un "
        "prodotto (2x vale 0): scrivi 2*x.");
  }
  if (minusBeforeX) {
    r.warnings.push_back(
        "Un meno subito dopo \"(\", \"*\", \"/\" o \"^\" e seguito da una x sola, per x negativa "
        "non si legge come l'opposto di x (-x vale x per x < 0): scrivi -(x).");
  }
  int xs = 0;
  for (const char c : typed) xs += IsX(c) ? 1 : 0;
  if (static_cast<int>(typed.size()) + (kXLength - 1) * xs > Text::kCapacity) {
    r.warnings.push_back(
        "Con ogni x scritta come numero (17 caratteri) il testo supera i 255 caratteri: il "
        "programma ne legge solo i primi 255, e quel che segue va perso.");
  }
  if (!r.warnings.empty() && !r.advised.empty()) {
    r.warnings.push_back(
        "Il testo come consiglia la schermata di immissione: " + pc::Cp437ToUtf8(advised) +
        ". Lo studio che segue è quello del testo com'è scritto, letto come lo "
        "legge il programma.");
  }
  return r;
}

}  // namespace curvatel::study
