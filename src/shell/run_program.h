// The one way to run the program on a simulated PC: every front-end, the keystroke
// fuzzer, the benchmarks and the test harnesses start it here.
#pragma once

#include <string>

namespace pc {
struct Machine;
}

namespace curvatel {

struct ProgramState;

// How a run ended: the process exit status (0 after entry 16) and, for a failure the
// user must read once the screen is gone, its message for standard error (empty
// otherwise).
struct ProgramEnd {
  int status = 0;
  std::string message;
};

// Runs the whole program on the machine, whose front-end must be set, from a zero
// ProgramState. A pc::Halt from the front-end or the graphics layer ends the run with
// the status and message it carries.
ProgramEnd RunProgram(pc::Machine& machine);
// The same on a state the caller holds (zero at the start), for in-process drivers that
// inspect it while the program waits for keys.
ProgramEnd RunProgram(pc::Machine& machine, ProgramState& state);

}  // namespace curvatel
