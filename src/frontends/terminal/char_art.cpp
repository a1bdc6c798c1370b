// The character-art page: the art without the page's text ink, then the texts.
#include "frontends/terminal/char_art.h"

#include <algorithm>
#include <memory>

#include "frontends/terminal/braille_art.h"
#include "frontends/terminal/text_overlay.h"

namespace curvatel::terminal {

void DrawCharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, ArtCanvas& canvas) {
  // Beyond one dot a page pixel the art only grows: it is kept at that size, in its
  // shape, and the texts are placed over the art as drawn.
  if (artColumns > kMaxArtColumns || artRows > kMaxArtRows) {
    const double shrink = std::min(static_cast<double>(kMaxArtColumns) / artColumns,
                                   static_cast<double>(kMaxArtRows) / artRows);
    artColumns = std::max(1, static_cast<int>(artColumns * shrink));
    artRows = std::max(1, static_cast<int>(artRows * shrink));
  }
  auto pixels =
      std::make_unique<std::array<uint8_t, pc::kPageWidth * pc::kPageHeight>>(page.pixels);
  RemoveTextInk(page, *pixels);
  DrawBrailleArt(*pixels, artColumns, artRows, canvas);
  PlaceTexts(page, artColumns, artRows, canvas);
}

std::string CharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, int columns,
                        int rows, ArtGlyphs glyphs) {
  ArtCanvas canvas(columns, rows);
  DrawCharArtPage(page, artColumns, artRows, canvas);
  std::string out;
  AppendCanvas(canvas, out, glyphs);
  return out;
}

}  // namespace curvatel::terminal
