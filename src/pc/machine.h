// The simulated PC the program runs on: its text screen, its graphics page, which of
// the two is shown, and the front-end that shows them and delivers keys.
#pragma once

#include "pc/frontend.h"
#include "pc/graphics_page.h"
#include "pc/text_screen.h"

namespace pc {

enum class ScreenMode : uint8_t { Text, Graphics };

struct Machine {
  TextScreen text;
  GraphicsPage page;
  ScreenMode mode = ScreenMode::Text;
  Frontend* frontend = nullptr;
};

// Thrown to end the run with a process exit status; caught only by the executable's
// main (and by in-process drivers such as the fuzzers). Raised by front-ends when the
// input ends or the user quits, and by the graphics layer when graphics cannot start.
struct Halt {
  int status = 0;
};

}  // namespace pc
