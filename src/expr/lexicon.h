// The lexicon of the function language: the names of its functions with what each
// means, and its operators with their precedence. The evaluator reads texts with it, and
// every other reader of a function text (the study's reading, the symbolic layer) takes
// the names from here, so that the language is defined in one place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace curvatel {

// The functions of the language. SQR is the square, FACT the factorial of the whole
// part; LN and SQRT have no value for an argument not above 0 or below 0.
enum class FunctionName : uint8_t { kAbs, kSqrt, kSqr, kSin, kCos, kArctan, kLn, kExp, kFact };

struct FunctionWord {
  FunctionName name;
  std::string_view upper;  // as the evaluator matches it, in the upper-cased text
  std::string_view lower;  // as a student types and reads it
};

// In the order names are tried: "SQRT" before "SQR", so that SQRT is not read as SQR
// followed by T.
inline constexpr std::array<FunctionWord, 9> kFunctionWords = {{
    {FunctionName::kAbs, "ABS", "abs"},
    {FunctionName::kSqrt, "SQRT", "sqrt"},
    {FunctionName::kSqr, "SQR", "sqr"},
    {FunctionName::kSin, "SIN", "sin"},
    {FunctionName::kCos, "COS", "cos"},
    {FunctionName::kArctan, "ARCTAN", "arctan"},
    {FunctionName::kLn, "LN", "ln"},
    {FunctionName::kExp, "EXP", "exp"},
    {FunctionName::kFact, "FACT", "fact"},
}};

// The operators, from the loosest to the tightest: "+" "-" (left to right), "*" "/"
// (left to right), "^" (left to right: 2^3^2 is (2^3)^2), then one minus in front of a
// factor, which binds tighter than "^" (-2^2 is 4); a minus at the very start of the
// text negates the whole first term (the text is read as "-1*..."). A function name
// takes the factor right after it as its argument.
inline constexpr char kPlus = '+';
inline constexpr char kMinus = '-';
inline constexpr char kTimes = '*';
inline constexpr char kDivide = '/';
inline constexpr char kPower = '^';
inline constexpr char kOpen = '(';
inline constexpr char kClose = ')';

// The function word that starts at text[i], matched without regard to case, in the
// order of kFunctionWords; nullptr when none does.
const FunctionWord* FunctionWordAt(std::string_view text, size_t i);

}  // namespace curvatel
