// The expression evaluator: reads a function text that holds no variable and computes
// its value while it reads (recursive descent, no tree, nothing kept between calls).
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

struct Evaluation {
  Real value = 0;
  bool ErrorFlag = false;     // reading stopped on a character, before the end
  int16_t ErrorPosition = 0;  // 1-based position in the prepared text where it stopped
  // Why the value may not be a number of the function, for callers that must tell
  // ErrorValue from a true 1000000; neither changes the value. DomainError: somewhere in
  // the evaluation a guarded domain error (square root of a negative number, logarithm
  // of a number not above 0, divisor 0) or a power without value (0 to an exponent not
  // above 0, a negative base to an exponent that is not whole) was met. BeyondRange: a
  // result beyond the range of Real (or not a number) was replaced with ErrorValue.
  bool DomainError = false;
  bool BeyondRange = false;
};

// What becomes of a result beyond the range of Real. kProgram: it is replaced with
// ErrorValue, as in every table of the program. kWide: it is kept as the doubles hold
// it (an infinity past theirs), so that a caller can tell a function that grows beyond
// the range from one whose value only passes through it (3/(2+10^(-x)) far left is 0).
// BeyondRange is set either way.
enum class EvaluationRange : uint8_t { kProgram, kWide };

// The operations at which a value can be without a number: each is met with the value
// it was given, so that a caller can follow where an operand reaches its forbidden
// value (a divisor 0, an argument of SQRT below 0 or of LN not above 0, a power's base
// 0 or below).
enum class GuardKind : uint8_t { kDivisor, kSqrtArgument, kLnArgument, kPowerBase };

struct GuardSite {
  GuardKind kind = GuardKind::kDivisor;
  // The operand's characters in the prepared text: from First (1-based) to the last
  // character that is not a blank before End.
  int16_t First = 0;
  int16_t End = 0;
  Real operand = 0;   // the divisor, the argument or the base
  Real exponent = 0;  // for kPowerBase, the exponent
};

// The guarded operations of one evaluation, in the order in which they were met.
struct GuardTrace {
  static constexpr int kCapacity = 32;
  int count = 0;  // operations met; only the first kCapacity are kept in sites
  // The largest magnitude of an operand or a result of any operation or function met,
  // which bounds the rounding error of the value (a sum that cancels loses digits of it).
  Real largest = 0;
  GuardSite sites[kCapacity];
};

// Evaluates a text holding numbers, operators, parentheses and function names; never
// fails: every call gives a value, and ErrorFlag/ErrorPosition tell where reading
// stopped.
Evaluation EvaluateText(const Text& text);

}  // namespace curvatel
