// The writing of numbers in the report.
#include "study/report/number_words.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace curvatel::study {
namespace {

// Writes numbers in the report's Italian notation. Num uses plain decimals for ordinary magnitudes
// and a mantissa with a power of ten for the others; both pass through Trimmed, which drops
// trailing zeros and turns the point into a comma, while Superscript writes the exponent. The line
// and one-sided point phrases build on Num, so a value looks the same in each of them.
std::string Superscript(int n) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "⁻" : "";
  for (const char c : digits) out += kDigits[c - '0'];
  return out;
}

std::string Trimmed(std::string s) {
  // Without a point the zeros are part of the number: 123000 must stay 123000.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  for (char& c : s) c = c == '.' ? ',' : c;
  return s == "-0" ? "0" : s;
}

}  // namespace

std::string Num(Real v) {
  // A quotient of two values (a slope, a ratio far out) may leave the doubles' range.
  if (std::isnan(v)) return "?";
  if (std::isinf(v)) return v > 0 ? "+∞" : "-∞";
  if (v == 0 || std::fabs(v) < 1e-300) return "0";
  const Real a = std::fabs(v);
  if (a >= 1e-4 && a < 1e7) {
    // For 0.000125 the floor of log10 is -4, so digitsBefore is -3 and 9 decimals keep six
    // significant digits.
    const int digitsBefore = static_cast<int>(std::floor(std::log10(a))) + 1;
    const int decimals = std::max(0, 6 - digitsBefore);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return Trimmed(buffer);
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.5e", v);
  const std::string text = buffer;
  const size_t e = text.find('e');
  return Trimmed(text.substr(0, e)) + "·10" + Superscript(std::stoi(text.substr(e + 1)));
}

std::string LineEquation(Real m, Real q) {
  std::string s = "y = ";
  if (m == 1) {
    s += "x";
  } else if (m == -1) {
    s += "-x";
  } else if (m != 0) {
    s += Num(m) + "x";
  }
  if (m == 0) return s + Num(q);
  if (q > 0) s += " + " + Num(q);
  if (q < 0) s += " - " + Num(-q);
  return s;
}

std::string Infinity(int s) {
  return s > 0 ? "+∞" : "-∞";
}

std::string Side(Real x, int side) {
  return Num(x) + (side > 0 ? "⁺" : "⁻");
}

}  // namespace curvatel::study
