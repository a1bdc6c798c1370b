// The 640 x 480, 16-colour graphics page of the simulated PC, and the drawing
// operations the program's graphics layer is built on. Coordinates are signed 16-bit;
// everything is clipped at the page edges. The model is the truth.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 480;

// A text drawn on the page since graphics mode was last entered, kept for the
// snapshots (the pixels hold it too).
struct DrawnText {
  int16_t x = 0;
  int16_t y = 0;
  uint8_t colour = 0;
  std::string text;  // code page 437
};

inline constexpr int kPageRowBytes = kPageWidth / 2;

// The page's colour numbers a byte a pixel, row-major: what the front-ends, the PNG and
// the snapshots read (UnpackPage).
using PagePixels = std::array<uint8_t, kPageWidth * kPageHeight>;

struct GraphicsPage {
  // The colour numbers, two pixels a byte, row-major, the pixel of even x in the low
  // four bits. 150 KB, half of what a byte a pixel takes: every fresh 4 KB of memory
  // costs a start microseconds, and the page was most of a short run's memory.
  std::array<uint8_t, kPageRowBytes * kPageHeight> packed{};
  uint8_t drawColour = 15;
  std::vector<DrawnText> texts;

  uint8_t Pixel(int x, int y) const {
    const uint8_t pair = packed[static_cast<size_t>(y) * kPageRowBytes + (x >> 1)];
    return (x & 1) != 0 ? pair >> 4 : pair & 15;
  }
};

// Row y (0 to 479) a byte a pixel into out (kPageWidth bytes).
void UnpackRow(const GraphicsPage& page, int y, uint8_t* out);
// The whole page a byte a pixel.
void UnpackPage(const GraphicsPage& page, PagePixels& out);

// Clears every pixel to 0, drawing colour 15, no texts.
void ResetPage(GraphicsPage& page);
void PutPixel(GraphicsPage& page, int16_t x, int16_t y, uint8_t colour);
// Bresenham, both end points included, in the drawing colour.
void DrawLine(GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The outline only, corners included, in the drawing colour.
void DrawRectangle(GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// 8 x 8 font, left to right, top-left corner of the first character at (x, y), in the
// drawing colour; only the set bits of a glyph are drawn. Recorded in page.texts.
void DrawText(GraphicsPage& page, int16_t x, int16_t y, std::string_view cp437);
// Bytes a copy of the rectangle (corners included) needs: a 4-byte header
// (width - 1, height - 1 as 16-bit) plus one byte a pixel.
uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Copies the rectangle into buffer (of at least ImageSize bytes); pixels off the page
// read as 0.
void GetImage(const GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              uint8_t* buffer);
// Puts a copy made by GetImage back with its top-left corner at (x, y), replacing what
// is there; what falls off the page is dropped.
void PutImage(GraphicsPage& page, int16_t x, int16_t y, const uint8_t* buffer);

}  // namespace pc
