// The art canvas and its output as cursor movements, colours and UTF-8 characters.
#include "frontends/terminal/art_canvas.h"

#include <algorithm>

#include "frontends/terminal/text_frame.h"
#include "pc/cp437.h"

namespace curvatel::terminal {

// The cell count comes from the clamped members, not the arguments, so columns_ and rows_ must
// stay declared before cells_.
ArtCanvas::ArtCanvas(int columns, int rows)
    : columns_(std::clamp(columns, 1, kMaxCanvasColumns)),
      rows_(std::clamp(rows, 1, kMaxCanvasRows)),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

// Splits the eight dots into an upper mask, 0x1B, and a lower one, 0xE4; 0x41, dots 1 and 7,
// touches both and gives the full block.
char32_t HalfBlockFor(uint8_t dots) {
  const bool upper =
      (dots & (kBrailleDot[0][0] | kBrailleDot[0][1] | kBrailleDot[1][0] | kBrailleDot[1][1])) != 0;
  const bool lower =
      (dots & (kBrailleDot[0][2] | kBrailleDot[0][3] | kBrailleDot[1][2] | kBrailleDot[1][3])) != 0;
  if (upper && lower) return U'\u2588';
  if (upper) return U'\u2580';
  if (lower) return U'\u2584';
  return U' ';
}

void AppendCanvas(const ArtCanvas& canvas, std::string& out, ArtGlyphs glyphs, ColourMode colours) {
  // Matches no colour, so the first cell drawn sends its own; the pen then carries over from row
  // to row.
  int pen = -1;
  for (int row = 0; row < canvas.Rows(); ++row) {
    int first = 0;
    while (first < canvas.Columns() && canvas.At(first, row).kind == ArtCellKind::Blank) ++first;
    if (first == canvas.Columns()) continue;
    // Needs no bound: the cell at first is not blank, so the search stops there at the latest.
    int last = canvas.Columns() - 1;
    while (canvas.At(last, row).kind == ArtCellKind::Blank) --last;
    // Terminal positions count from 1, the canvas from 0.
    AppendCursorTo(out, first + 1, row + 1);
    for (int column = first; column <= last; ++column) {
      const ArtCell& cell = canvas.At(column, row);
      if (cell.kind == ArtCellKind::Blank) {
        out += ' ';  // blank in any colour
        continue;
      }
      const int colour = cell.colour & 0x0F;
      if (colour != pen) {
        AppendForegroundOnBlack(out, static_cast<uint8_t>(colour), colours);
        pen = colour;
      }
      if (cell.kind == ArtCellKind::Braille) {
        // Value 0x41 becomes U+2841.
        char32_t glyph = static_cast<char32_t>(0x2800 + cell.value);
        if (glyphs == ArtGlyphs::HalfBlocks) {
          glyph = colour == kGridGrey ? U'\u00B7' : HalfBlockFor(cell.value);
        }
        pc::AppendUtf8(out, glyph);
      } else {
        AppendCellCharacter(out, cell.value);
      }
    }
  }
}

}  // namespace curvatel::terminal
