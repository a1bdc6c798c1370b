// The expression evaluator: the language's grammar (expr/grammar.h) instantiated with
// values. Each rule gives the value of what it read and leaves Current on the first
// character it did not take; nothing is built and nothing is kept between calls.
//
// Reading never fails. A character that no level can take ends the whole evaluation,
// simply because every level returns when it meets a character it does not know; the
// caller learns of it through ErrorFlag and ErrorPosition. The recursion goes one level
// deeper only on "(" or a function name, each of which it consumes, so its depth is
// bounded by the length of the text (at most 255 characters).
//
// The grammar is instantiated twice, with the guard trace and without it; the number
// reader, the power and the function values are marked always_inline so that each
// instantiation keeps them in its own body, as one reader written out by hand would.
#include "expr/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "expr/grammar.h"
#include "expr/lexicon.h"
#include "expr/number_text.h"
#include "expr/work_text.h"

namespace curvatel {
namespace {

// The state of one evaluation; it lives for one call only.
struct ExpressionParser {
  // The caller's text after upper-casing and the start rules, at most 255 characters,
  // in a buffer of the call (see WorkText).
  const char* PreparedText = nullptr;
  int16_t Length = 0;
  int16_t Position = 0;      // 1-based position of Current; 0 before the first Advance
  int Current = kEndOfText;  // the byte at Position, never a blank, or kEndOfText
  bool DomainError = false;  // as in Evaluation
  bool BeyondRange = false;
  GuardTrace* Trace = nullptr;  // when given, every guarded operation is noted in it
  bool Wide = false;            // values beyond the range are kept (EvaluationRange::kWide)
};

using Parser = ExpressionParser;

constexpr int kBlank = ' ';

// The names come from the lexicon (expr/lexicon.h), in the order they are tried.
using Function = FunctionName;

// Every result of an operation or a function whose magnitude exceeds the range of Real,
// and every result that is not a number, becomes ErrorValue at the step where it
// arises, so that nothing infinite or undefined ever reaches a table. A non-zero
// result smaller than the smallest Real magnitude becomes 0, as it would in the Real
// type (the same rule as for a number text). A negative zero becomes 0 on the way.
Real KeepInRange(Parser& p, Real v) {
  const Real magnitude = std::fabs(v);
  if (!(magnitude <= kRealMax)) {  // also catches NaN
    (std::isnan(v) ? p.DomainError : p.BeyondRange) = true;
    return p.Wide && !std::isnan(v) ? v : kErrorValue;
  }
  if (magnitude < kRealMinPositive) return 0;
  return v;
}

// Notes a guarded operation in the trace, when there is one.
void NoteGuard(Parser& p, GuardKind kind, int first, Real operand, Real exponent = 0) {
  GuardTrace& trace = *p.Trace;
  if (trace.count < GuardTrace::kCapacity) {
    GuardSite& site = trace.sites[trace.count];
    site.kind = kind;
    site.First = static_cast<int16_t>(first);
    site.End = p.Position;
    site.operand = operand;
    site.exponent = exponent;
  }
  ++trace.count;
}

// Moves to the next character that is not a blank, or past the end.
void Advance(Parser& p) {
  do {
    ++p.Position;
    p.Current =
        p.Position <= p.Length ? static_cast<uint8_t>(p.PreparedText[p.Position - 1]) : kEndOfText;
  } while (p.Current == kBlank);
}

// A whole number n >= 34 gives ErrorValue without computing: 34! lies beyond the
// range of Real, and larger arguments would not fit the 16-bit whole number anyway. The
// product is formed in the order of n * Factorial(n - 1), without recursion.
Real Factorial(Parser& p, Real a) {
  if (a >= 34) {
    p.BeyondRange = true;
    return p.Wide ? HUGE_VAL : kErrorValue;
  }
  if (!(a >= 1)) return 1;  // truncates to a whole number not above 0
  const auto n = static_cast<int16_t>(std::trunc(a));
  Real product = 1;
  for (int k = 1; k <= n; ++k) product = k * product;
  return product;
}

// For a base p > 0 the power is exp(e * ln p), whole exponent or not. Where p has no
// logarithm a teaching tool must still give (x)^2 its value for every x, so: p = 0
// gives 0 when e > 0; p < 0 with a whole e gives the real power, its
// sign from the parity of e and its magnitude exp(e * ln |p|); every other case (0 to an
// exponent not above 0, a negative base to a fractional exponent) gives ErrorValue.
[[gnu::always_inline]] inline Real Power(Parser& parser, Real p, Real e) {
  if (p > 0) return KeepInRange(parser, std::exp(e * std::log(p)));
  if ((p == 0 && !(e > 0)) || (p < 0 && e != std::trunc(e))) {
    parser.DomainError = true;
    return kErrorValue;
  }
  if (p == 0) return 0;
  const Real magnitude = std::exp(e * std::log(-p));
  return KeepInRange(parser, std::fmod(e, 2) != 0 ? -magnitude : magnitude);
}

// The number that starts at Current read the quick way, for the usual number text: a
// run of digits with at most one point and no blank inside, optionally "E", a sign or a
// digit right after it and further digits, followed directly by a character that
// belongs to no number, or by the end. Leaves p as ReadNumber would and gives true;
// gives false, leaving p untouched, for every other text.
[[gnu::always_inline]] inline bool ReadPlainNumber(Parser& p, Real& value) {
  const char* const chars = p.PreparedText;
  const int length = p.Length;
  const int first = p.Position - 1;  // 0-based
  int i = first;
  uint64_t whole = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; i < length; ++i) {
    const char c = chars[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      fractionDigits += point ? 1 : 0;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 19) return false;
  int exponent = 0;
  if (i < length && chars[i] == 'E') {
    ++i;
    bool negative = false;
    if (i < length && (chars[i] == '+' || chars[i] == '-')) negative = chars[i++] == '-';
    const int exponentStart = i;
    for (; i < length && chars[i] >= '0' && chars[i] <= '9'; ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (chars[i] - '0');
    }
    if (i == exponentStart) return false;
    if (negative) exponent = -exponent;
  }
  if (i < length && (chars[i] == kBlank || IsNumberChar(static_cast<uint8_t>(chars[i])))) {
    return false;
  }
  const std::string_view text(chars + first, static_cast<size_t>(i - first));
  value = DecimalFromDigits(whole, exponent - fractionDigits, text).value;
  p.Position = static_cast<int16_t>(i + 1);
  p.Current = i < length ? static_cast<uint8_t>(chars[i]) : kEndOfText;
  return true;
}

// A run of digits and points, blanks passed over, then optionally "E", the character
// after it whatever it is, and a further run. The number's text keeps the blanks inside
// the run (1 2 is one text, which does not convert) but not those after it.
[[gnu::always_inline]] inline Real ReadNumber(Parser& p) {
  Real value = 0;
  if (ReadPlainNumber(p, value)) return value;
  const int start = p.Position;
  // Advance, kept in locals along the run.
  const char* const chars = p.PreparedText;
  const int length = p.Length;
  int position = start;
  int current = 0;
  const auto advance = [&] {
    do {
      ++position;
      current = position <= length ? static_cast<uint8_t>(chars[position - 1]) : kEndOfText;
    } while (current == kBlank);
  };
  do {
    advance();
  } while (IsNumberChar(current));
  if (current == 'E') {
    advance();
    do {
      advance();
    } while (IsNumberChar(current));
  }
  p.Position = static_cast<int16_t>(position);
  p.Current = current;
  const std::string_view text(p.PreparedText, static_cast<size_t>(p.Length));
  // Position may lie two past the end when the text ends right after "E".
  int last = std::min<int>(p.Position - 1, static_cast<int>(text.size()));
  while (last > start && text[last - 1] == kBlank) --last;
  // A text that does not convert, or a magnitude outside the range of Real, gives 0.
  return ParseDecimal(text.substr(start - 1, last - start + 1)).value;
}

// The value of a function of the table for the argument a, before the range rule.
[[gnu::always_inline]] inline Real FunctionValue(Parser& p, Function function, Real a) {
  switch (function) {
    case Function::kAbs:
      return std::fabs(a);
    case Function::kSqrt:
      if (a >= 0) return std::sqrt(a);
      p.DomainError = true;
      return kErrorValue;
    case Function::kSqr:
      return a * a;
    case Function::kSin:
      return std::sin(a);
    case Function::kCos:
      return std::cos(a);
    case Function::kArctan:
      return std::atan(a);
    case Function::kLn:
      if (a > 0) return std::log(a);
      p.DomainError = true;
      return kErrorValue;
    case Function::kExp:
      return std::exp(a);
    case Function::kFact:
      return Factorial(p, a);
  }
  return 0;
}

// True when the prepared text holds name from 0-based index `at` on.
bool NameAt(const Parser& p, int at, std::string_view name) {
  if (at + static_cast<int>(name.size()) > p.Length) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (p.PreparedText[at + static_cast<int>(i)] != name[i]) return false;
  }
  return true;
}

// The grammar's actions with values: each rule's value computed as it is read, the
// guarded operations noted in the trace when kTraced (an evaluation without a trace is
// instantiated without the notes and the positions they need). Binary is inlined where
// the grammar calls it with each level's operator, so that the evaluator reads a text
// as fast as a reader written out by hand for the one language.
template <bool kTraced>
struct ValueActions {
  using Value = Real;
  Parser& p;

