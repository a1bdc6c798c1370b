// The two function slots: the input screen of menu entries 8 and 11, the block of the
// functions in memory that it shares with the menu screen, and the default functions.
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
// sin(x) in colour 11 and x*x-2 in colour 12, sampled over the reference in force.
void LoadDefaultFunctions(ProgramState& s);

}  // namespace curvatel
