// The output side of the text console: clearing, cursor, colours and writing on the
// text screen of the simulated PC, in the current colours kept in the screen model.
//
// The cursor is 1-based (column, row). A write at column 80 moves the cursor on to
// column 1 of the next row at once, and any move below row 25 scrolls the screen up one
// row, so the cursor always stands on the screen.
#include "platform/console.h"

#include "expr/number_text.h"
#include "pc/machine.h"
#include "platform/console_internal.h"
#include "state/console_state.h"

namespace curvatel {
namespace {

pc::TextScreen& Screen(ConsoleState& console) {
  return console.machine->text;
}

// Cursor to column 1 of the next row; below row 25 the screen scrolls instead.
void NextRow(pc::TextScreen& screen) {
  screen.cursorColumn = 1;
  if (screen.cursorRow < pc::kTextRows) {
    ++screen.cursorRow;
  } else {
    pc::ScrollTextScreenUp(screen, screen.background);
  }
}

}  // namespace

void PutCharAtCursor(ConsoleState& console, uint8_t ch) {
  pc::TextScreen& screen = Screen(console);
  pc::TextCell& cell = screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1];
  cell.ch = ch;
  cell.colour = screen.textColour;
  cell.background = screen.background;
  if (screen.cursorColumn < pc::kTextColumns) {
    ++screen.cursorColumn;
  } else {
    NextRow(screen);
  }
}

void CursorBack(ConsoleState& console) {
  pc::TextScreen& screen = Screen(console);
  if (screen.cursorColumn > 1) {
    --screen.cursorColumn;
  } else if (screen.cursorRow > 1) {
    --screen.cursorRow;
    screen.cursorColumn = pc::kTextColumns;
  }
}

void ClearScreen(ConsoleState& console) {
  pc::TextScreen& screen = Screen(console);
  pc::ClearTextScreen(screen, screen.background);
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
}

void MoveCursor(ConsoleState& console, int column, int row) {
  if (column < 1 || column > pc::kTextColumns || row < 1 || row > pc::kTextRows) return;
  Screen(console).cursorColumn = column;
  Screen(console).cursorRow = row;
}

void SetTextColour(ConsoleState& console, int colour) {
  Screen(console).textColour = static_cast<uint8_t>(colour & 15);
}

void SetBackgroundColour(ConsoleState& console, int colour) {
  Screen(console).background = static_cast<uint8_t>(colour & 7);
}

void WriteText(ConsoleState& console, std::string_view cp437) {
  for (char c : cp437) WriteChar(console, static_cast<uint8_t>(c));
}

void WriteChar(ConsoleState& console, uint8_t ch) {
  if (ch == 7) {
    Bell(console);
    return;
  }
  PutCharAtCursor(console, ch);
}

void WriteLineEnd(ConsoleState& console) {
  NextRow(Screen(console));
}

void WriteBlanks(ConsoleState& console, int count) {
  for (int i = 0; i < count; ++i) WriteChar(console, ' ');
}

void WriteReal(ConsoleState& console, Real value, int width, int decimals) {
  WriteText(console, FormatFixed(value, width, decimals));
}

void Bell(ConsoleState& console) {
  pc::RingBell(*console.machine);
}

}  // namespace curvatel
