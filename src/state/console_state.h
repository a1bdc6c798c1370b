// ConsoleState: what the text console works on: the simulated PC whose text screen it
// writes and whose keys it reads, and the untaken rest of the last line typed.
#pragma once

#include "state/pending_input.h"

namespace pc {
struct Machine;
}

namespace curvatel {

struct ConsoleState {
  // Set by RunProgram before the run.
  pc::Machine* machine = nullptr;
  PendingInput Pending;
};

}  // namespace curvatel
