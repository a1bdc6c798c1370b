// Which page pixel rows each terminal row of the character art shows, and the boxes the
// page's texts sit in. The art spans the terminal's width evenly, and a text of the page
// takes one cell a character, so that at 80 columns (the page's 8-pixel font across 640
// pixels) and wider every text falls on cells of its own inside its box.
//
// Down the page the rows keep the page's proportions wherever they can: every part of
// the page is spread evenly over the rows, except that a box whose texts need more rows
// than its share gets more, evenly over its own height. A box is found from the page's
// pixels: the nearest border above and below a text, across the text's columns. So the
// graph, which holds no text, is never squeezed by a list beside it: a box reaching
// over the graph's whole height (the results list) grows with the graph, and the boxes
// under it grow on their own. A box whose texts cannot have a row each in any case (a
// long list on a short terminal) is left at its share: its texts are shown in parts
// (text_overlay.h).
#pragma once

#include <vector>

#include "pc/graphics_page.h"

namespace curvatel::terminal {

// rows + 1 page rows: terminal row r shows page rows from top[r] to top[r + 1] - 1, with
// top[0] = 0 and top[rows] = the page's height; a row may show none.
struct ArtRows {
  std::vector<int> top;

  int Count() const { return static_cast<int>(top.size()) - 1; }
  // The terminal row that shows page row y (clamped to the page).
  int RowOf(int y) const;
};

// Even rows.
ArtRows EvenArtRows(int rows);

// The box of a text: the page rows of the nearest border above and below it across its
// columns (at least half of those pixels lit), -1 and kPageHeight where there is none.
struct TextBox {
  int above = -1;
  int below = pc::kPageHeight;
  bool operator==(const TextBox&) const = default;
};

// One box for each of page.texts, in that order (a text the page does not show gets
// {-1, kPageHeight}); pixels are the page's without the texts' ink
// (text_overlay.h RemoveTextInk).
std::vector<TextBox> FindTextBoxes(const pc::GraphicsPage& page, const pc::PagePixels& pixels);

// The number of rows the texts of a box need: one for each distinct height among them.
int LinesInBox(const pc::GraphicsPage& page, const std::vector<TextBox>& boxes, const TextBox& box);

// The rows for the page's texts in their boxes; rows is the art's height, at least 1.
ArtRows ChooseArtRows(const pc::GraphicsPage& page, const std::vector<TextBox>& boxes, int rows);

}  // namespace curvatel::terminal
