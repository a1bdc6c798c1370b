// Sixel and kitty images written straight from the page's colour numbers. A page shown
// at a whole scale needs none of chafa's image processing: it has 16 colours and no
// resampling, and going through chafa (RGBA, chafa's own copy, its raw RGBA kitty data
// decoded and compressed again) cost several milliseconds a page. Written here, a page
// costs a fraction of a millisecond, and the images are those chafa made: sixels with
// a colour register for each page colour, kitty as compressed opaque RGBA.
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

}  // namespace curvatel::terminal
