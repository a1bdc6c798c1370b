// The machine's side of the seam: what the program asks of the machine, passed on to
// the front-end that shows it.
#include "pc/machine.h"

#include "pc/frontend.h"

namespace pc {

void SetScreenMode(Machine& machine, ScreenMode mode) {
  machine.mode = mode;
  machine.frontend->ScreenModeChanged(machine);
}

Key WaitKey(Machine& machine, WaitReason reason) {
  return machine.frontend->WaitKey(machine, reason);
}

void RingBell(Machine& machine) {
  machine.frontend->Bell();
}

bool CanShowGraphics(const Machine& machine) {
  return machine.frontend->CanShowGraphics();
}

}  // namespace pc
