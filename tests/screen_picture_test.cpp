// The shared screen picture (frontends/picture/): drawn from the models, placed and
// scaled into outputs of various sizes (enlarged nearest-neighbour, reduced by area
// averaging), in the colour layouts the window and the browser use.
#include "frontends/picture/screen_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "frontends/picture/picture_scaling.h"
#include "pc/machine.h"
#include "pc/palette.h"
#include "support/area_reference.h"
#include "support/page_pixels.h"

namespace curvatel::picture {
namespace {

// A font whose every glyph row is a different bit pattern, so that a wrong glyph, row
// or bit order shows.
Font8x16 PatternFont() {
  Font8x16 font{};
  for (int g = 0; g < 256; ++g) {
    for (int r = 0; r < 16; ++r) font[g][r] = static_cast<uint8_t>(g * 7 + r * 29 + (g >> 3));
  }
  return font;
}

uint32_t Colour(int c) {
  const pc::Rgb& rgb = pc::kPalette[c];
  return (uint32_t{rgb.r} << 16) | (uint32_t{rgb.g} << 8) | rgb.b;
}

TEST(ScreenPicture, GraphicsPageIsShownPixelForPixelInThePalette) {
  auto machine = std::make_unique<pc::Machine>();
  machine->mode = pc::ScreenMode::Graphics;
  for (size_t i = 0; i < pc::PagePixels().size(); ++i) {
    test::SetPixelAt(machine->page, i, static_cast<int>((i * 7 + i / 640) % 16));
  }
  Picture picture;
  RenderScreen(*machine, PatternFont(), true, picture);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(picture.At(x, y), Colour(machine->page.Pixel(x, y))) << x << "," << y;
    }
  }
}

class TextPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 0; row < pc::kTextRows; ++row) {
      for (int column = 0; column < pc::kTextColumns; ++column) {
        machine_->text.cells[row][column] = {static_cast<uint8_t>(row * 80 + column),
                                             static_cast<uint8_t>((row + column) % 16),
                                             static_cast<uint8_t>((row * 3 + column) % 8)};
      }
    }
    machine_->text.cursorColumn = 12;
    machine_->text.cursorRow = 20;
  }

  // Checks every pixel of the cell against the font, with the underline cursor or not.
  void ExpectCell(const Picture& picture, int column, int row, bool cursor) {
    const pc::TextCell& cell = machine_->text.cells[row][column];
    for (int line = 0; line < 16; ++line) {
      for (int x = 0; x < 8; ++x) {
        const bool set = (font_[cell.ch][line] & (0x80 >> x)) != 0 ||
                         (cursor && line >= kCursorFirstLine && line <= kCursorLastLine);
        ASSERT_EQ(picture.At(column * 8 + x, row * 16 + line),
                  set ? Colour(cell.colour) : Colour(cell.background))
            << "cell " << column << "," << row << " line " << line << " x " << x;
      }
    }
  }

  std::unique_ptr<pc::Machine> machine_ = std::make_unique<pc::Machine>();
  Font8x16 font_ = PatternFont();
};

TEST_F(TextPicture, EveryCellIsItsGlyphInItsColours) {
  Picture picture;
  RenderScreen(*machine_, font_, false, picture);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column)
      ExpectCell(picture, column, row, false);
  }
}

TEST_F(TextPicture, CursorIsAnUnderlineAtTheModelsCursorOnly) {
  Picture picture;
  RenderScreen(*machine_, font_, true, picture);
  ExpectCell(picture, 11, 19, true);
  ExpectCell(picture, 10, 19, false);
  ExpectCell(picture, 12, 19, false);
  ExpectCell(picture, 11, 18, false);
  // A blink redraws that cell alone, back to the plain glyph.
  RenderTextCell(machine_->text, font_, 11, 19, false, picture);
  ExpectCell(picture, 11, 19, false);
}

