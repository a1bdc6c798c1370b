// The braille renderer: page pixels to dots and cell colours.
#include "frontends/terminal/braille_art.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace curvatel::terminal {

namespace {

// Whether colour a's share of the cell beats colour b's: a / totalA > b / totalB,
// then the larger count, then the lower colour number.
bool Beats(int a, int b, const std::array<int, 16>& counts,
           const std::array<long long, 16>& totals) {
  const long long left = static_cast<long long>(counts[a]) * totals[b];
  const long long right = static_cast<long long>(counts[b]) * totals[a];
  if (left != right) return left > right;
  return counts[a] > counts[b];
}

}  // namespace

void DrawBrailleArt(const pc::PagePixels& pixels, int columns, const ArtRows& artRows,
                    ArtCanvas& canvas) {
  columns = std::min({columns, canvas.Columns(), kMaxArtColumns});
  const int rows = std::min({artRows.Count(), canvas.Rows(), kMaxArtRows});
  if (columns < 1 || rows < 1) return;

  std::array<long long, 16> totals{};
  for (const uint8_t colour : pixels) ++totals[colour & 0x0F];

  // Page pixel x is in cell column cellOf[x], dot column dxOf[x]: dot column i holds x
  // from i * width / (2 * columns) on. With at most one dot a pixel, every dot has one.
  std::vector<int> cellOf(pc::kPageWidth);
  std::vector<uint8_t> dxOf(pc::kPageWidth);
  const int dotColumns = columns * 2;
  for (int i = 0; i < dotColumns; ++i) {
    const int x0 = i * pc::kPageWidth / dotColumns;
    const int x1 = (i + 1) * pc::kPageWidth / dotColumns;
    for (int x = x0; x < x1; ++x) {
      cellOf[static_cast<size_t>(x)] = i / 2;
      dxOf[static_cast<size_t>(x)] = static_cast<uint8_t>(i % 2);
    }
  }

  // One row of cells at a time, its page rows in one pass each: per cell the pixels of
  // each colour and the dots they light.
  std::vector<std::array<int, 16>> counts(static_cast<size_t>(columns));
  std::vector<std::array<uint8_t, 16>> dots(static_cast<size_t>(columns));
  std::vector<unsigned> present(static_cast<size_t>(columns));  // bit c: colour c is lit
  for (int row = 0; row < rows; ++row) {
    std::fill(counts.begin(), counts.end(), std::array<int, 16>{});
    std::fill(dots.begin(), dots.end(), std::array<uint8_t, 16>{});
    std::fill(present.begin(), present.end(), 0u);
    const int top = artRows.top[static_cast<size_t>(row)];
    const int height = artRows.top[static_cast<size_t>(row) + 1] - top;
    for (int dy = 0; dy < 4; ++dy) {
      const uint8_t bits[2] = {kBrailleDot[0][dy], kBrailleDot[1][dy]};
      for (int y = top + dy * height / 4; y < top + (dy + 1) * height / 4; ++y) {
        const uint8_t* line = pixels.data() + static_cast<size_t>(y) * pc::kPageWidth;
        for (int x = 0; x < pc::kPageWidth; ++x) {
          const int colour = line[x] & 0x0F;
          if (colour == 0) continue;  // black lights nothing
          const auto cell = static_cast<size_t>(cellOf[static_cast<size_t>(x)]);
          ++counts[cell][static_cast<size_t>(colour)];
          dots[cell][static_cast<size_t>(colour)] |= bits[dxOf[static_cast<size_t>(x)]];
          present[cell] |= 1u << colour;
        }
      }
    }
    for (int column = 0; column < columns; ++column) {
      const auto at = static_cast<size_t>(column);
      if (present[at] == 0) continue;
      const std::array<int, 16>& count = counts[at];
      int best = 0;
      for (unsigned rest = present[at]; rest != 0; rest &= rest - 1) {
        const int colour = std::countr_zero(rest);
        if (best == 0 || Beats(colour, best, count, totals)) best = colour;
      }
      // The colours of like weight take turns, in the order of their numbers.
      int alike[16];
      int many = 0;
      for (unsigned rest = present[at]; rest != 0; rest &= rest - 1) {
        const int colour = std::countr_zero(rest);
        if (4 * static_cast<long long>(count[static_cast<size_t>(colour)]) * totals[best] >=
            3 * static_cast<long long>(count[static_cast<size_t>(best)]) * totals[colour]) {
          alike[many++] = colour;
        }
      }
      if (many > 1) best = alike[column % many];
      canvas.At(column, row) = {ArtCellKind::Braille, dots[at][static_cast<size_t>(best)],
                                static_cast<uint8_t>(best)};
    }
  }
}

}  // namespace curvatel::terminal
