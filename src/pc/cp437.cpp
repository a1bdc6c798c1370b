// Placeholder bodies, replaced by the real implementation.
#include "pc/cp437.h"

namespace pc {
char32_t Cp437ToUnicode(uint8_t c) { return c; }
std::optional<uint8_t> UnicodeToCp437(char32_t c) { if (c < 128) return static_cast<uint8_t>(c); return std::nullopt; }
std::string Cp437ToUtf8(std::string_view s) { return std::string(s); }
void AppendUtf8(std::string& o, char32_t c) { o += static_cast<char>(c); }
char32_t DecodeUtf8(std::string_view& in) { char32_t c = static_cast<unsigned char>(in.front()); in.remove_prefix(1); return c; }
}  // namespace pc
