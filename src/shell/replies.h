// The read-again loop of every number prompt: a reply that is not a number gets
// "Errore ! Scrivi un numero ! " and the bell, and the number is read again right after
// the message. The rest of the reply's line stays pending, as at the menu.
#pragma once

#include <cstdint>

#include "expr/real.h"

namespace curvatel {

struct ConsoleState;

// Where the message goes: at the cursor (column 0), or at (column, row) over a row of
// `blanks` blanks written there first.
struct ReplyErrorPlace {
  int column = 0;
  int row = 0;
  int blanks = 0;
};

int32_t ReadWholeReply(ConsoleState& c, ReplyErrorPlace place = {});
Real ReadRealReply(ConsoleState& c);

}  // namespace curvatel
