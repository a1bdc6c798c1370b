// Code page 437 <-> Unicode: the one table used for every conversion in and out of the
// program (snapshots, terminal output, key input, fonts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character shown for a code page 437 byte. 0 maps to U+0020 (a blank
// cell); 1-31 and 127 map to their graphic symbols (smileys, arrows, house).
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 byte for a Unicode character, if it has one. ASCII 32-126 maps to
// itself; control characters have no code here.
std::optional<uint8_t> UnicodeToCp437(char32_t c);
// Encodes code page 437 bytes as UTF-8 through the table above.
std::string Cp437ToUtf8(std::string_view cp437);
void AppendUtf8(std::string& out, char32_t c);
// Decodes one UTF-8 character from the front of `in`, advancing it; malformed bytes
// decode as U+FFFD one byte at a time.
char32_t DecodeUtf8(std::string_view& in);

}  // namespace pc
