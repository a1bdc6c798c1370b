// The one way to run the program on a simulated PC: every front-end, the keystroke
// fuzzer, the benchmarks and the test harnesses start it here.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

// A zero ProgramState on the heap, for a host that runs the program on it and reads
// what is in memory while the program waits (the browser's page).
struct ProgramStateDeleter {
  void operator()(ProgramState* state) const;
};
using HeldProgramState = std::unique_ptr<ProgramState, ProgramStateDeleter>;
HeldProgramState MakeProgramState();
// Function one's or two's text (`which` 1 or 2) as its code page 437 bytes, valid until
// the program goes on.
std::string_view FunctionTextInMemory(const ProgramState& state, int which);
// The start (`end` 0) or the end (1) of the x interval of the reference frame in force.
double FrameXInForce(const ProgramState& state, int end);
// The same of the y interval.
double FrameYInForce(const ProgramState& state, int end);
// The menu entry last chosen, 0 before the first.
int LastMenuChoice(const ProgramState& state);

}  // namespace curvatel
