// Fixed-point writing and decimal reading of Reals.
//
// FormatFixed relies on glibc's printf being exact (it converts the exact binary value),
// which rounds exact ties to even. A tie at d decimals is a value odd * 2^-(d+1) and
// nothing else, so such a value is nudged one ulp away from zero first: the result is
// then rounding to nearest with halves away from zero, from the exact value.
#include "expr/number_text.h"

#include <algorithm>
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

// A valid number text with a non-zero digit, read at its magnitude.
DecimalParse InRange(Real magnitude) {
  if (!(magnitude <= kRealMax)) return DecimalParse{true, true, true, 0};
  if (magnitude < kRealMinPositive) return DecimalParse{true, true, false, 0};
  return DecimalParse{true, false, false, magnitude};
}

// For a valid number text with a non-zero digit and no sign: whether its magnitude is at
// least 1, from the place of its first non-zero digit and its exponent, so that a
// number beyond even the double's range is put on the right side of it.
bool MagnitudeAtLeastOne(const char* begin, const char* end) {
  // The power of ten of the first non-zero digit, before the exponent: the number of
  // digits from it to the point, less one, or minus its place after the point.
  long order = 0;
  long wholeDigits = 0;  // digits before the point, from the first non-zero one on
  long place = 0;        // place after the point of the digit at hand
  bool point = false;
  bool found = false;
  const char* p = begin;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (point) ++place;
    if (!found && *p != '0') {
      found = true;
      order = -place;
    }
    if (found && !point) ++wholeDigits;
  }
  if (wholeDigits > 0) order = wholeDigits - 1;
  long exponent = 0;
  if (p < end) {
    ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p < end; ++p) {
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return order + exponent >= 0;
}

// The library's correctly rounded reading, which, unlike strtod, does not depend on the
// locale. It accepts "5." and ".5" as the number syntax does. The text holds a non-zero
// digit and no sign.
DecimalParse ReadInFull(const char* begin, const char* end) {
  Real value = 0;
  const auto parsed = std::from_chars(begin, end, value);
  if (parsed.ec == std::errc::result_out_of_range) {
    return DecimalParse{true, true, MagnitudeAtLeastOne(begin, end), 0};
  }
  return InRange(value);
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
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const numberStart = p;
  const char* const integerBegin = p;
  while (p < end && isDigit(*p)) ++p;
  const char* const integerEnd = p;
  const char* fractionBegin = p;
  const char* fractionEnd = p;
  if (p < end && *p == '.') {
    fractionBegin = ++p;
    while (p < end && isDigit(*p)) ++p;
    fractionEnd = p;
  }
  const auto integerDigits = static_cast<int>(integerEnd - integerBegin);
  const auto fractionDigits = static_cast<int>(fractionEnd - fractionBegin);
  if (integerDigits + fractionDigits == 0) return result;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    if (p == end || !isDigit(*p)) return result;
    for (; p < end && isDigit(*p); ++p) {
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (p != end) return result;

  if (integerDigits + fractionDigits <= 19) {
    uint64_t whole = 0;
    for (const char* q = integerBegin; q < integerEnd; ++q) whole = whole * 10 + (*q - '0');
    for (const char* q = fractionBegin; q < fractionEnd; ++q) whole = whole * 10 + (*q - '0');
    result =
        DecimalFromDigits(whole, exponent - fractionDigits,
                          std::string_view(numberStart, static_cast<size_t>(end - numberStart)));
  } else {
    const auto notZero = [](char c) { return c != '0'; };
    const bool nonZeroDigit = std::any_of(integerBegin, integerEnd, notZero) ||
                              std::any_of(fractionBegin, fractionEnd, notZero);
    result = nonZeroDigit ? ReadInFull(numberStart, end) : DecimalParse{true, false, false, 0};
  }
  if (negative) result.value = -result.value;
  return result;
}

DecimalParse DecimalFromDigits(uint64_t whole, int exponent, std::string_view text) {
  if (whole == 0) return DecimalParse{true, false, false, 0};
  // Both the whole number and 10^e are then exact doubles, and one multiplication or
  // division rounds the exact value correctly.
  if (whole <= (uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto w = static_cast<double>(whole);
    return InRange(exponent >= 0 ? w * kPowers[exponent] : w / kPowers[-exponent]);
  }
  return ReadInFull(text.data(), text.data() + text.size());
}

}  // namespace curvatel
