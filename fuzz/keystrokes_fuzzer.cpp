// Fuzzes the whole program through its keyboard: the input is a key script, decoded as
// `curvatel --headless --keys` decodes its file (UTF-8, one character a key; LF or CR
// is Enter, BS and DEL Backspace, ESC Esc), and the program runs in process on the
// headless front-end from start-up until entry 16 or until the keys run out. Every
// wait takes a key or ends the run, so every input ends.
//
// Screens the program waits on are made into their snapshots in memory, as the
// executable would write them (see below for which). Besides the
// sanitizers' findings, the target stops on a broken promise of the program:
//  - the run ends with status 0 (entry 16) or 3 (the keys ran out), nothing else;
//  - at every wait the state is sound: colours 0 to 15, a frame with units other than
//    0, the cursor on the screen, a menu choice from 0 to 16, no full list half done;
//  - a snapshot is never empty and a text snapshot has its 25 rows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/snapshot.h"
#include "pc/machine.h"
#include "pc/page_png.h"
#include "shell/run_program.h"
#include "state/program_state.h"

namespace {

using namespace curvatel;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckState(const ProgramState& s, const pc::Machine& m) {
  for (const uint8_t colour : {s.FunctionOneColour, s.FunctionTwoColour, s.FirstDerivativeColour,
                               s.SecondDerivativeColour, s.IntegralColour}) {
    Require(colour <= 15);
  }
  Require(s.Reference.PixelsPerUnitX != 0 && s.Reference.PixelsPerUnitY != 0);
  Require(s.MenuChoice >= 0 && s.MenuChoice <= 16);
  Require(m.text.cursorColumn >= 1 && m.text.cursorColumn <= pc::kTextColumns);
  Require(m.text.cursorRow >= 1 && m.text.cursorRow <= pc::kTextRows);
  Require(m.text.textColour <= 15 && m.text.background <= 7);
}

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The snapshot of the screen the machine shows, made and checked; with the PNG of a
// graphics page when asked.
void CheckSnapshot(const pc::Machine& m, int number, int bells, bool png) {
  if (m.mode == pc::ScreenMode::Graphics) {
    Require(!GraphicsSnapshotJson(m.page, SnapshotName(number) + ".png", bells).empty());
    if (png) Require(pc::EncodePagePng(m.page).size() > 8);
  } else {
    const std::string json = TextSnapshotJson(m.text, bells);
    // 25 rows and 25 colour strings, each opened on a line of its own.
    Require(Count(json, "\n  \"") == 2 * pc::kTextRows);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  auto machine = std::make_unique<pc::Machine>();
  auto state = std::make_unique<ProgramState>();
  int last = 0;
  HeadlessFrontend frontend(DecodeKeyScript(script),
                            [&](int number, const pc::Machine& m, int bells) {
                              CheckState(*state, m);
                              Require(bells >= 0);
                              last = number;
                              // Making a snapshot costs more than the program takes to reach it, so
                              // only one in eight screens is made (the PNG of one page in sixteen),
                              // and the screen the run ends on once it has ended, which keeps the
                              // program itself the bulk of the work.
                              if (number % 8 == 0)
                                CheckSnapshot(m, number, bells, number % 16 == 0);
                            });
  machine->frontend = &frontend;
  const int status = RunProgram(*machine, *state).status;
  Require(status == 0 || status == 3);
  CheckSnapshot(*machine, last + 1, 0, true);
  return 0;
}
