// The page's PNG compressor: pages of every kind of content come back pixel for pixel
// through libpng, and the IDAT data inflates with zlib (whose Adler-32 check must
// pass) to exactly the scanlines, each a filter byte 0 and its 640 pixels.
#include "pc/page_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/graphics_page.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"

namespace {

using pc::kPageHeight;
using pc::kPageWidth;

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The IDAT data of a PNG file, joined.
std::string ImageData(const std::string& png) {
  std::string data;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian(png, at);
    if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, length);
    at += 12 + length;
  }
  return data;
}

std::string Scanlines(const pc::GraphicsPage& page) {
  std::string rows;
  for (int y = 0; y < kPageHeight; ++y) {
    rows += '\0';
    std::array<uint8_t, kPageWidth> row;
    pc::UnpackRow(page, y, row.data());
    rows.append(reinterpret_cast<const char*>(row.data()), kPageWidth);
  }
  return rows;
}

// A deterministic stream of numbers, for the pages of random runs.
struct Lcg {
  uint32_t state = 12345;
  uint32_t Next(uint32_t below) {
    state = state * 1103515245U + 12345U;
    return (state >> 16) % below;
  }
};

struct PageCase {
  const char* name;
  std::function<void(pc::GraphicsPage&)> draw;
};

void Fill(pc::GraphicsPage& page, const std::function<uint8_t(int, int)>& colour) {
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) curvatel::test::SetPixel(page, x, y, colour(x, y));
}

const std::vector<PageCase>& Cases() {
  static const std::vector<PageCase> cases = {
      {"blank", [](pc::GraphicsPage&) {}},
      {"one colour, not the background",
       [](pc::GraphicsPage& p) { curvatel::test::FillPage(p, 9); }},
      {"every pixel unlike its left neighbour",
       [](pc::GraphicsPage& p) { Fill(p, [](int x, int y) { return (x * 7 + y) % 16; }); }},
      // Row y alternates runs of 1 + y % 320 pixels: every run length up to 320, the
      // lengths around deflate's longest copy (258) included, cut short at the row end.
      {"runs of every length",
       [](pc::GraphicsPage& p) {
         Fill(p, [](int x, int y) { return (x / (1 + y % 320)) % 2 == 0 ? y % 16 : 15 - y % 16; });
       }},
      {"rows repeated in blocks",
       [](pc::GraphicsPage& p) { Fill(p, [](int x, int y) { return (x / 13 + y / 7) % 16; }); }},
      {"random runs and repeated rows",
       [](pc::GraphicsPage& p) {
         Lcg random;
         const auto pixels = std::make_unique<pc::PagePixels>();
         for (int y = 0; y < kPageHeight; ++y) {
           uint8_t* row = pixels->data() + static_cast<size_t>(y) * kPageWidth;
           if (y > 1 && random.Next(3) == 0) {  // the row above, or the one above that
             std::copy_n(row - kPageWidth * (1 + random.Next(2)), kPageWidth, row);
             continue;
           }
           for (int x = 0; x < kPageWidth;) {
             const int run = 1 + static_cast<int>(random.Next(random.Next(2) ? 8 : 700));
             std::fill(row + x, row + std::min(kPageWidth, x + run), random.Next(16));
             x += run;
           }
         }
         for (size_t i = 0; i < pixels->size(); ++i) curvatel::test::SetPixelAt(p, i, (*pixels)[i]);
       }},
      {"a drawn page",
       [](pc::GraphicsPage& p) {
         p.drawColour = 14;
         pc::DrawRectangle(p, 300, 10, 600, 210);
         for (int i = 0; i < 40; ++i) pc::DrawLine(p, 300 + 7 * i, 10, 600 - 5 * i, 210);
         p.drawColour = 15;
         pc::DrawText(p, 70, 1, "Tabella dei calcoli");
         pc::DrawText(p, 310, 430, "Batti un tasto per continuare ");
       }},
  };
  return cases;
}

TEST(PagePng, EveryPageComesBackPixelForPixel) {
  for (const PageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto page = std::make_unique<pc::GraphicsPage>();
    c.draw(*page);
    const std::string png = pc::EncodePagePng(*page);

    const auto decoded = curvatel::test::DecodePng(png);
    const auto pixels = curvatel::test::PixelsOf(*page);
    ASSERT_EQ(decoded.indices.size(), pixels->size());
    EXPECT_TRUE(std::equal(pixels->begin(), pixels->end(), decoded.indices.begin()));

    const std::string data = ImageData(png);
    std::string inflated(static_cast<size_t>(kPageWidth + 1) * kPageHeight + 1, '\x7f');
    uLongf size = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                         reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    inflated.resize(size);
    EXPECT_TRUE(inflated == Scanlines(*page));
  }
}

// The pages the program shows are mostly runs and repeated rows: their files stay under
// a tenth of the scanlines' size.
TEST(PagePng, PagesOfRunsAndRepeatsStaySmall) {
  const size_t scanlines = static_cast<size_t>(kPageWidth + 1) * kPageHeight;
  for (const char* name : {"blank", "rows repeated in blocks", "a drawn page"}) {
    SCOPED_TRACE(name);
    auto page = std::make_unique<pc::GraphicsPage>();
    std::find_if(Cases().begin(), Cases().end(), [&](const PageCase& c) {
      return std::string(c.name) == name;
    })->draw(*page);
    EXPECT_LT(pc::EncodePagePng(*page).size(), scanlines / 10);
  }
}

}  // namespace
