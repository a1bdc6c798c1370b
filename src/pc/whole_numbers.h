// Small whole-number helpers shared by the drawing code, the image encoders and the
// reference drawing: quotients rounded toward minus or plus infinity, and the pattern
// that repeats one byte across a 64-bit word.
#pragma once

#include <cstdint>

namespace pc {

// Multiplied by a byte value, gives that byte in each of the eight bytes of a word.
inline constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// Quotient rounded toward minus infinity; d is not 0.
constexpr int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// Quotient rounded toward plus infinity; d is not 0.
constexpr int64_t CeilDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && ((n < 0) == (d < 0))) ? q + 1 : q;
}

}  // namespace pc
