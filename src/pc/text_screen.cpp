// The text screen model's two whole-screen operations: clearing and scrolling. The
// current text colours are the console's business and stay as they are.
#include "pc/text_screen.h"

#include <algorithm>

namespace pc {
namespace {

void BlankRow(std::array<TextCell, kTextColumns>& row, uint8_t background) {
  row.fill(TextCell{' ', 7, background});
}

}  // namespace

void ClearTextScreen(TextScreen& screen, uint8_t background) {
  // One row is blanked cell by cell, the others copied from it whole.
  BlankRow(screen.cells[0], background);
  std::fill(screen.cells.begin() + 1, screen.cells.end(), screen.cells[0]);
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
}

void ScrollTextScreenUp(TextScreen& screen, uint8_t background) {
  std::move(screen.cells.begin() + 1, screen.cells.end(), screen.cells.begin());
  BlankRow(screen.cells.back(), background);
}

}  // namespace pc