TEST(PictureLayout, PictureKeepsFourThirdsAtWholeScalesWhereItFits) {
  struct Case {
    int w, h;
    Rect expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},     // the size the window opens at
      {1300, 1000, {10, 20, 1280, 960}},  // a little more: bars, no fractional scale
      {1000, 700, {180, 110, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}},  // full HD: the height decides
      {3840, 2160, {640, 120, 2560, 1920}},
      {640, 480, {0, 0, 640, 480}},
      {400, 400, {0, 50, 400, 300}},  // smaller than the page: the largest 4:3 fit
      {639, 479, {0, 0, 638, 479}},
      {1, 1, {}},
      {0, 500, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

Picture NumberedPicture(int width, int height) {
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint32_t>(i);
  return picture;
}

TEST(PictureScaling, WholeScaleRepeatsEachPixelAsASquareBlock) {
  const Picture picture = NumberedPicture(640, 480);
  const int pitch = 1300;
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * 1000, 0xDEADBEEF);
  const Rect target{10, 20, 1280, 960};
  ScalePicture(picture, target, {0, 0, pitch, 1000}, out.data(), pitch);
  for (int y = 0; y < 1000; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const bool inside = x >= 10 && x < 1290 && y >= 20 && y < 980;
      const uint32_t expected = inside ? picture.At((x - 10) / 2, (y - 20) / 2) : 0xDEADBEEF;
      ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x], expected) << x << "," << y;
    }
  }
}

TEST(PictureScaling, TextRowsStretchToTheFourThirdsShapeWithoutGapsOrReordering) {
  const Picture picture = NumberedPicture(640, 400);
  for (const int scale : {1, 2, 3}) {
    const Rect target{0, 0, 640 * scale, 480 * scale};
    std::vector<uint32_t> out(static_cast<size_t>(target.w) * target.h);
    ScalePicture(picture, target, target, out.data(), target.w);
    std::vector<int> rowsShown(400, 0);
    int previous = -1;
    for (int y = 0; y < target.h; ++y) {
      const int row = static_cast<int>(out[static_cast<size_t>(y) * target.w] / 640);
      ASSERT_TRUE(row == previous || row == previous + 1) << "scale " << scale << " y " << y;
      ++rowsShown[row];
      previous = row;
      for (int x = 0; x < target.w; ++x) {
        ASSERT_EQ(out[static_cast<size_t>(y) * target.w + x], picture.At(x / scale, row));
      }
    }
    // Every picture row gets 1.2 times the scale in output rows, rounded one way or
    // the other.
    for (int row = 0; row < 400; ++row) {
      ASSERT_GE(rowsShown[row] * 5, 6 * scale - 5) << row;
      ASSERT_LE(rowsShown[row] * 5, 6 * scale + 5) << row;
    }
  }
}

TEST(PictureScaling, OnlyTheRegionAskedForIsWritten) {
  const Picture picture = NumberedPicture(640, 480);
  std::vector<uint32_t> out(1280 * 960, 7);
  const Rect target{0, 0, 1280, 960};
  ScalePicture(picture, target, {100, 50, 20, 10}, out.data(), 1280);
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const bool inside = x >= 100 && x < 120 && y >= 50 && y < 60;
      ASSERT_EQ(out[static_cast<size_t>(y) * 1280 + x], inside ? picture.At(x / 2, y / 2) : 7u);
    }
  }
}

// Reduced, every output pixel is the mean of the picture over its area: against the
// plain computation in doubles, on pictures of noise and of the palette's colours, to
// the sizes of small windows and terminals (shrunk both ways, and one way only).
TEST(PictureScaling, ReductionAveragesEachOutputPixelsArea) {
  struct Case {
    int width, height;              // the picture
    int targetWidth, targetHeight;  // the output
  };
  const Case cases[] = {{640, 480, 320, 240}, {640, 480, 400, 300}, {640, 480, 416, 312},
                        {640, 480, 200, 150}, {640, 480, 600, 479}, {640, 400, 400, 300},
                        {640, 480, 37, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                 std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight));
    Picture picture{c.width, c.height, std::vector<uint32_t>(size_t(c.width) * c.height)};
    uint32_t seed = 12345;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      picture.pixels[i] = i % 3 == 0 ? Colour(static_cast<int>(seed >> 28)) : seed >> 8;
    }
    const Rect target{0, 0, c.targetWidth, c.targetHeight};
    std::vector<uint32_t> out(static_cast<size_t>(target.w) * target.h);
    ScalePicture(picture, target, target, out.data(), target.w);
    const auto reference =
        test::ReferenceAreaAverage([&](int x, int y) { return picture.At(x, y); }, c.width,
                                   c.height, c.targetWidth, c.targetHeight);
    double worst = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      worst = std::max(worst, test::ChannelError(out[i] & 0xFFFFFF, reference[i]));
    }
    EXPECT_LE(worst, 0.5 + 1e-6) << "off by more than rounding";
  }
}

