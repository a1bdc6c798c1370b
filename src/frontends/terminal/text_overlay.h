// The texts of a graphics page printed over its character art as real characters, one
// cell a character: each text the program wrote on the page (the page's list of drawn
// texts, in the order drawn), in its colour, on cells cleared of the art, from the
// column that holds the middle of its first character, inside its box (art_rows.h),
// near the row that shows the middle of its height. A text that would share a cell with
// one placed before it goes to the next row below where it has room, so that nothing
// overwrites anything. A box too short for its texts shows them in parts, one part for
// each key press; where some text still finds no row, the terminal's last row says how
// many lines are not shown and that a taller window shows them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// What placing the texts gave: the parts the page's texts are shown in (1 when every
// box holds its texts at once) and the texts that found no row in the part shown.
struct PlacedTexts {
  int parts = 1;
  int hidden = 0;
};

// Prints the page's texts into the canvas, whose top-left artColumns cells across and
// rows.Count() cells down show the page; boxes are the texts' boxes (art_rows.h
// FindTextBoxes). Each text goes between the rows of its box's borders, on the row of its
// place on the page where it can, the lines of a list (texts of one box one under the
// other, at most two font heights apart) on consecutive rows, moved up within the box
// when its last lines would run into the bottom border; a text of no box below may use
// every row. A box whose texts cannot all have their rows there shows them in parts,
// as many lines at a time as it has rows, from its first row: `part` (from 0) says which,
// and the canvas's last row says "Batti un tasto per il seguito" until the last part.
// A text is cut where the page cuts it (characters starting beyond its right edge) and at
// the canvas's right edge; texts wholly off the page are left out. When some text still
// finds no row, the last row is cleared and given to the notice of how many texts are not
// shown, those that were on it included.
PlacedTexts PlaceTexts(const pc::GraphicsPage& page, const std::vector<TextBox>& boxes,
                       int artColumns, const ArtRows& rows, ArtCanvas& canvas, int part = 0);

// The last row's line while parts of the page's texts follow, code page 437.
std::string NextPartNotice(int part, int parts);

// The line that says how many lines are not shown, code page 437.
std::string HiddenLinesNotice(int hidden);

}  // namespace curvatel::terminal
