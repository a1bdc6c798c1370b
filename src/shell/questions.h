// The questions the main loop asks on the text screen before a graph; each repeats
// until it gets a usable answer.
#pragma once

#include <cstdint>

namespace curvatel {

struct ProgramState;

// "vuoi sovrapporre ? (s/n) " on row 20: s.OverlayRequested from s or n.
void AskOverlay(ProgramState& s);
// "scegli un colore (0-15)  =" on row 22, until a number from 0 to 15.
void AskCurveColour(ProgramState& s, uint8_t& colour);
// Entry 4's question for the integration constant, at the cursor; reads until a number.
void AskIntegrationConstant(ProgramState& s);

}  // namespace curvatel
