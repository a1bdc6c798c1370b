// The character-art page: the art without the page's text ink, then the texts.
#include "frontends/terminal/char_art.h"

#include <memory>

#include "frontends/terminal/braille_art.h"
#include "frontends/terminal/text_overlay.h"

namespace curvatel::terminal {

void DrawCharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, ArtCanvas& canvas) {
  auto pixels =
      std::make_unique<std::array<uint8_t, pc::kPageWidth * pc::kPageHeight>>(page.pixels);
  RemoveTextInk(page, *pixels);
  DrawBrailleArt(*pixels, artColumns, artRows, canvas);
  PlaceTexts(page, artColumns, artRows, canvas);
}

std::string CharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, int columns,
                        int rows) {
  ArtCanvas canvas(columns, rows);
  DrawCharArtPage(page, artColumns, artRows, canvas);
  std::string out;
  AppendCanvas(canvas, out);
  return out;
}

}  // namespace curvatel::terminal
