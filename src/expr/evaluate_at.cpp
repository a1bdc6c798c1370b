// Evaluation of a function text at a point: every X or x of a copy of the text is
// replaced with x written in 17 characters, and the copy is evaluated.
//
// The writing of x rounds its exact binary value to 11 significant digits, halves away
// from zero, as every rounding of the program does. The usual magnitudes are rounded in
// exact whole-number arithmetic; the others are written from their exact decimal
// expansion.
#include "expr/evaluate_at.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "expr/work_text.h"

namespace curvatel {
namespace {

using XChars = char[kXTextLength];

constexpr uint64_t kTenTo10 = 10'000'000'000;
constexpr uint64_t kTenTo11 = 100'000'000'000;

__extension__ using Uint128 = unsigned __int128;

// 5^n for n = 0..22; 5^22 < 2^52, so that 5^n times a 53-bit significand fits 105 bits.
struct PowersOfFive {
  static constexpr int kCount = 23;
  uint64_t value[kCount] = {};
  constexpr PowersOfFive() {
    uint64_t p = 1;
    for (int n = 0; n < kCount; ++n, p *= 5) value[n] = p;
  }
};
constexpr PowersOfFive kPowersOfFive;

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

// The usual case, 10^-12 <= a < 10^11, in exact whole-number arithmetic: with a = f * 2^e
// (f the 53-bit significand), a * 10^s = f * 5^s * 2^(s+e), and the bits that the shift
// by s + e drops decide the rounding, halves away from zero. False outside that range.
bool FastDigits(double a, SignificantDigits& d) {
  const auto bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);  // a is a normal number here
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int e = biased - 1075;
  // floor((b - 1) * log10(2)) for a in [2^(b-1), 2^b): the decimal exponent is this or
  // one more.
  int k = ((biased - 1023) * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 10 - k;
    if (s < 0 || s >= PowersOfFive::kCount) return false;
    const Uint128 product = static_cast<Uint128>(significand) * kPowersOfFive.value[s];
    const int shift = -(s + e);
    uint64_t m = 0;
    if (shift <= 0) {
      if (shift < -24) return false;  // cannot happen below 10^11; keeps the shift sane
      m = static_cast<uint64_t>(product << -shift);
    } else {
      if (shift >= 120) return false;
      // The highest dropped bit is the half: with it set, the rest is at least a half.
      m = (static_cast<uint64_t>(product >> (shift - 1)) + 1) >> 1;
    }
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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(char* out, unsigned n) {
  out[0] = kDigitPairs[2 * n];
  out[1] = kDigitPairs[2 * n + 1];
}

// x is first taken as a Real, as every result of the evaluator is: NaN and
// magnitudes above the Real range are written as ErrorValue, non-zero magnitudes below
// it as 0. So the exponent always fits its two digits (it lies within -39..38).
void WriteXText(Real x, char* out) {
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
  const auto high = static_cast<unsigned>(d.m / 1000000);  // the first five digits
  const auto low = static_cast<unsigned>(d.m % 1000000);   // the last six
  out[1] = static_cast<char>('0' + high / 10000);
  out[2] = '.';
  WritePair(out + 3, high / 100 % 100);
  WritePair(out + 5, high % 100);
  WritePair(out + 7, low / 10000);
  WritePair(out + 9, low / 100 % 100);
  WritePair(out + 11, low % 100);
  out[13] = 'E';
  out[14] = d.k < 0 ? '-' : '+';
  WritePair(out + 15, static_cast<unsigned>(d.k < 0 ? -d.k : d.k));
}

// Replacing the letters one by one, each time keeping the first 255 characters, leaves
// the first 255 characters of the text with every letter replaced: that is built in one
// pass into out, which holds 255 characters; gives the length. With toCapitals, a..z
// are turned into capitals on the way, as the evaluator's preparation would.
int Substitute(std::string_view source, Real x, char* out, bool toCapitals) {
  // XText is written once, where it first goes in whole, and copied from there.
  const char* written = nullptr;
  int length = 0;
  for (const char c : source) {
    if (c == 'X' || c == 'x') {
      const int room = Text::kCapacity - length;
      if (room >= kXTextLength) {
        if (written == nullptr) {
          WriteXText(x, out + length);
          written = out + length;
        } else {
          std::memcpy(out + length, written, kXTextLength);
        }
        length += kXTextLength;
      } else {
        XChars chars;
        if (written == nullptr) WriteXText(x, chars);
        std::memcpy(out + length, written != nullptr ? written : chars, static_cast<size_t>(room));
        length += room;
      }
    } else {
      out[length++] = (toCapitals && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (length == Text::kCapacity) break;
  }
  return length;
}

}  // namespace

Text XText(Real x) {
  XChars chars;
  WriteXText(x, chars);
  return Text(std::string_view(chars, kXTextLength));
}

void SubstituteX(Text& text, Real x) {
  char result[Text::kCapacity];
  const int length = Substitute(text.View(), x, result, false);
  text = Text(std::string_view(result, static_cast<size_t>(length)));
}

// The work text is made in a buffer of the call, capitals and all, in one pass; the text
// as typed is not touched.
Evaluation EvaluateAt(const Text& text, Real x) {
  WorkText work;
  const int length = Substitute(text.View(), x, work.chars + WorkText::kRoom, true);
  return EvaluateWorkText(work, length);
}

Evaluation EvaluateWide(const Text& text, Real x) {
  WorkText work;
  const int length = Substitute(text.View(), x, work.chars + WorkText::kRoom, true);
  return EvaluateWorkText(work, length, nullptr, EvaluationRange::kWide);
}

Evaluation EvaluateAt(const Text& text, Real x, GuardTrace& trace) {
  WorkText work;
  const int length = Substitute(text.View(), x, work.chars + WorkText::kRoom, true);
  return EvaluateWorkText(work, length, &trace);
}

}  // namespace curvatel

namespace curvatel {

// The position counts in the prepared copy: it is taken back through the start rules to
// the substituted copy, then through the substitution, where each x stands as
// kXTextLength characters, to the text as typed.
int TypedPosition(const Text& text, Real x, int prepared) {
  char copy[Text::kCapacity];
  const int length = Substitute(text.View(), x, copy, true);
  const int inCopy =
      PositionBeforeStartRules(std::string_view(copy, static_cast<size_t>(length)), prepared);
  int at = 0;  // characters of the copy up to the typed character i
  const std::string_view typed = text.View();
  for (size_t i = 0; i < typed.size(); ++i) {
    at += typed[i] == 'x' || typed[i] == 'X' ? kXTextLength : 1;
    if (inCopy <= at) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(typed.size());
}

int ReadingStopsAt(const Text& text, Real x) {
  const Evaluation e = EvaluateAt(text, x);
  return e.ErrorFlag ? TypedPosition(text, x, e.ErrorPosition) : 0;
}

}  // namespace curvatel
