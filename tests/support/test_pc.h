// The in-process harness for tests of the program's procedures and of whole runs: a
// simulated PC with a scripted front-end and a zero ProgramState on it. (The other,
// program_session.h, runs the headless front-end itself, for tests of its snapshots.)
//
//   TestPc pc("\n5\n");             // keys as a key script, decoded as `--keys` files are
//   DrawMenuScreen(pc.s());         // call any procedure of the shell on the state,
//   WriteText(pc.console(), "x");   // of the console on its part of it,
//   DrawFrame(pc.page());           // any drawing on the page ...
//   int status = pc.Run();          // ... or run the whole program (3: the keys ran out)
//   pc.frontend.shots[0].text       // the text screen at each wait for a new line or key
//   pc.frontend.pagesAtKeyPress     // the graphics page at each wait for a single key
//
// The front-end ends the run with pc::Halt{3, "input ended"} when the keys run out, as
// the headless front-end does. It can say that graphics cannot be shown, for the
// program's text-only paths.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/key_script.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "platform/graphics_screen.h"
#include "shell/run_program.h"
#include "state/program_state.h"

namespace curvatel::test {

struct ScreenShot {
  pc::ScreenMode mode = pc::ScreenMode::Text;
  pc::WaitReason reason = pc::WaitReason::LineStart;
  pc::TextScreen text;
  int bells = 0;  // since the previous screen shot
};

class ScriptedFrontend final : public pc::Frontend {
 public:
  explicit ScriptedFrontend(std::string_view keys = "", bool canShowGraphics = true)
      : keys_(DecodeKeyScript(keys)), canShowGraphics_(canShowGraphics) {}

  void AddKeys(std::string_view keys) {
    const std::vector<pc::Key> more = DecodeKeyScript(keys);
    keys_.insert(keys_.end(), more.begin(), more.end());
  }
  bool KeysLeft() const { return next_ < keys_.size(); }

  void ScreenModeChanged(const pc::Machine& machine) override {
    modeChanges.push_back(machine.mode);
  }
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override {
    ++waits;
    if (reason != pc::WaitReason::LineContinues) {
      shots.push_back({machine.mode, reason, machine.text, bellsSinceShot_});
      bellsSinceShot_ = 0;
    }
    if (reason == pc::WaitReason::KeyPress) pagesAtKeyPress.push_back(machine.page);
    if (!KeysLeft()) throw pc::Halt{3, "input ended"};
    return keys_[next_++];
  }
  void Bell() override {
    ++bells;
    ++bellsSinceShot_;
  }
  bool CanShowGraphics() const override { return canShowGraphics_; }

  std::vector<ScreenShot> shots;
  std::vector<pc::GraphicsPage> pagesAtKeyPress;
  std::vector<pc::ScreenMode> modeChanges;
  int bells = 0;
  int waits = 0;

 private:
  std::vector<pc::Key> keys_;
  size_t next_ = 0;
  bool canShowGraphics_;
  int bellsSinceShot_ = 0;
};

// The machine and the state live on the heap (they are large), wired together.
struct TestPc {
  explicit TestPc(std::string_view keys = "", bool canShowGraphics = true)
      : frontend(keys, canShowGraphics),
        machine(std::make_unique<pc::Machine>()),
        state(std::make_unique<ProgramState>()) {
    machine->frontend = &frontend;
    state->Console.machine = machine.get();
  }
  TestPc(const TestPc&) = delete;
  TestPc& operator=(const TestPc&) = delete;

  ProgramState& s() { return *state; }
  ConsoleState& console() { return state->Console; }
  pc::TextScreen& screen() { return machine->text; }
  pc::GraphicsPage& page() { return machine->page; }

  // Graphics initialised and entered: a cleared page, drawing colour 15.
  void EnterGraphics() {
    InitGraph(*machine, state->Graphics);
    EnterGraphicsMode(state->Console, state->Graphics);
  }

  // The whole program from its title screen, as every front-end runs it.
  ProgramEnd Run() { return RunProgram(*machine, *state); }

  ScriptedFrontend frontend;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<ProgramState> state;
};

}  // namespace curvatel::test
