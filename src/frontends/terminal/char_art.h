// The graphics page for a terminal that shows no images: braille art of the page's
// lines and curves (braille_art.h) across the terminal's width, on rows chosen for the
// page's texts in their boxes (art_rows.h), with every text of the page printed over it
// as real characters (text_overlay.h), in parts where a box is too short for its texts.
#pragma once

#include <string>

#include "frontends/terminal/art_canvas.h"
#include "frontends/terminal/art_rows.h"
#include "frontends/terminal/braille_art.h"
#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/text_overlay.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// The art's size in a terminal of columns x rows: its whole width and all rows but the
// last (which is kept for texts pushed down and for the notice of lines not shown), each
// at most the largest art (one dot a page pixel).
int CharArtColumns(int columns);
int CharArtRows(int rows);

// The rows the page's art takes at this size (art_rows.h; they do not depend on the width).
ArtRows CharArtRowsOf(const pc::GraphicsPage& page, int artColumns, int artRows);

// Draws the page into a canvas of the terminal's size: the art in its top-left
// artColumns x artRows cells, the texts over it (part `part` of them, from 0, where they
// take several), and on the last row the line that says a part follows or, when some
// texts found no row, how many. Returns the parts and the texts not shown.
PlacedTexts DrawCharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows,
                            ArtCanvas& canvas, int part = 0);

// The bytes that show part `part` of the page in a terminal of columns x rows cleared to
// black; parts, when given, receives how many parts the page takes at this size.
std::string CharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, int columns,
                        int rows, ArtGlyphs glyphs = ArtGlyphs::Braille,
                        ColourMode colours = ColourMode::Standard, int part = 0,
                        int* parts = nullptr);

}  // namespace curvatel::terminal
