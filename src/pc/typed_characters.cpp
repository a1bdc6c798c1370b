// The look-alike table of typed_characters.h.
#include "pc/typed_characters.h"

#include <array>
#include <string_view>

#include "pc/cp437.h"

namespace pc {
namespace {

struct LookAlike {
  char32_t from;
  char32_t to;  // the last character of a range starting at `from`
  std::string_view spelling;
};

// Ranges of characters and the spelling each types.
constexpr std::array<LookAlike, 30> kLookAlikes = {{
    // Minus signs and dashes: hyphen, non-breaking hyphen, figure, en and em dash,
    // horizontal bar; the minus sign; heavy and small minus.
    {0x2010, 0x2015, "-"},
    {0x2212, 0x2212, "-"},
    {0x2796, 0x2796, "-"},
    {0xFE63, 0xFE63, "-"},
    {0x2795, 0x2795, "+"},
    {0xFE62, 0xFE62, "+"},
    // Multiplication: the sign, the middle dots, the dot and asterisk operators, crosses.
    {0x00D7, 0x00D7, "*"},
    {0x00B7, 0x00B7, "*"},
    {0x2217, 0x2217, "*"},
    {0x2219, 0x2219, "*"},
    {0x22C5, 0x22C5, "*"},
    {0x2715, 0x2716, "*"},
    {0x2A2F, 0x2A2F, "*"},
    // Division: the sign, the colon, the division and fraction slashes, heavy division.
    {0x00F7, 0x00F7, "/"},
    {U':', U':', "/"},
    {0x2215, 0x2215, "/"},
    {0x2044, 0x2044, "/"},
    {0x2797, 0x2797, "/"},
    {0x221A, 0x221A, "sqrt("},
    {0x03C0, 0x03C0, "3.14159265"},
    // A superscript n: a power, whatever its exponent.
    {0x207F, 0x207F, "^n"},
    // Spaces: no-break, the typographic ones, narrow no-break, mathematical, ideographic.
    {0x00A0, 0x00A0, " "},
    {0x1680, 0x1680, " "},
    {0x2000, 0x200A, " "},
    {0x202F, 0x202F, " "},
    {0x205F, 0x205F, " "},
    {0x3000, 0x3000, " "},
    // Invisible: the soft hyphen, zero-width spaces and joiners, word joiner, BOM.
    {0x00AD, 0x00AD, ""},
    {0x200B, 0x200D, ""},
    {0x2060, 0x2060, ""},
}};
constexpr char32_t kByteOrderMark = 0xFEFF;

// The digit of a superscript digit, or -1.
int SuperscriptDigit(char32_t c) {
  switch (c) {
    case 0x2070:
      return 0;
    case 0x00B9:
      return 1;
    case 0x00B2:
      return 2;
    case 0x00B3:
      return 3;
    default:
      return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
  }
}

}  // namespace

bool IsControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

std::optional<std::string> TypedAs(char32_t c, char32_t before) {
  if (IsControlCharacter(c)) return std::nullopt;
  if (const int digit = SuperscriptDigit(c); digit >= 0) {
    const char d = static_cast<char>('0' + digit);
    return SuperscriptDigit(before) >= 0 ? std::string(1, d) : std::string{'^', d};
  }
  // Full-width ASCII (U+FF01-U+FF5E) is its ASCII character, which may be a look-alike.
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
  // Mathematical italic small letters (U+1D44E-U+1D467, h at U+210E): what a PDF's
  // formulas give for x.
  if (c >= 0x1D44E && c <= 0x1D467) c = U'a' + (c - 0x1D44E);
  if (c == 0x210E) c = U'h';
  if (c == kByteOrderMark) return std::string();
  for (const LookAlike& l : kLookAlikes) {
    if (c >= l.from && c <= l.to) return std::string(l.spelling);
  }
  if (const std::optional<uint8_t> code = UnicodeToCp437(c)) {
    return std::string(1, static_cast<char>(*code));
  }
  return std::nullopt;
}

}  // namespace pc
