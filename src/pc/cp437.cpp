// Code page 437 <-> Unicode and the UTF-8 helpers. One 256-entry table gives the
// character each byte shows; the reverse lookup is a binary search in a copy of the
// table sorted at compile time. Byte 0 shows a blank but is never the code of one.
#include "pc/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {
namespace {

// The reverse table is built from this one, so a changed entry changes both directions. Bytes 1 to
// 255 need distinct characters: if two shared one, UnicodeToCp437 would find only the lower byte.
constexpr std::array<char32_t, 256> kToUnicode = [] {
  std::array<char32_t, 256> t{};
  constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  // Entry i belongs to byte 128 + i, so the order matters: 0x03B1, at index 96, is what byte 224
  // shows.
  constexpr char32_t kHigh[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
  };
  for (int i = 0; i < 32; ++i) t[i] = kLow[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = kHigh[i];
  return t;
}();

// (Unicode, code) for every byte but 0, whose blank belongs to byte 32.
using Entry = std::pair<char32_t, uint8_t>;
constexpr std::array<Entry, 255> kFromUnicode = [] {
  std::array<Entry, 255> t{};
  for (int i = 1; i < 256; ++i) t[i - 1] = {kToUnicode[i], static_cast<uint8_t>(i)};
  // Pairs compare by character first, which gives the order the binary search in UnicodeToCp437
  // relies on.
  std::ranges::sort(t);
  return t;
}();

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  return kToUnicode[code];
}

std::optional<uint8_t> UnicodeToCp437(char32_t c) {
  // U+007F is left to the search, which finds nothing, since byte 127 shows U+2302 instead.
  if (c >= 32 && c < 127) return static_cast<uint8_t>(c);
  // The search stops at the first entry not below c, so a missing character lands on a larger one
  // or on the end, and both need ruling out. U+20AC lands on U+2190 and gives nothing.
  auto it = std::ranges::lower_bound(kFromUnicode, c, {}, &Entry::first);
  if (it == kFromUnicode.end() || it->first != c) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no valid UTF-8 form, so they go out as EF BF BD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
    // second.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // Three bytes a character is the upper bound, as every table entry lies below 0x10000.
  out.reserve(cp437.size() * 3);
  // Where char is signed, a byte from 128 up would be a negative index without the cast.
  for (char ch : cp437) AppendUtf8(out, kToUnicode[static_cast<uint8_t>(ch)]);
  return out;
}

char32_t DecodeUtf8(std::string_view& in) {
  // Nothing is consumed here, so a loop over the input must test for its end itself.
  if (in.empty()) return kReplacement;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(in[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) {
    in.remove_prefix(1);
    return lead;
  }
  size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;  // the smallest value this length may encode (no overlong forms)
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  }
  // Length is still 0 for a lead of 80 to C1 or F5 to FF, which cannot start a character.
  if (length == 0 || in.size() < length) {
    in.remove_prefix(1);
    return kReplacement;
  }
  for (size_t i = 1; i < length; ++i) {
    // Only the lead is dropped, so the byte that broke the sequence is decoded afresh: C3 41 gives
    // U+FFFD, then "A".
    if ((byte(i) & 0xC0) != 0x80) {
      in.remove_prefix(1);
      return kReplacement;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // Well-formed bytes can still hold a forbidden value: E0 80 80 gives 0, below 0x800, and ED A0
  // 80 gives the surrogate 0xD800.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    in.remove_prefix(1);
    return kReplacement;
  }
  in.remove_prefix(length);
  return c;
}

}  // namespace pc
