// The texts of a graphics page printed over its character art as real characters, one
// cell a character: each text the program wrote on the page (the page's list of drawn
// texts, in the order drawn), in its colour, on cells cleared of the art, from the
// column that holds the middle of its first character, on the row that shows the middle
// of its height (art_rows.h). A text that would share a cell with one placed before it
// goes to the next row below where it has room, so that nothing overwrites anything.
// Where some text finds no row, the terminal's last row says how many lines are not
// shown and that a taller window shows them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frontends/terminal/art_canvas.h"
#include "frontends/terminal/art_rows.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// The characters of a text that the page shows at least in part: from first to last
// (none when last < first).
struct VisibleRun {
  int first = 0;
  int last = -1;
};
VisibleRun VisibleCharacters(const pc::DrawnText& text);

// The page's pixels without the ink of its texts (black where a text's glyph has a
// dot in the text's colour), so that the art does not draw them a second time.
void RemoveTextInk(const pc::GraphicsPage& page, pc::PagePixels& pixels);

// Prints the page's texts into the canvas, whose top-left artColumns cells across and
// rows.Count() cells down show the page; texts may use every row. A text is cut where the page cuts
// it (characters starting beyond its right edge) and at the canvas's right edge; texts wholly off
// the page are left out. When some text finds no row, the last row is cleared and given to the
// notice of how many texts are not shown, those that were on it included. Returns that number (0
// when every text is shown).
int PlaceTexts(const pc::GraphicsPage& page, int artColumns, const ArtRows& rows,
               ArtCanvas& canvas);

// The line that says how many lines are not shown, code page 437.
std::string HiddenLinesNotice(int hidden);

}  // namespace curvatel::terminal