  int Current() const { return p.Current; }
  void Advance() { curvatel::Advance(p); }
  int Mark() const { return kTraced ? p.Position : 0; }
  static constexpr bool Stopped(Real) { return false; }

  // The names of the table in its order.
  const FunctionWord* WordAtCurrent() const {
    for (const FunctionWord& word : kFunctionWords) {
      if (word.upper[0] == p.Current && NameAt(p, p.Position - 1, word.upper)) return &word;
    }
    return nullptr;
  }
  void SkipWord(const FunctionWord& word) {
    p.Position = static_cast<int16_t>(p.Position + word.upper.size() - 1);
    Advance();
  }

  Real Number() { return ReadNumber(p); }

  // A factor without value (no name of the table, an operator, ")" or the end of the
  // text where a factor must stand) is 0, as a number text that does not convert.
  // Position stays on that character.
  static constexpr Real NoFactor() { return 0; }

  static Real Negate(Real v) { return -v; }

  // Notes the largest magnitude met, in a traced evaluation.
  void NoteMagnitudes(Real a, Real b) {
    if constexpr (kTraced) {
      p.Trace->largest = std::max({p.Trace->largest, std::fabs(a), std::fabs(b)});
    }
  }

  Real Applied(const FunctionWord& word, Real a, int first) {
    const Real value = FunctionOf(word.name, a, first);
    NoteMagnitudes(a, value);
    return value;
  }

