// Placeholder bodies, replaced by the real implementation.
#include "shell/console.h"
#include "shell/program_state.h"

namespace curvatel {
void ClearScreen(ProgramState&) {}
void MoveCursor(ProgramState&, int, int) {}
void SetTextColour(ProgramState&, int) {}
void SetBackgroundColour(ProgramState&, int) {}
void WriteText(ProgramState&, std::string_view) {}
void WriteChar(ProgramState&, uint8_t) {}
void WriteLineEnd(ProgramState&) {}
void WriteReal(ProgramState&, Real, int, int) {}
void Bell(ProgramState&) {}
// Value-initialises the result without touching the state, so repeated calls give the same reply.
WholeNumberRead ReadWholeNumber(ProgramState&) { return {}; }
RealNumberRead ReadRealNumber(ProgramState&) { return {}; }
Text ReadText(ProgramState&, int) { return {}; }
// Always 13, the carriage return, as if Enter were pressed.
uint8_t ReadChar(ProgramState&) { return 13; }
void SkipLine(ProgramState&) {}
// True on every call, even after TakeKey, so a loop polling for a key ends at once.
bool KeyWaiting(ProgramState&) { return true; }
void TakeKey(ProgramState&) {}
}  // namespace curvatel
