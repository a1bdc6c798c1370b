// Draws the icon point by point: grid, axes, then the two curves sampled column by
// column and joined vertically so that steep parts have no gaps.
#include "frontends/window/window_icon.h"

#include <algorithm>
#include <cmath>

namespace curvatel::window {
namespace {

void Plot(Picture& icon, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < icon.width && y < icon.height) {
    icon.pixels[static_cast<size_t>(y) * icon.width + x] = colour;
  }
}

// A curve y = f(x) over the icon, f in icon rows, two pixels thick.
template <typename F>
void PlotCurve(Picture& icon, F f, uint32_t colour) {
  int previous = static_cast<int>(std::lround(f(4)));
  for (int x = 4; x < kIconSize - 4; ++x) {
    const int y = static_cast<int>(std::lround(f(x)));
    for (int row = std::min(previous, y); row <= std::max(previous, y); ++row) {
      Plot(icon, x, row, colour);
      Plot(icon, x, row + 1, colour);
    }
    previous = y;
  }
}

}  // namespace

Picture DrawWindowIcon() {
  constexpr int kMiddle = kIconSize / 2;
  Picture icon{kIconSize, kIconSize,
               std::vector<uint32_t>(static_cast<size_t>(kIconSize) * kIconSize, PaletteColour(0))};
  for (int i = 0; i < kIconSize; ++i) {
    for (int edge : {0, 1, kIconSize - 2, kIconSize - 1}) {
      Plot(icon, i, edge, PaletteColour(7));
      Plot(icon, edge, i, PaletteColour(7));
    }
  }
  for (int line = kMiddle % 8; line < kIconSize - 2; line += 8) {
    if (line < 3) continue;
    for (int i = 3; i < kIconSize - 3; ++i) {
      Plot(icon, line, i, PaletteColour(8));
      Plot(icon, i, line, PaletteColour(8));
    }
  }
  for (int i = 3; i < kIconSize - 3; ++i) {
    Plot(icon, i, kMiddle, PaletteColour(15));
    Plot(icon, kMiddle, i, PaletteColour(15));
  }
  PlotCurve(
      icon, [](int x) { return kMiddle - 10.0 * std::sin((x - kMiddle) / 5.0); },
      PaletteColour(14));
  PlotCurve(
      icon, [](int x) { return kMiddle + 14.0 - (x - kMiddle) * (x - kMiddle) / 14.0; },
      PaletteColour(10));
  return icon;
}

}  // namespace curvatel::window