// A black picture in the palette's colours with lines and dots one pixel thin: grid
// lines, a diagonal, and a dot of each colour.
Picture ThinLinesPicture() {
  Picture picture{640, 480, std::vector<uint32_t>(640 * 480, Colour(0))};
  for (int y = 3; y < 480; y += 7) {
    for (int x = 0; x < 640; ++x) picture.pixels[y * 640 + x] = Colour(7);
  }
  for (int x = 5; x < 640; x += 11) {
    for (int y = 0; y < 480; ++y) picture.pixels[y * 640 + x] = Colour(9);
  }
  for (int i = 0; i < 470; ++i) picture.pixels[i * 640 + 100 + i] = Colour(14);
  for (int c = 1; c < 16; ++c) picture.pixels[401 * 640 + 30 * c + 1] = Colour(c);
  return picture;
}

// A small window shows every line of the picture: the output pixel on the middle of each drawn
// picture pixel is not the background. Only the region asked for is written.
TEST(PictureScaling, ReductionKeepsEveryLineInSight) {
  const Picture picture = ThinLinesPicture();
  for (const Rect target : {FitPicture(512, 384), FitPicture(576, 432), FitPicture(320, 240),
                            FitPicture(200, 150), Rect{0, 0, 600, 479}}) {
    SCOPED_TRACE(std::to_string(target.w) + "x" + std::to_string(target.h));
    const Rect region{0, 2, target.w, target.h - 4};
    std::vector<uint32_t> out(static_cast<size_t>(target.w) * target.h, 0xDEADBEEF);
    ScalePicture(picture, target, region, out.data(), target.w);
    int wrong = 0;
    for (int y = 0; y < target.h && wrong < 5; ++y) {
      for (int x = 0; x < target.w && wrong < 5; ++x) {
        const bool inRegion = y >= region.y && y < region.y + region.h;
        const uint32_t got = out[static_cast<size_t>(y) * target.w + x];
        if (inRegion == (got == 0xDEADBEEF)) {
          ++wrong;
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") written wrongly: " << std::hex << got;
        }
      }
    }
    for (int sy = 0; sy < 480 && wrong < 5; ++sy) {
      for (int sx = 0; sx < 640 && wrong < 5; ++sx) {
        if (picture.At(sx, sy) == Colour(0)) continue;
        const int x = static_cast<int>((sx + 0.5) * target.w / 640);
        const int y = static_cast<int>((sy + 0.5) * target.h / 480);
        if (y < region.y || y >= region.y + region.h) continue;
        if (out[static_cast<size_t>(y) * target.w + x] == Colour(0)) {
          ++wrong;
          ADD_FAILURE() << "picture pixel (" << sx << ", " << sy << ") lost at (" << x << ", " << y
                        << ")";
        }
      }
    }
  }
}

TEST(ScreenPicture, CanvasColoursAreTheRgbaBytesOfThePalette) {
  auto machine = std::make_unique<pc::Machine>();
  machine->mode = pc::ScreenMode::Graphics;
  for (int c = 0; c < 16; ++c) test::SetPixel(machine->page, c, 0, c);
  Picture picture;
  RenderScreen(*machine, PatternFont(), false, picture, RgbaBytesColours());
  for (int c = 0; c < 16; ++c) {
    uint8_t bytes[4];
    std::memcpy(bytes, &picture.pixels[c], 4);
    const pc::Rgb& rgb = pc::kPalette[c];
    EXPECT_EQ(bytes[0], rgb.r) << c;
    EXPECT_EQ(bytes[1], rgb.g) << c;
    EXPECT_EQ(bytes[2], rgb.b) << c;
    EXPECT_EQ(bytes[3], 255) << c;
  }
}

}  // namespace
}  // namespace curvatel::picture
