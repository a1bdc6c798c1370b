// The expression evaluator: one recursive-descent reader over the characters of a
// prepared copy of the text, one procedure per level of the grammar, each giving the
// value of what it read and leaving Current on the first character it did not take.
//
// Reading never fails. A character that no level can take ends the whole evaluation,
// simply because every level returns when it meets a character it does not know; the
// caller learns of it through ErrorFlag and ErrorPosition. The recursion goes one level
// deeper only on "(" or a function name, each of which it consumes, so its depth is
// bounded by the length of the text (at most 255 characters).
#include "expr/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "expr/number_text.h"

namespace curvatel {
namespace {

using Parser = ExpressionParser;

constexpr int kBlank = ' ';

// Tested in this order: "SQRT" stands before "SQR", so that SQRT is not read as SQR
// followed by T.
enum class Function { kAbs, kSqrt, kSqr, kSin, kCos, kArctan, kLn, kExp, kFact };
constexpr std::array<std::string_view, 9> kFunctionNames = {"ABS",    "SQRT", "SQR", "SIN", "COS",
                                                            "ARCTAN", "LN",   "EXP", "FACT"};

// Decided: every result of an operation or a function whose magnitude exceeds the range
// of Real, and every result that is not a number, becomes ErrorValue at the step where
// it arises, so that nothing infinite or undefined ever reaches a table. A non-zero
// result smaller than the smallest Real magnitude becomes 0, as it would in the Real
// type (the same rule as for a number text). A negative zero becomes 0 on the way.
Real KeepInRange(Real v) {
  const Real magnitude = std::fabs(v);
  if (!(magnitude <= kRealMax)) return kErrorValue;  // also catches NaN
  if (magnitude < kRealMinPositive) return 0;
  return v;
}

bool IsNumberChar(int c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Moves to the next character that is not a blank, or past the end.
void Advance(Parser& p) {
  const int length = p.PreparedText.Length();
  do {
    ++p.Position;
    p.Current = p.Position <= length ? p.PreparedText.At(p.Position - 1) : Parser::kEndOfText;
  } while (p.Current == kBlank);
}

Real ParseExpression(Parser& p);
Real ParseFactor(Parser& p);

// Decided: a whole number n >= 34 gives ErrorValue without computing: 34! lies beyond the
// range of Real, and larger arguments would not fit the 16-bit whole number anyway. The
// product is formed in the order of n * Factorial(n - 1), without recursion.
Real Factorial(Real a) {
  if (a >= 34) return kErrorValue;
  if (!(a >= 1)) return 1;  // truncates to a whole number not above 0
  const auto n = static_cast<int16_t>(std::trunc(a));
  Real product = 1;
  for (int k = 1; k <= n; ++k) product = k * product;
  return product;
}

// Decided: for a base p > 0 the power is exp(e * ln p), whole exponent or not. The
// original has no value where p has no logarithm; a teaching tool must not fail on
// (x)^2, so: p = 0 gives 0 when e > 0; p < 0 with a whole e gives the real power, its
// sign from the parity of e and its magnitude exp(e * ln |p|); every other case (0 to an
// exponent not above 0, a negative base to a fractional exponent) gives ErrorValue.
Real Power(Real p, Real e) {
  if (p > 0) return KeepInRange(std::exp(e * std::log(p)));
  if (p == 0) return e > 0 ? 0 : kErrorValue;
  if (e != std::trunc(e)) return kErrorValue;
  const Real magnitude = std::exp(e * std::log(-p));
  return KeepInRange(std::fmod(e, 2) != 0 ? -magnitude : magnitude);
}

// A run of digits and points, blanks passed over, then optionally "E", the character
// after it whatever it is, and a further run. The number's text keeps the blanks inside
// the run (1 2 is one text, which does not convert) but not those after it.
Real ReadNumber(Parser& p) {
  const int start = p.Position;
  do {
    Advance(p);
  } while (IsNumberChar(p.Current));
  if (p.Current == 'E') {
    Advance(p);
    do {
      Advance(p);
    } while (IsNumberChar(p.Current));
  }
  const std::string_view text = p.PreparedText.View();
  // Position may lie two past the end when the text ends right after "E".
  int last = std::min<int>(p.Position - 1, static_cast<int>(text.size()));
  while (last > start && text[last - 1] == kBlank) --last;
  // A text that does not convert, or a magnitude outside the range of Real, gives 0.
  return ParseDecimal(text.substr(start - 1, last - start + 1)).value;
}

// A missing ")" is not reported: evaluation goes on as though it stood there.
Real ParseParenthesised(Parser& p) {
  Advance(p);
  const Real value = ParseExpression(p);
  if (p.Current == ')') Advance(p);
  return value;
}

Real ApplyFunction(Parser& p) {
  const std::string_view text = p.PreparedText.View();
  const std::string_view rest = text.substr(std::min<size_t>(p.Position - 1, text.size()));
  size_t which = 0;
  while (which < kFunctionNames.size() && !rest.starts_with(kFunctionNames[which])) ++which;
  // Decided: a factor without value (no name of the table, an operator, ")" or the end of
  // the text where a factor must stand) is 0, as a number text that does not convert.
  // Position stays on that character.
  if (which == kFunctionNames.size()) return 0;
  p.Position = static_cast<int16_t>(p.Position + kFunctionNames[which].size() - 1);
  Advance(p);
  const Real a = ParseFactor(p);
  switch (static_cast<Function>(which)) {
    case Function::kAbs:
      return std::fabs(a);
    case Function::kSqrt:
      return a >= 0 ? std::sqrt(a) : kErrorValue;
    case Function::kSqr:
      return KeepInRange(a * a);
    case Function::kSin:
      return std::sin(a);
    case Function::kCos:
      return std::cos(a);
    case Function::kArctan:
      return std::atan(a);
    case Function::kLn:
      return a > 0 ? std::log(a) : kErrorValue;
    case Function::kExp:
      return KeepInRange(std::exp(a));
    case Function::kFact:
      return Factorial(a);
  }
  return 0;
}

Real ParseFactor(Parser& p) {
  if (IsNumberChar(p.Current)) return ReadNumber(p);
  if (p.Current == '(') return ParseParenthesised(p);
  return ApplyFunction(p);
}

// A factor carries at most one minus; the minus binds looser than a function application
// and tighter than "^".
Real ParseSignedFactor(Parser& p) {
  if (p.Current == '-') {
    Advance(p);
    return -ParseFactor(p);
  }
  return ParseFactor(p);
}

// Left to right: 2^3^2 is (2^3)^2.
Real ParsePower(Parser& p) {
  Real value = ParseSignedFactor(p);
  while (p.Current == '^') {
    Advance(p);
    const Real exponent = ParseSignedFactor(p);
    value = Power(value, exponent);
  }
  return value;
}

// A divisor equal to 0 replaces the running value of the whole term with ErrorValue and
// the term goes on: 1/0*5 is 5000000.
Real ParseTerm(Parser& p) {
  Real value = ParsePower(p);
  while (p.Current == '*' || p.Current == '/') {
    const int op = p.Current;
    Advance(p);
    const Real right = ParsePower(p);
    if (op == '*') {
      value = KeepInRange(value * right);
    } else if (right == 0) {
      value = kErrorValue;
    } else {
      value = KeepInRange(value / right);
    }
  }
  return value;
}

Real ParseExpression(Parser& p) {
  Real value = ParseTerm(p);
  while (p.Current == '+' || p.Current == '-') {
    const int op = p.Current;
    Advance(p);
    const Real term = ParseTerm(p);
    value = KeepInRange(op == '+' ? value + term : value - term);
  }
  return value;
}

// Upper-cases a..z and applies the three rules for the first character, in order: a
// leading "." gets a "0" in front, a leading "+" is deleted, a leading "-" gets "1*"
// after it (so that it negates the whole first term). A text made longer than 255
// characters keeps its first 255.
Text PrepareText(const Text& text) {
  char buffer[Text::kCapacity + 2];
  char* start = buffer + 2;  // room for what rules 1 and 3 put in front
  const std::string_view source = text.View();
  int length = static_cast<int>(source.size());
  for (int i = 0; i < length; ++i) {
    const char c = source[i];
    start[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (length > 0 && start[0] == '.') {
    *--start = '0';
    ++length;
  }
  if (length > 0 && start[0] == '+') {
    ++start;
    --length;
  }
  if (length > 0 && start[0] == '-') {
    start -= 2;
    start[0] = '-';
    start[1] = '1';
    start[2] = '*';
    length += 2;
  }
  return Text(std::string_view(start, length));
}

}  // namespace

Evaluation EvaluateText(const Text& text) {
  ExpressionParser p;
  p.PreparedText = PrepareText(text);
  p.Position = 0;
  Advance(p);
  Evaluation result;
  result.value = ParseExpression(p);
  if (result.value == 0) result.value = 0;  // the Real type has no negative zero
  result.ErrorFlag = p.Current != ExpressionParser::kEndOfText;
  result.ErrorPosition = p.Position;
  return result;
}

}  // namespace curvatel
