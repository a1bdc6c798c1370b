// Fixed-point writing and decimal reading of Reals.
//
// FormatFixed relies on glibc's printf being exact (it converts the exact binary value),
// which rounds exact ties to even. A tie at d decimals is a value odd * 2^-(d+1) and
// nothing else, so such a value is nudged one ulp away from zero first: the result is
// then rounding to nearest with halves away from zero, from the exact value.
#include "expr/number_text.h"

#include <cmath>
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
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  bool nonZeroDigit = false;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      nonZeroDigit = nonZeroDigit || c != '0';
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return result;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) ++expDigits;
    if (expDigits == 0) return result;
  }
  if (i != n) return result;
  result.valid = true;
  std::string copy(text);
  // strtod accepts a mantissa like "5." and ".5"; it also accepts forms we have already
  // refused above (hex, inf), which cannot reach it.
  const Real value = std::strtod(copy.c_str(), nullptr);
  const Real magnitude = std::fabs(value);
  if (!std::isfinite(value) || magnitude > kRealMax ||
      (magnitude == 0 && nonZeroDigit) || (magnitude != 0 && magnitude < kRealMinPositive)) {
    result.outOfRange = true;
    return result;
  }
  result.value = value;
  return result;
}

}  // namespace curvatel
