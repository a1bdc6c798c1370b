// The input screen of menu entries 8 and 11, and the block of the functions in memory
// that it shares with the menu screen.
#pragma once

namespace curvatel {

struct ProgramState;

enum class FunctionSlot { FunctionOne, FunctionTwo };

// "Funzioni in memoria:" at (3, 3) and the two texts below it, each followed by a line
// end; leaves the text colour at 15.
void WriteFunctionsInMemory(ProgramState& s);
// The screen, the text as typed (an empty line included), the colour question, and the
// slot sampled anew over the reference in force.
void EnterFunction(ProgramState& s, FunctionSlot slot);

}  // namespace curvatel
