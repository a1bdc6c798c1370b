// A page reduced for an image terminal smaller than the page: averaged over each image
// pixel's area (frontends/picture/picture_scaling.h AverageArea), so that its texts stay
// legible, then put into a palette of at most as many colours as the image may have
// (xterm as a VT340 has 16 sixel colour registers, other sixel terminals 256 or more;
// kitty and iTerm2 images take 256 colours as easily as 16).
//
// The palette is chosen for the image: the page's own colours first, the most common
// (the background) first, as many as fit, so that every text keeps its colour; then,
// one at a time, the shade whose pixels are worst served by the palette so far (how many
// of them, times the square of the distance to their nearest palette colour), so that
// the shades between a text and its background follow as they matter; then a few rounds of Lloyd's
// refinement move the shades (never the page's own colours) to the means of the colours they serve.
// Only the background itself keeps the background's colour: the faintest shade of a line over it
// takes the nearest other colour, so that no line or dot is lost.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/graphics_page.h"
#include "pc/palette.h"

namespace curvatel::terminal {

// The palette of a sixel image of a reduced page in xterm, whose VT340 has 16 colour
// registers (its numColorRegisters resource, which the program cannot read).
inline constexpr int kXtermSixelColours = 16;
// The palette of any other image of a reduced page.
inline constexpr int kReducedPageColours = 256;

struct ReducedPage {
  std::vector<uint8_t> colours;  // width x height numbers into palette, row by row
  std::vector<pc::Rgb> palette;  // 1 to maxColours colours
};

// The page averaged to width x height (each at most the page's), in at most maxColours
// colours (1 to 256).
void ReducePage(const pc::GraphicsPage& page, int width, int height, int maxColours,
                ReducedPage& out);

}  // namespace curvatel::terminal
