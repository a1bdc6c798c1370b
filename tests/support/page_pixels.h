// Test support: the page's colour numbers a byte a pixel, to set pixel by pixel, fill
// and read whole, as the tests build and compare pages (the page itself holds two
// pixels a byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc/graphics_page.h"

namespace curvatel::test {

inline void SetPixel(pc::GraphicsPage& page, int x, int y, int colour) {
  pc::PutPixel(page, static_cast<int16_t>(x), static_cast<int16_t>(y),
               static_cast<uint8_t>(colour));
}

// Pixel number i of the page, row-major.
inline void SetPixelAt(pc::GraphicsPage& page, size_t i, int colour) {
  SetPixel(page, static_cast<int>(i % pc::kPageWidth), static_cast<int>(i / pc::kPageWidth),
           colour);
}

inline void FillPage(pc::GraphicsPage& page, int colour) {
  page.packed.fill(static_cast<uint8_t>((colour & 15) * 0x11));
}

inline std::unique_ptr<pc::PagePixels> PixelsOf(const pc::GraphicsPage& page) {
  auto pixels = std::make_unique<pc::PagePixels>();
  pc::UnpackPage(page, *pixels);
  return pixels;
}

}  // namespace curvatel::test
