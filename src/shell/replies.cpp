// The read-again loops of the number prompts (menu, reference dialog, integration
// constant), in one place so that every prompt answers a word alike.
#include "shell/replies.h"

#include "platform/console.h"

namespace curvatel {
namespace {

constexpr char kNotANumber[] = "Errore ! Scrivi un numero ! ";

void ReportNotANumber(ConsoleState& c, ReplyErrorPlace place) {
  if (place.column != 0) {
    MoveCursor(c, place.column, place.row);
    WriteBlanks(c, place.blanks);
    MoveCursor(c, place.column, place.row);
  }
  WriteText(c, kNotANumber);
  Bell(c);
}

}  // namespace

int32_t ReadWholeReply(ConsoleState& c, ReplyErrorPlace place) {
  for (;;) {
    const WholeNumberRead read = ReadWholeNumber(c);
    if (!read.inputError) return read.value;
    ReportNotANumber(c, place);
  }
}

Real ReadRealReply(ConsoleState& c) {
  for (;;) {
    const RealNumberRead read = ReadRealNumber(c);
    if (!read.inputError) return read.value;
    ReportNotANumber(c, {});
  }
}

}  // namespace curvatel
