// The graphics page, or any picture of its colour numbers, as a PNG file: 8-bit
// indexed, its palette the 16 colours of pc::kPalette in order, so each pixel's index is
// its colour number.
#pragma once

#include <span>
#include <string>

#include "pc/graphics_page.h"
#include "pc/indexed_deflate.h"
#include "pc/palette.h"

namespace pc {

// The complete PNG file of the 640 x 480 page. Built for speed: a page costs a few tens
// of microseconds.
std::string EncodePagePng(const GraphicsPage& page);
// The same for a picture of colour numbers 0 to 15 of any size (an enlarged or reduced
// page).
std::string EncodeIndexedPng(const IndexedPicture& picture);
// A picture of colour numbers into `palette` (1 to 256 colours), which is the PNG's.
std::string EncodeIndexedPng(const IndexedPicture& picture, std::span<const Rgb> palette);

}  // namespace pc
