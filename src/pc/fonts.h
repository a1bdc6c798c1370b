// The code page 437 fonts of the simulated PC, generated at build time from Debian's
// console fonts: 8 x 8 for text on the graphics page, 8 x 16 for the text screen in
// the window front-end. Row r of a glyph is one byte, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

extern const std::array<std::array<uint8_t, 8>, 256> kFont8x8;
extern const std::array<std::array<uint8_t, 16>, 256> kFont8x16;

}  // namespace pc
