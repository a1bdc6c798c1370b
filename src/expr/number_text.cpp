// Fixed-point writing and decimal reading of Reals.
//
// FormatFixed relies on glibc's printf being exact (it converts the exact binary value),
// which rounds exact ties to even. A tie at d decimals is a value odd * 2^-(d+1) and
// nothing else, so such a value is nudged one ulp away from zero first: the result is
// then rounding to nearest with halves away from zero, from the exact value.
#include "expr/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace curvatel {
namespace {

// True when v lies exactly halfway between two multiples of 10^-decimals.
bool IsDecimalTie(Real v, int decimals) {
  if (v == 0 || !std::isfinite(v)) return false;
  int exponent = 0;
  Real mantissa = std::frexp(std::fabs(v), &exponent);  // v = mantissa * 2^exponent
  // Turn the mantissa into an odd integer M with v = M * 2^e.
  auto m = static_cast<unsigned long long>(std::ldexp(mantissa, 53));
  int e = exponent - 53;
  while ((m & 1ULL) == 0) {
    m >>= 1;
    ++e;
  }
  return e == -(decimals + 1);
}

}  // namespace

std::string FormatFixed(Real v, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (v == 0) v = 0;  // a negative zero is written as 0
  if (IsDecimalTie(v, decimals)) v = std::nextafter(v, v > 0 ? INFINITY : -INFINITY);
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

DecimalParse ParseDecimal(std::string_view text) {
  DecimalParse result;
  size_t i = 0;
  const size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t numberStart = i;
  // The significant digits, as far as 19 of them fit a whole number; further digits
  // only tell whether the number is exactly that whole number times a power of ten.
  uint64_t mantissa = 0;
  int mantissaDigits = 0;
  bool exact = true;
  int decimalExponent = 0;
  size_t digits = 0;
  bool nonZeroDigit = false;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      nonZeroDigit = nonZeroDigit || c != '0';
      if (mantissaDigits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        if (mantissa != 0) ++mantissaDigits;
        if (point) --decimalExponent;
      } else {
        exact = exact && c == '0';
        if (!point) ++decimalExponent;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return result;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    size_t expDigits = 0;
    int exponent = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      ++expDigits;
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (expDigits == 0) return result;
    decimalExponent += negativeExponent ? -exponent : exponent;
  }
  if (i != n) return result;
  result.valid = true;

  Real value = 0;
  if (!nonZeroDigit) {
    value = 0;
  } else if (exact && mantissa <= (uint64_t{1} << 53) && decimalExponent >= -22 &&
             decimalExponent <= 22) {
    // Both operands are exact doubles, so one multiplication or division rounds the
    // exact value correctly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto m = static_cast<double>(mantissa);
    value = decimalExponent >= 0 ? m * kPowers[decimalExponent] : m / kPowers[-decimalExponent];
  } else {
    // The rest goes to the library's correctly rounded reading, which, unlike strtod,
    // does not depend on the locale. It accepts "5." and ".5" as this syntax does.
    const char* first = text.data() + numberStart;
    const auto parsed = std::from_chars(first, text.data() + n, value);
    if (parsed.ec == std::errc::result_out_of_range) value = INFINITY;
  }
  if (negative) value = -value;
  const Real magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude > kRealMax || (magnitude == 0 && nonZeroDigit) ||
      (magnitude != 0 && magnitude < kRealMinPositive)) {
    result.outOfRange = true;
    return result;
  }
  result.value = value;
  return result;
}

}  // namespace curvatel
