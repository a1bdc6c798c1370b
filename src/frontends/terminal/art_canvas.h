// The cells of a terminal on which a graphics page is drawn as character art: each cell
// blank, a braille pattern of 2 x 4 dots, or a code page 437 character, in one of the 16
// page colours on the page's black. The canvas has the terminal's size, clamped in
// advance, so that no terminal size can make it large.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_colours.h"

namespace curvatel::terminal {

// The largest canvas, in cells; a larger terminal gets its top-left part.
inline constexpr int kMaxCanvasColumns = 1000;
inline constexpr int kMaxCanvasRows = 1000;

enum class ArtCellKind : uint8_t { Blank, Braille, Text };

struct ArtCell {
  ArtCellKind kind = ArtCellKind::Blank;
  // Braille: the dots, bit 0 to 7 for dots 1 to 8 (U+2800 + value); Text: the code
  // page 437 character.
  uint8_t value = 0;
  uint8_t colour = 0;  // 0-15
};

// The braille bit of the dot in column dx (0, 1) and row dy (0-3) of a cell.
inline constexpr uint8_t kBrailleDot[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

class ArtCanvas {
 public:
  // columns x rows, each clamped to 1..the largest canvas.
  ArtCanvas(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // From (0, 0) at the top left; the caller keeps within the canvas.
  ArtCell& At(int column, int row) { return cells_[Index(column, row)]; }
  const ArtCell& At(int column, int row) const { return cells_[Index(column, row)]; }

 private:
  size_t Index(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
  }

  int columns_;
  int rows_;
  std::vector<ArtCell> cells_;
};

// How a cell's dots are written: as braille patterns, or, for a terminal whose fonts
// have no braille (the Linux console), as the half and full blocks every console font
// has (the upper half lit where any of the cell's upper four dots is, likewise below).
// Blocks would make the light grey grid, which passes through nearly every cell, a
// solid field; there a light grey cell is a middle dot, so the grid stays behind the
// lines and curves.
enum class ArtGlyphs : uint8_t { Braille, HalfBlocks };
inline constexpr uint8_t kGridGrey = 7;

// Appends what draws the canvas on a terminal already cleared to black: each row's
// cells from its first to its last one that is not blank, after a cursor movement to
// it, with a colour change (foreground on black, in the terminal's colours) wherever the
// colour changes. No other control is sent; a character that is not printable is sent
// as '?'.
void AppendCanvas(const ArtCanvas& canvas, std::string& out, ArtGlyphs glyphs = ArtGlyphs::Braille,
                  ColourMode colours = ColourMode::Standard);

// The block character for a cell's braille dots: U+2580, U+2584, U+2588, or a blank.
char32_t HalfBlockFor(uint8_t dots);

}  // namespace curvatel::terminal
