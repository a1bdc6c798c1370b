// Conversions between Reals and their texts, shared by the console, the evaluator, the
// analyses and the results page, so that every number on screen is written alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "expr/real.h"

namespace curvatel {

// Fixed point with `decimals` decimals, right-aligned in `width` characters (wider when
// needed). Rounds the exact value of v to the nearest, halves away from zero. A negative
// zero is written as 0.00; other negative values that round to zero keep their minus
// sign (-0.00).
std::string FormatFixed(Real v, int width, int decimals);

struct DecimalParse {
  bool valid = false;       // the whole text is a decimal number of the accepted form
  bool outOfRange = false;  // valid, but its magnitude lies outside the range of Real
  bool tooLarge = false;    // outOfRange on the side above kRealMax
  Real value = 0;           // 0 unless valid and in range
};

// Reads a decimal text in full: an optional sign; digits with at most one point, either
// side of which may be empty (but at least one digit); optionally "E" or "e", an
// optional sign and at least one digit. A magnitude above kRealMax, or non-zero and
// below kRealMinPositive, is outOfRange (and tooLarge when above).
DecimalParse ParseDecimal(std::string_view text);

// The reading of a text that a caller has already found valid and split up: `whole` is
// the number formed by all its digits (at most 19 of them, leading zeros included),
// `exponent` the power of ten that scales it, and `text` the number text itself, without
// a sign, for the cases that need a full reading. Gives what ParseDecimal(text) gives.
DecimalParse DecimalFromDigits(uint64_t whole, int exponent, std::string_view text);

}  // namespace curvatel
