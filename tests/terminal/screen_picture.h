// Test support: a picture of what a terminal emulator shows, for looking at the
// character-art page as a user would. Each cell is 8 x 16 pixels: a braille pattern as
// its dots, any other character in the 8 x 16 code page 437 font ('?' for what that
// font lacks), in the cell's colour on black. Written as an indexed PNG with the 16 PC
// colours.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/palette.h"
#include "terminal/pty_session.h"

namespace curvatel::test {

// False when the file cannot be written.
inline bool WriteScreenPicture(const PtySession& s, const std::string& path) {
  const int width = s.Columns() * 8;
  const int height = s.Rows() * 16;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
  auto set = [&](int x, int y, int colour) {
    pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(colour);
  };
  for (int row = 1; row <= s.Rows(); ++row) {
    for (int column = 1; column <= s.Columns(); ++column) {
      const EmulatorCell cell = s.Cell(column, row);
      const int colour = cell.colour < 0 ? 7 : cell.colour;
      const int left = (column - 1) * 8;
      const int top = (row - 1) * 16;
      if (cell.ch >= 0x2800 && cell.ch <= 0x28FF) {
        static constexpr int kBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
        const int dots = static_cast<int>(cell.ch - 0x2800);
        for (int dx = 0; dx < 2; ++dx) {
          for (int dy = 0; dy < 4; ++dy) {
            if ((dots & kBit[dx][dy]) == 0) continue;
            for (int i = 0; i < 2; ++i) {
              for (int j = 0; j < 2; ++j) set(left + 1 + dx * 4 + i, top + 1 + dy * 4 + j, colour);
            }
          }
        }
        continue;
      }
      const auto code = pc::UnicodeToCp437(cell.ch);
      const auto& glyph = pc::kFont8x16[code.value_or('?')];
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
          if (glyph[y] & (0x80 >> x)) set(left + x, top + y, colour);
        }
      }
    }
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i] = {pc::kPalette[i].r, pc::kPalette[i].g, pc::kPalette[i].b};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels.data() + static_cast<size_t>(y) * width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace curvatel::test
