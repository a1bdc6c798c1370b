// The graphics page as a PNG file: 640 x 480, 8-bit indexed, its palette the 16
// colours of pc::kPalette in order, so each pixel's index is its colour number.
#pragma once

#include <string>

#include "pc/graphics_page.h"

namespace pc {

// The complete PNG file. Built for speed: a page costs a few tens of microseconds.
std::string EncodePagePng(const GraphicsPage& page);

}  // namespace pc
