// The text console: the operations through which the program writes the 80 x 25 text
// screen and reads the keyboard, with line-buffered input (echo, Backspace, Esc, Enter,
// at most 126 characters a line) collected here once for every front-end.
// Positions are (column, row), both from 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel {

struct ConsoleState;

// Blanks the screen in the current background colour; cursor to (1, 1).
void ClearScreen(ConsoleState& console);
// A position off the screen is ignored.
void MoveCursor(ConsoleState& console, int column, int row);
void SetTextColour(ConsoleState& console, int colour);        // 0-15
void SetBackgroundColour(ConsoleState& console, int colour);  // 0-7
// At the cursor in the current colours; past column 80 writing goes on at column 1 of
// the next row; below row 25 the screen scrolls. Character 7 writes nothing and sounds
// the bell.
void WriteText(ConsoleState& console, std::string_view cp437);
void WriteChar(ConsoleState& console, uint8_t ch);
void WriteLineEnd(ConsoleState& console);
void WriteBlanks(ConsoleState& console, int count);
// Fixed point (FormatFixed), right-aligned in width characters, wider when needed.
void WriteReal(ConsoleState& console, Real value, int width, int decimals);
void Bell(ConsoleState& console);

struct WholeNumberRead {
  int32_t value = 0;
  bool inputError = false;
};
struct RealNumberRead {
  Real value = 0;
  bool inputError = false;
};

// Passes over blanks, control characters and line ends (collecting new lines as
// needed), takes the next word; inputError (value 0) when it is not a whole number in
// the signed 32-bit range. The character after the word stays pending.
WholeNumberRead ReadWholeNumber(ConsoleState& console);
// The same for a decimal real; inputError also for a magnitude beyond the Real range.
RealNumberRead ReadRealNumber(ConsoleState& console);
// The pending characters up to the line end, at most capacity; the line end stays.
Text ReadText(ConsoleState& console, int capacity);
// The next pending character; a line end yields 13, then 10.
uint8_t ReadChar(ConsoleState& console);
// Discards PendingInput through its next line end; with nothing pending, collects a
// line and discards it (waits for Enter).
void SkipLine(ConsoleState& console);
// Waits for a single key press and takes it, before any line is collected; no echo.
void TakeKey(ConsoleState& console);

}  // namespace curvatel
