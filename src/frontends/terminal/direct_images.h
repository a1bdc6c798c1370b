// The sixel, kitty and iTerm2 images of a picture of the page's colour numbers (the
// page at a whole scale, or reduced), written straight from those numbers: the page has
// 16 colours, so a sixel image has a colour register for each and needs no palette of
// its own, a kitty image is compressed opaque RGBA, and an iTerm2 image is the indexed
// PNG of the page encoder (pc/page_png.h). A page costs a fraction of a millisecond.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/graphics_page.h"

namespace curvatel::terminal {

// The page's colour numbers with each pixel repeated scale x scale times, into out
// (640 scale x 480 scale, row by row, and a few bytes of slack after). scale >= 1.
void EnlargeColours(const pc::GraphicsPage& page, int scale, std::vector<uint8_t>& out);

// A sixel image (DCS ... ST) of width x height colour numbers, every pixel painted.
std::string SixelImage(const uint8_t* colours, int width, int height);

// A kitty image of width x height colour numbers: shown at its own size where the
// cursor stands, the cursor left where it is, no answer asked for; zlib-compressed
// RGBA in chunks of 4096 base64 bytes.
std::string KittyImage(const uint8_t* colours, int width, int height);
// An iTerm2 inline image of width x height colour numbers (0 to 15): the PNG file,
// shown at its own size in pixels where the cursor stands.
std::string Iterm2Image(const uint8_t* colours, int width, int height);

}  // namespace curvatel::terminal
