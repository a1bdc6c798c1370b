// The screen picture: what the simulated PC shows, as 32-bit pixels, before a front-end
// scales it to its output (the window, the browser's canvas). Text mode is the 80 x 25
// model drawn with an 8 x 16 font (640 x 400 pixels, shown at the 4:3 shape of the page
// as a VGA monitor does); graphics mode is the 640 x 480 page, pixel for pixel. Free of
// any output library, so that every front-end that draws pixels shares it and tests
// can draw and check it in-process.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace curvatel::picture {

// One glyph row a byte, bit 7 the leftmost pixel (the layout of pc::kFont8x16).
using Font8x16 = std::array<std::array<uint8_t, 16>, 256>;

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kTextPictureWidth = pc::kTextColumns * kCellWidth;  // 640
inline constexpr int kTextPictureHeight = pc::kTextRows * kCellHeight;   // 400
// The VGA underline cursor: scan lines 13 and 14 of the 16 of a character cell, in the
// cell's text colour.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

// Pixels are row-major, each one of the 16 values of a PictureColours table: 0xRRGGBB
// unless the front-end chose another table.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The pixel value of each of the 16 colours, in the layout the output wants.
using PictureColours = std::array<uint32_t, 16>;

// Colour n of the palette as 0xRRGGBB.
uint32_t PaletteColour(uint8_t colour);
// The palette as 0xRRGGBB (SDL's RGB888 surfaces).
const PictureColours& RgbColours();
// The palette as the bytes R, G, B, 255 in memory on a little-endian machine (the RGBA
// of a browser's canvas).
const PictureColours& RgbaBytesColours();

// Redraws the whole picture from the machine's current screen. With cursorShown, the
// text cursor is drawn at the model's cursor (text mode only).
void RenderScreen(const pc::Machine& machine, const Font8x16& font, bool cursorShown,
                  Picture& picture, const PictureColours& colours = RgbColours());
// Redraws one text cell (0-based column and row) of a text picture, with or without the
// cursor: enough for a blink.
void RenderTextCell(const pc::TextScreen& screen, const Font8x16& font, int column, int row,
                    bool cursorShown, Picture& picture,
                    const PictureColours& colours = RgbColours());

}  // namespace curvatel::picture
