// The read-again loops of the number prompts (menu, reference dialog, integration
// constant), in one place so that every prompt answers a word alike.
#include "shell/replies.h"

#include "platform/console.h"

namespace curvatel {
namespace {

constexpr char kNotANumber[] = "Errore ! Scrivi un numero ! ";

void ReportNotANumber(ProgramState& s, ReplyErrorPlace place) {
  if (place.column != 0) {
    MoveCursor(s, place.column, place.row);
    WriteBlanks(s, place.blanks);
    MoveCursor(s, place.column, place.row);
  }
  WriteText(s, kNotANumber);
  Bell(s);
}

}  // namespace

int32_t ReadWholeReply(ProgramState& s, ReplyErrorPlace place) {
  for (;;) {
    const WholeNumberRead read = ReadWholeNumber(s);
    if (!read.inputError) return read.value;
    ReportNotANumber(s, place);
  }
}

Real ReadRealReply(ProgramState& s) {
  for (;;) {
    const RealNumberRead read = ReadRealNumber(s);
    if (!read.inputError) return read.value;
    ReportNotANumber(s, {});
  }
}

}  // namespace curvatel