  [[gnu::always_inline]] Real Binary(char op, Real value, Real right, const OperandMarks& marks) {
    const Real result = Combined(op, value, right, marks);
    if constexpr (kTraced) NoteMagnitudes(std::max(std::fabs(value), std::fabs(right)), result);
    return result;
  }

  Real FunctionOf(Function function, Real a, int first) {
    if (kTraced && (function == Function::kSqrt || function == Function::kLn)) {
      NoteGuard(p, function == Function::kSqrt ? GuardKind::kSqrtArgument : GuardKind::kLnArgument,
                first, a);
    }
    return KeepInRange(p, FunctionValue(p, function, a));
  }

  // A divisor equal to 0 replaces the running value of the whole term with ErrorValue
  // and the term goes on: 1/0*5 is 5000000.
  [[gnu::always_inline]] Real Combined(char op, Real value, Real right, const OperandMarks& marks) {
    switch (op) {
      case kPlus:
        return KeepInRange(p, value + right);
      case kMinus:
        return KeepInRange(p, value - right);
      case kTimes:
        return KeepInRange(p, value * right);
      case kDivide:
        if (kTraced) NoteGuard(p, GuardKind::kDivisor, marks.rightFirst, right);
        if (right == 0) {
          p.DomainError = true;
          return kErrorValue;
        }
        return KeepInRange(p, value / right);
      default:  // kPower
        if (kTraced) {
          // The base ends at the "^".
          const int16_t end = p.Position;
          p.Position = static_cast<int16_t>(marks.operatorAt);
          NoteGuard(p, GuardKind::kPowerBase, marks.leftFirst, value, right);
          p.Position = end;
        }
        return Power(p, value, right);
    }
  }
};

// Applies the start rules in the room in front of the copy. What the rules make longer
// than 255 characters keeps its first 255.
void Prepare(Parser& p, WorkText& work, int length) {
  char* start = work.chars + WorkText::kRoom;
  const StartRules rules = StartRulesOf(std::string_view(start, static_cast<size_t>(length)));
  if (rules.zeroInFront) {
    *--start = '0';
    ++length;
  }
  if (rules.plusDeleted) {
    ++start;
    --length;
  }
  if (rules.oneTimesAfterMinus) {
    start -= 2;
    start[0] = '-';
    start[1] = '1';
    start[2] = '*';
    length += 2;
  }
  p.PreparedText = start;
  p.Length = static_cast<int16_t>(std::min(length, Text::kCapacity));
}

}  // namespace

Evaluation EvaluateWorkText(WorkText& work, int length, GuardTrace* trace, EvaluationRange range) {
  ExpressionParser p;
  p.Trace = trace;
  p.Wide = range == EvaluationRange::kWide;
  if (trace != nullptr) {
    trace->count = 0;
    trace->largest = 0;
  }
  Prepare(p, work, length);
  p.Position = 0;
  Advance(p);
  Evaluation result;
  if (trace != nullptr) {
    ValueActions<true> actions{p};
    result.value = grammar::ReadExpression(actions);
  } else {
    ValueActions<false> actions{p};
    result.value = grammar::ReadExpression(actions);
  }
  if (result.value == 0) result.value = 0;  // the Real type has no negative zero
  result.ErrorFlag = p.Current != kEndOfText;
  result.ErrorPosition = p.Position;
  result.DomainError = p.DomainError;
  result.BeyondRange = p.BeyondRange;
  return result;
}

int PositionBeforeStartRules(std::string_view copy, int prepared) {
  const StartRules rules = StartRulesOf(copy);
  if (rules.zeroInFront) return std::max(1, prepared - 1);
  const int dropped = rules.plusDeleted ? 1 : 0;
  if (rules.oneTimesAfterMinus) return prepared <= 3 ? 1 + dropped : prepared - 2 + dropped;
  return prepared + dropped;
}

Evaluation EvaluateText(const Text& text) {
  WorkText work;
  const std::string_view source = text.View();
  char* out = work.chars + WorkText::kRoom;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return EvaluateWorkText(work, static_cast<int>(source.size()));
}

}  // namespace curvatel
