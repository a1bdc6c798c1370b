// The text-mode dialog of menu entry 13. Every reply is read again until it is a number,
// and the four interval ends are asked again until they give a frame that can be drawn,
// so that no interval a student types leaves the program without a usable frame.
#include "shell/reference_dialog.h"

#include <cstdint>

#include "graphics/reference_frame.h"
#include "platform/console.h"
#include "shell/replies.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

Real AskReal(ProgramState& s, const char* question) {
  WriteText(s.Console, question);
  const Real value = ReadRealReply(s.Console);
  SkipLine(s.Console);
  return value;
}

// Asks the four interval ends until they give a frame that can be drawn, and puts it
// in force; until then the frame in force is untouched.
void AskIntervals(ProgramState& s) {
  for (;;) {
    ReferenceFrame candidate = s.Reference;
    candidate.XMin = AskReal(s, "ascissa minima ");
    candidate.XMax = AskReal(s, "ascissa massima ");
    candidate.YMin = AskReal(s, "ordinata minima ");
    candidate.YMax = AskReal(s, "ordinata massima ");
    if (ComputeScale(candidate)) {
      s.Reference = candidate;
      return;
    }
    WriteText(s.Console, "Intervallo non valido ! ");
    Bell(s.Console);
    WriteLineEnd(s.Console);
  }
}

}  // namespace

void ChangeReference(ProgramState& s) {
  const ReferenceFrame& frame = s.Reference;
  ClearScreen(s.Console);
  WriteText(s.Console, "1) riferimento attuale ");
  WriteText(s.Console, IntervalText(frame.XMin, frame.XMax).View());
  WriteText(s.Console, " e ");
  WriteText(s.Console, IntervalText(frame.YMin, frame.YMax).View());
  WriteLineEnd(s.Console);
  WriteText(s.Console, "2) riferimento a scelta");
  WriteLineEnd(s.Console);

  WriteText(s.Console, "--------> scegli--->");
  // Held as an unsigned 8-bit value: the low 8 bits of the number typed.
  const auto choice = static_cast<uint8_t>(ReadWholeReply(s.Console));
  SkipLine(s.Console);
  if (choice != 1) AskIntervals(s);

  WriteLineEnd(s.Console);
  WriteLineEnd(s.Console);
  WriteText(s.Console, "1)schermo tarato");
  WriteLineEnd(s.Console);
  WriteText(s.Console, "2)schermo quadrettato");
  WriteLineEnd(s.Console);
  WriteText(s.Console, "3)riferimento non disegnato");
  WriteLineEnd(s.Console);
  WriteLineEnd(s.Console);

  WriteText(s.Console, "scegli ");
  s.Reference.FrameStyle = static_cast<uint8_t>(ReadWholeReply(s.Console));
  SkipLine(s.Console);
}

}  // namespace curvatel
