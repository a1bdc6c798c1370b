// The braille renderer: page pixels to dots and cell colours.
#include "frontends/terminal/braille_art.h"

#include <algorithm>
#include <array>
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

void DrawBrailleArt(const std::array<uint8_t, pc::kPageWidth * pc::kPageHeight>& pixels,
                    int columns, const ArtRows& artRows, ArtCanvas& canvas) {
  columns = std::min({columns, canvas.Columns(), kMaxArtColumns});
  const int rows = std::min({artRows.Count(), canvas.Rows(), kMaxArtRows});
  if (columns < 1 || rows < 1) return;

  std::array<long long, 16> totals{};
  for (const uint8_t colour : pixels) ++totals[colour & 0x0F];

  // The page pixels of dot column i are x from across[i] to across[i + 1] - 1; likewise
  // down. With at most one dot a pixel, every dot has at least one.
  std::vector<int> across(static_cast<size_t>(columns) * 2 + 1);
  std::vector<int> down(static_cast<size_t>(rows) * 4 + 1);
  for (size_t i = 0; i < across.size(); ++i) {
    across[i] = static_cast<int>(i * pc::kPageWidth / (across.size() - 1));
  }
  for (int row = 0; row < rows; ++row) {
    const int top = artRows.top[static_cast<size_t>(row)];
    const int height = artRows.top[static_cast<size_t>(row) + 1] - top;
    for (int dy = 0; dy <= 4; ++dy) down[static_cast<size_t>(row) * 4 + dy] = top + dy * height / 4;
  }

  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::array<int, 16> counts{};
      std::array<uint8_t, 16> dots{};
      for (int dy = 0; dy < 4; ++dy) {
        const int y0 = down[static_cast<size_t>(row) * 4 + dy];
        const int y1 = down[static_cast<size_t>(row) * 4 + dy + 1];
        for (int dx = 0; dx < 2; ++dx) {
          const int x0 = across[static_cast<size_t>(column) * 2 + dx];
          const int x1 = across[static_cast<size_t>(column) * 2 + dx + 1];
          const uint8_t bit = kBrailleDot[dx][dy];
          for (int y = y0; y < y1; ++y) {
            const uint8_t* line = pixels.data() + static_cast<size_t>(y) * pc::kPageWidth;
            for (int x = x0; x < x1; ++x) {
              const int colour = line[x] & 0x0F;
              ++counts[colour];
              dots[colour] |= bit;
            }
          }
        }
      }
      int best = 0;
      for (int colour = 1; colour < 16; ++colour) {
        if (counts[colour] > 0 && (best == 0 || Beats(colour, best, counts, totals))) best = colour;
      }
      if (best == 0) continue;
      // The colours of like weight take turns, in the order of their numbers.
      int alike[16];
      int count = 0;
      for (int colour = 1; colour < 16; ++colour) {
        if (counts[colour] > 0 && 4 * static_cast<long long>(counts[colour]) * totals[best] >=
                                      3 * static_cast<long long>(counts[best]) * totals[colour]) {
          alike[count++] = colour;
        }
      }
      if (count > 1) best = alike[column % count];
      canvas.At(column, row) = {ArtCellKind::Braille, dots[best], static_cast<uint8_t>(best)};
    }
  }
}

}  // namespace curvatel::terminal
