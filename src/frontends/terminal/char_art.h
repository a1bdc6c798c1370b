// The graphics page for a terminal that shows no images: braille art of the page's
// lines and curves (braille_art.h), with every text of the page printed over it as
// real characters (text_overlay.h).
#pragma once

#include <string>

#include "frontends/terminal/art_canvas.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// Draws the page into a canvas of the terminal's size: the art in its top-left
// artColumns x artRows cells, the texts over it, and on the last row, when some texts
// found no row, the line that says how many.
void DrawCharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, ArtCanvas& canvas);

// The bytes that show the page in a terminal of columns x rows cleared to black.
std::string CharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, int columns,
                        int rows, ArtGlyphs glyphs = ArtGlyphs::Braille);

}  // namespace curvatel::terminal
