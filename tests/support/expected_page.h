// Expected graphics pages for tests: a picture painted line by line in drawing order,
// and the list of pixels where the page differs from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/graphics_page.h"

namespace curvatel::test {

// A whole page of colour numbers, row-major like pc::GraphicsPage::pixels, built by
// painting in drawing order; for expected pictures made of straight lines.
struct ExpectedPage {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(pc::kPageWidth * pc::kPageHeight, 0);

  void Set(int x, int y, uint8_t colour) {
    if (x >= 0 && x < pc::kPageWidth && y >= 0 && y < pc::kPageHeight)
      pixels[static_cast<size_t>(y) * pc::kPageWidth + x] = colour;
  }
  // Horizontal, vertical or 45-degree diagonal, both ends included.
  void Line(int x1, int y1, int x2, int y2, uint8_t colour) {
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    for (int x = x1, y = y1;; x += dx, y += dy) {
      Set(x, y, colour);
      if (x == x2 && y == y2) break;
    }
  }
  void Rectangle(int x1, int y1, int x2, int y2, uint8_t colour) {
    Line(x1, y1, x2, y1, colour);
    Line(x2, y1, x2, y2, colour);
    Line(x2, y2, x1, y2, colour);
    Line(x1, y2, x1, y1, colour);
  }
};

// The pixels that differ between the page and the expected picture, as "(x,y) got g
// want w" lines (at most a few), empty when they agree.
inline std::string PageDifferences(const pc::GraphicsPage& page, const ExpectedPage& expected) {
  std::string report;
  int differences = 0;
  for (int y = 0; y < pc::kPageHeight; ++y) {
    for (int x = 0; x < pc::kPageWidth; ++x) {
      const uint8_t got = page.Pixel(x, y);
      const uint8_t want = expected.pixels[static_cast<size_t>(y) * pc::kPageWidth + x];
      if (got == want) continue;
      if (++differences <= 8) {
        report += "(" + std::to_string(x) + "," + std::to_string(y) + ") got " +
                  std::to_string(got) + " want " + std::to_string(want) + "\n";
      }
    }
  }
  if (differences > 8) report += std::to_string(differences) + " pixels differ in all\n";
  return report;
}

}  // namespace curvatel::test
