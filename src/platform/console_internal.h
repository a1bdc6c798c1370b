// Cell-level helpers shared by the two halves of the console (writing and line
// collection); not for use outside the console.
#pragma once

#include <cstdint>

namespace curvatel {

struct ConsoleState;

// Puts the character into the cell at the cursor in the current colours, whatever its
// code (no bell), and advances the cursor as every write does.
void PutCharAtCursor(ConsoleState& console, uint8_t ch);
// One cell back: to column 80 of the row above from column 1; stays at (1, 1).
void CursorBack(ConsoleState& console);

}  // namespace curvatel
