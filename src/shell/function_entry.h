// The two function slots: the input screen of menu entries 8 and 11, the block of the
// functions in memory that it shares with the menu screen, and the default functions.
#pragma once

#include "state/sample_table.h"

namespace curvatel {

struct ProgramState;

enum class FunctionSlot { FunctionOne, FunctionTwo };

// "Funzioni in memoria:" at (3, 3) and the two texts below it, each followed by a line
// end; leaves the text colour at 15.
void WriteFunctionsInMemory(ProgramState& s);
// The screen, the text as typed (an empty line included), the colour question, and the
// slot sampled anew over the reference in force.
void EnterFunction(ProgramState& s, FunctionSlot slot);
// sin(x) in colour 11 and x*x-2 in colour 12, to be sampled over the reference in force.
void LoadDefaultFunctions(ProgramState& s);
// The slot's table: its text sampled over the reference in force, on the first read
// after the text was set. The reference changes only with the default functions
// loaded again, so a table sampled late is the one sampled at once.
const SampleTable& FunctionTable(ProgramState& s, FunctionSlot slot);

}  // namespace curvatel
