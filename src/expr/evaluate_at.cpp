// Evaluation of a function text at a point: every X or x of a copy of the text is
// replaced with x written in 17 characters, and the copy is evaluated.
//
// The writing of x rounds its exact binary value to 11 significant digits, halves away
// from zero, as every rounding of the program does. The usual case is computed with one
// multiplication or division in the 64-bit significand of long double by an exact power
// of ten, whose error is far below what could change the rounding; a value that lies too
// close to a half to be sure, or whose scale needs a power of ten that long double does
// not hold exactly, is written from its exact decimal expansion instead.
#include "expr/evaluate_at.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace curvatel {
namespace {

constexpr int kXTextLength = 17;
using XChars = char[kXTextLength];

constexpr uint64_t kTenTo10 = 10'000'000'000;
constexpr uint64_t kTenTo11 = 100'000'000'000;

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the fast writing of x relies on a 64-bit significand");

// 10^n for n = 0..27, exact: 5^27 still fits 64 bits.
struct ExactPowers {
  static constexpr int kCount = 28;
  long double value[kCount] = {};
  constexpr ExactPowers() {
    long double p = 1;
    for (int n = 0; n < kCount; ++n, p *= 10) value[n] = p;
  }
};
constexpr ExactPowers kExactPowers;

// x rounded to 11 significant digits: x = m * 10^(k - 10), 10^10 <= m < 10^11.
struct SignificantDigits {
  uint64_t m = 0;
  int k = 0;
};

// From the exact decimal expansion of a > 0, which to_chars gives in full when asked for
// enough digits (every double of the Real range has fewer than 200 significant digits).
// The twelfth digit alone then decides: 5 or more rounds up, halves included.
SignificantDigits ExactDigits(double a) {
  char buffer[256];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 200);
  const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
  SignificantDigits d;
  d.m = static_cast<uint64_t>(text[0] - '0');
  for (int i = 2; i <= 11; ++i) d.m = d.m * 10 + static_cast<uint64_t>(text[i] - '0');
  if (text[12] >= '5') ++d.m;
  const size_t e = text.find('e');
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), d.k);
  if (d.m == kTenTo11) {
    d.m = kTenTo10;
    ++d.k;
  }
  return d;
}

// The usual case; false where it cannot be sure of the rounding.
bool FastDigits(double a, SignificantDigits& d) {
  int binaryExponent = 0;
  std::frexp(a, &binaryExponent);  // a in [2^(b-1), 2^b)
  // floor((b - 1) * log10(2)): the decimal exponent is this or one more.
  int k = ((binaryExponent - 1) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = 10 - k;
    if (scale >= ExactPowers::kCount || -scale >= ExactPowers::kCount) return false;
    // One rounding of exact operands: relative error at most 2^-64, so below 2^-27 for
    // y < 2^37, well inside the margin around a half that is refused below.
    const long double y =
        scale >= 0 ? a * kExactPowers.value[scale] : a / kExactPowers.value[-scale];
    if (y >= 2e12L) return false;
    const auto whole = static_cast<uint64_t>(y);
    const long double fraction = y - static_cast<long double>(whole);
    if (std::fabs(fraction - 0.5L) < 2e-8L) return false;
    uint64_t m = whole + (fraction > 0.5L ? 1 : 0);
    if (m < kTenTo10) {
      --k;
      continue;
    }
    if (m > kTenTo11) {
      ++k;
      continue;
    }
    if (m == kTenTo11) {  // 9.99999999995 and up carry into the next power of ten
      m = kTenTo10;
      ++k;
    }
    d.m = m;
    d.k = k;
    return true;
  }
  return false;
}

// Decided: x is first taken as a Real, as every result of the evaluator is: NaN and
// magnitudes above the Real range are written as ErrorValue, non-zero magnitudes below
// it as 0. So the exponent always fits its two digits (it lies within -39..38).
void WriteXText(Real x, XChars out) {
  const Real magnitude = std::fabs(x);
  if (!(magnitude <= kRealMax)) {
    x = kErrorValue;
  } else if (magnitude < kRealMinPositive) {
    x = 0;  // negative zero included
  }
  if (x == 0) {
    std::memcpy(out, " 0.0000000000E+00", kXTextLength);
    return;
  }
  const double a = std::fabs(x);
  SignificantDigits d;
  if (!FastDigits(a, d)) d = ExactDigits(a);
  out[0] = x < 0 ? '-' : ' ';
  uint64_t m = d.m;
  for (int i = 12; i >= 3; --i) {
    out[i] = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  out[1] = static_cast<char>('0' + m);
  out[2] = '.';
  out[13] = 'E';
  out[14] = d.k < 0 ? '-' : '+';
  const int e = d.k < 0 ? -d.k : d.k;
  out[15] = static_cast<char>('0' + e / 10);
  out[16] = static_cast<char>('0' + e % 10);
}

}  // namespace

Text XText(Real x) {
  XChars chars;
  WriteXText(x, chars);
  return Text(std::string_view(chars, kXTextLength));
}

// Replacing the letters one by one, each time keeping the first 255 characters, leaves
// the first 255 characters of the text with every letter replaced: that is built in one
// pass.
void SubstituteX(Text& text, Real x) {
  const std::string_view source = text.View();
  if (source.find_first_of("Xx") == std::string_view::npos) return;
  XChars chars;
  WriteXText(x, chars);
  char result[Text::kCapacity];
  int length = 0;
  for (const char c : source) {
    if (c == 'X' || c == 'x') {
      const int n = std::min(kXTextLength, Text::kCapacity - length);
      std::memcpy(result + length, chars, static_cast<size_t>(n));
      length += n;
    } else {
      result[length++] = c;
    }
    if (length == Text::kCapacity) break;
  }
  text = Text(std::string_view(result, static_cast<size_t>(length)));
}

Evaluation EvaluateAt(const Text& text, Real x) {
  Text workText = text;
  SubstituteX(workText, x);
  return EvaluateText(workText);
}

}  // namespace curvatel
