// The simulated PC the program runs on: its text screen, its graphics page, which of
// the two is shown, and the front-end that shows them and delivers keys.
//
// The program talks to the machine only through the procedures below (set the screen
// mode, wait for a key, ring the bell); only pc/ and the front-ends see pc::Frontend.
#pragma once

#include <cstdint>

#include "pc/graphics_page.h"
#include "pc/keys.h"
#include "pc/text_screen.h"

namespace pc {

class Frontend;

enum class ScreenMode : uint8_t { Text, Graphics };

struct Machine {
  TextScreen text;
  GraphicsPage page;
  ScreenMode mode = ScreenMode::Text;
  Frontend* frontend = nullptr;
};

// Shows the given screen: the front-end is told every time, also when the mode stays
// (a graphics page entered anew has been cleared).
void SetScreenMode(Machine& machine, ScreenMode mode);
// Shows the current screen and blocks until a key arrives. The front-end may end the
// run here by throwing Halt (keys ran out, window closed, Ctrl+C).
Key WaitKey(Machine& machine, WaitReason reason);
void RingBell(Machine& machine);
// False when the front-end cannot show a graphics page at all.
bool CanShowGraphics(const Machine& machine);

// Thrown to end the run with a process exit status and, where the run ends on a
// failure the user must read, the message for standard error (a string literal).
// Raised by front-ends when the input ends or the user quits, and by the graphics layer
// when graphics cannot start; caught by shell's RunProgram.
struct Halt {
  int status = 0;
  const char* message = "";
};

}  // namespace pc
