// Which page pixel rows each terminal row of the character art shows. The art spans the
// terminal's width evenly, and a text of the page takes one cell a character, so that at
// 80 columns (the page's 8-pixel font across 640 pixels) and wider every text falls on
// cells of its own inside its box. Down the page the rows cannot be even: a box's border
// a few pixels above a text would share the text's row, and lines of a list 12 pixels
// apart would fall on rows with blanks between them in a tall window. So the rows are
// chosen:
// - every text on a row of its own, apart from what lies above and below it in the same
//   columns (another text, the border of its box);
// - lines of text that follow one another on the page, and a box's border and the text
//   right inside it (at most four font heights apart), on consecutive rows;
// - the rest of the page spread over the rows that are left, evenly.
// When the texts need more rows than the terminal has, the rows are even and the texts
// find their rows as text_overlay.h says.
#pragma once

#include <array>
#include <cstdint>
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

// The rows for the page's texts, its pixels being those without the texts' ink
// (text_overlay.h RemoveTextInk); columns is the art's width in cells, rows its height,
// each at least 1.
ArtRows ChooseArtRows(const pc::GraphicsPage& page, const pc::PagePixels& pixels, int columns,
                      int rows);

}  // namespace curvatel::terminal
