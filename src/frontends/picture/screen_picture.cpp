// Draws the simulated PC's screen into the screen picture: text cells through the 8 x 16
// font in their text and background colours, or the graphics page through the
// 16-colour palette.
#include "frontends/picture/screen_picture.h"

#include "pc/palette.h"

namespace curvatel::picture {

// Renders the machine's screen into 32-bit pixels. RenderScreen sizes the picture for the current
// mode, then looks up the packed page's pixels in a colour table or has RenderTextCell draw the
// text cells. The table passed in decides the pixel format: RgbColours holds 0xRRGGBB values,
// RgbaBytesColours opaque ones with red lowest. Both are built on first use and then shared.
uint32_t PaletteColour(uint8_t colour) {
  const pc::Rgb& c = pc::kPalette[colour & 15];
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

const PictureColours& RgbColours() {
  static const PictureColours colours = [] {
    PictureColours table{};
    for (int i = 0; i < 16; ++i) table[i] = PaletteColour(static_cast<uint8_t>(i));
    return table;
  }();
  return colours;
}

const PictureColours& RgbaBytesColours() {
  static const PictureColours colours = [] {
    PictureColours table{};
    for (int i = 0; i < 16; ++i) {
      const pc::Rgb& c = pc::kPalette[i];
      // On a little-endian machine these bytes lie in memory as R, G, B, A; a pure red of 170
      // gives 0xFF0000AA.
      table[i] = 0xFF000000u | (uint32_t{c.b} << 16) | (uint32_t{c.g} << 8) | c.r;
    }
    return table;
  }();
  return colours;
}

void RenderTextCell(const pc::TextScreen& screen, const Font8x16& font, int column, int row,
                    bool cursorShown, Picture& picture, const PictureColours& colours) {
  const pc::TextCell& cell = screen.cells[row][column];
  const uint32_t fg = colours[cell.colour & 15];
  // The background keeps three bits, so 9 is drawn as 1, while the text colour keeps four.
  const uint32_t bg = colours[cell.background & 7];
  const auto& glyph = font[cell.ch];
  for (int line = 0; line < kCellHeight; ++line) {
    uint8_t bits = glyph[line];
    if (cursorShown && line >= kCursorFirstLine && line <= kCursorLastLine) bits = 0xFF;
    uint32_t* out = &picture.pixels[static_cast<size_t>(row * kCellHeight + line) * picture.width +
                                    column * kCellWidth];
    // The leftmost pixel is the high bit: 0x81 puts the text colour at x 0 and 7 only.
    for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
  }
}

void RenderScreen(const pc::Machine& machine, const Font8x16& font, bool cursorShown,
                  Picture& picture, const PictureColours& colours) {
  if (machine.mode == pc::ScreenMode::Graphics) {
    picture.width = pc::kPageWidth;
    picture.height = pc::kPageHeight;
    picture.pixels.resize(static_cast<size_t>(pc::kPageWidth) * pc::kPageHeight);
    uint32_t* out = picture.pixels.data();
    // A byte holds two pixels, the left one in its low four bits: 0x2F draws colour 15, then 2.
    for (const uint8_t pair : machine.page.packed) {
      *out++ = colours[pair & 15];
      *out++ = colours[pair >> 4];
    }
    return;
  }
  picture.width = kTextPictureWidth;
  picture.height = kTextPictureHeight;
  picture.pixels.resize(static_cast<size_t>(kTextPictureWidth) * kTextPictureHeight);
  const pc::TextScreen& screen = machine.text;
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      // The cursor position counts from 1 and the cells from 0, so cursor 1, 1 is the top left
      // cell.
      const bool cursorHere =
          cursorShown && column == screen.cursorColumn - 1 && row == screen.cursorRow - 1;
      RenderTextCell(screen, font, column, row, cursorHere, picture, colours);
    }
  }
}

}  // namespace curvatel::picture
