// The questions the main loop asks on the text screen before a graph: whether to draw
// over the previous graph, a curve colour, and entry 4's integration constant. Each
// repeats until it gets a usable answer, so a student's typing never gets past them.
#include "shell/questions.h"

#include "platform/console.h"
#include "shell/replies.h"
#include "state/program_state.h"

namespace curvatel {

void AskOverlay(ProgramState& s) {
  for (;;) {
    MoveCursor(s.Console, 1, 20);
    WriteBlanks(s.Console, 32);
    MoveCursor(s.Console, 1, 20);
    WriteText(s.Console, "vuoi sovrapporre ? (s/n) ");
    // The end of the menu line, and an empty line, are no answer.
    uint8_t answer = 0;
    do {
      answer = ReadChar(s.Console);
    } while (answer == 13 || answer == 10);
    if (answer == 's' || answer == 'S') {
      s.OverlayRequested = true;
      return;
    }
    if (answer == 'n' || answer == 'N') {
      s.OverlayRequested = false;
      return;
    }
    // The rest of the line stays pending: "xs" gives one bell and then the answer s.
    Bell(s.Console);
  }
}

void AskCurveColour(ProgramState& s, uint8_t& colour) {
  for (;;) {
    MoveCursor(s.Console, 1, 22);
    WriteText(s.Console, "scegli un colore (0-15)  =");
    WholeNumberRead number;
    for (;;) {
      number = ReadWholeNumber(s.Console);
      SkipLine(s.Console);
      if (!number.inputError) break;
      MoveCursor(s.Console, 1, 23);
      WriteText(s.Console, "errore !, scrivi un numero ! ");
      Bell(s.Console);
    }
    if (number.value >= 0 && number.value <= 15) {
      colour = static_cast<uint8_t>(number.value);
      return;
    }
    Bell(s.Console);
    // On row 23, below the question, which is written again over row 22.
    MoveCursor(s.Console, 1, 23);
    WriteText(s.Console, "...tra 0 e 15 ! ...");
  }
}

void AskIntegrationConstant(ProgramState& s) {
  WriteText(s.Console, "costante integrazione=");
  s.IntegrationConstant = ReadRealReply(s.Console);
  SkipLine(s.Console);
}

}  // namespace curvatel
