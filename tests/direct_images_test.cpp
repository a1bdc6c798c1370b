// The sixel and kitty images written straight from colour numbers, decoded back with the
// tests' own decoders: pictures of sizes the page never has (a last sixel band of fewer
// than six rows, rows too long for deflate to copy from the row above), runs longer than
// a sixel repeat, and every colour.
#include "frontends/terminal/direct_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "terminal/image_decoders.h"

namespace {

using curvatel::terminal::KittyImage;
using curvatel::terminal::SixelImage;

struct Picture {
  const char* name;
  int width;
  int height;
  std::vector<uint8_t> colours;
};

// Runs of every length up to 700 (over the sixel repeat limit of 255), rows repeated,
// all 16 colours, and colour numbers above 15 (taken modulo 16).
Picture MakePicture(const char* name, int width, int height) {
  Picture p{name, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  uint32_t state = 7;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = p.colours.data() + static_cast<size_t>(y) * width;
    if (y > 0 && y % 3 == 1) {
      std::copy_n(row - width, width, row);
      continue;
    }
    for (int x = 0; x < width;) {
      state = state * 1103515245U + 12345U;
      const int run = 1 + static_cast<int>((state >> 16) % 700);
      const auto colour = static_cast<uint8_t>((state >> 8) % 40);
      for (int i = 0; i < run && x < width; ++i, ++x) row[x] = colour;
    }
  }
  return p;
}

std::array<uint8_t, 4> Opaque(uint8_t colour) {
  const pc::Rgb& c = pc::kPalette[colour % 16];
  return {c.r, c.g, c.b, 255};
}

// Sixel colours come back through whole percents: within 2 of the palette's.
bool Near(const std::array<uint8_t, 4>& got, const std::array<uint8_t, 4>& want) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(got[i] - want[i]) > 2) return false;
  }
  return true;
}

void ExpectSame(const curvatel::test::DecodedImage& image, const Picture& p, bool exact) {
  ASSERT_EQ(image.error, "");
  ASSERT_EQ(image.width, p.width);
  ASSERT_EQ(image.height, p.height);
  int wrong = 0;
  for (int y = 0; y < p.height && wrong < 5; ++y) {
    for (int x = 0; x < p.width && wrong < 5; ++x) {
      const auto want = Opaque(p.colours[static_cast<size_t>(y) * p.width + x]);
      const auto& got = image.At(x, y);
      if (exact ? got != want : !Near(got, want)) {
        ++wrong;
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
  }
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      MakePicture("one pixel", 1, 1),
      MakePicture("a last band of five rows", 37, 17),
      MakePicture("rows too long to copy from the row above", 8300, 7),
      MakePicture("the page at scale 1", 640, 480),
  };
  return pictures;
}

TEST(DirectImages, SixelsPaintEveryPixelInItsColour) {
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.name);
    const std::string out = SixelImage(p.colours.data(), p.width, p.height);
    EXPECT_EQ(out.find("!256"), std::string::npos);  // repeats stay within 255
    ExpectSame(curvatel::test::DecodeSixel(out), p, false);
  }
}

TEST(DirectImages, KittyImagesAreExactOpaqueRgba) {
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.name);
    const std::string out = KittyImage(p.colours.data(), p.width, p.height);
    const std::string size = std::to_string(p.width) + ",v=" + std::to_string(p.height);
    EXPECT_EQ(out.rfind("\x1b_Ga=T,f=32,o=z,s=" + size, 0), 0u);
    ExpectSame(curvatel::test::DecodeKitty(out), p, true);
  }
}

}  // namespace
