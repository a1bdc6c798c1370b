// The sixel, kitty and iTerm2 images of a picture of colour numbers (the page at a whole
// scale in its 16 colours, or reduced, in the palette of its averaged colours), written
// straight from those numbers: a sixel image has a colour register for each colour, a
// kitty image is compressed opaque RGBA, and an iTerm2 image is the indexed PNG of the
// page encoder (pc/page_png.h). A page costs a fraction of a millisecond.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/graphics_page.h"
#include "pc/palette.h"

namespace curvatel::terminal {

// The page's colour numbers with each pixel repeated scale x scale times, into out
// (640 scale x 480 scale, row by row, and a few bytes of slack after). scale >= 1.
void EnlargeColours(const pc::GraphicsPage& page, int scale, std::vector<uint8_t>& out);

// Each image is of width x height colour numbers into `palette` (1 to 256 colours; by
// default the page's 16), each number taken modulo the palette's size.

// A sixel image (DCS ... ST), every pixel painted: a colour register for each colour
// of the palette.
std::string SixelImage(const uint8_t* colours, int width, int height,
                       std::span<const pc::Rgb> palette = pc::kPalette);

// A kitty image: shown at its own size where the cursor stands, the cursor left where
// it is, no answer asked for; zlib-compressed RGBA in chunks of 4096 base64 bytes.
std::string KittyImage(const uint8_t* colours, int width, int height,
                       std::span<const pc::Rgb> palette = pc::kPalette);
// An iTerm2 inline image: the indexed PNG file, shown at its own size in pixels where
// the cursor stands.
std::string Iterm2Image(const uint8_t* colours, int width, int height,
                        std::span<const pc::Rgb> palette = pc::kPalette);

}  // namespace curvatel::terminal
