// The one way to run the program (run_program.h): the main loop on a zero state, a
// pc::Halt turned into the run's end, and what a host reads of the state meanwhile.
#include "shell/run_program.h"

#include "pc/machine.h"
#include "shell/main_loop.h"
#include "state/program_state.h"

namespace curvatel {

ProgramEnd RunProgram(pc::Machine& machine, ProgramState& state) {
  state.Console.machine = &machine;
  try {
    return {RunMainLoop(state), ""};
  } catch (const pc::Halt& halt) {
    return {halt.status, halt.message};
  }
}

ProgramEnd RunProgram(pc::Machine& machine) {
  // The record is large (the saved image, five tables); it lives on the heap.
  const HeldProgramState state = MakeProgramState();
  return RunProgram(machine, *state);
}

void ProgramStateDeleter::operator()(ProgramState* state) const {
  delete state;
}

HeldProgramState MakeProgramState() {
  // Every field has its initial value in the record itself: no zeroing before.
  return HeldProgramState(new ProgramState);
}

std::string_view FunctionTextInMemory(const ProgramState& state, int which) {
  return (which == 1 ? state.FunctionOneText : state.FunctionTwoText).View();
}

double FrameXInForce(const ProgramState& state, int end) {
  return end == 0 ? state.Reference.XMin : state.Reference.XMax;
}

double FrameYInForce(const ProgramState& state, int end) {
  return end == 0 ? state.Reference.YMin : state.Reference.YMax;
}

int LastMenuChoice(const ProgramState& state) {
  return state.MenuChoice;
}

}  // namespace curvatel
