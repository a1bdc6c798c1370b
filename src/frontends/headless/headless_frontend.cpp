// The headless front-end and a complete headless run of the program.
#include "frontends/headless/headless_frontend.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "frontends/headless/key_script.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace curvatel {

HeadlessFrontend::HeadlessFrontend(std::vector<pc::Key> keys, SnapshotSink sink)
    : keys_(std::move(keys)), sink_(std::move(sink)) {}

void HeadlessFrontend::TakeSnapshot(const pc::Machine& machine) {
  ++snapshots_;
  const int bells = std::exchange(bells_, 0);
  if (sink_) sink_(snapshots_, machine, bells);
}

pc::Key HeadlessFrontend::WaitKey(const pc::Machine& machine, pc::WaitReason reason) {
  const bool shows = reason != pc::WaitReason::LineContinues;
  if (shows) TakeSnapshot(machine);
  if (next_ == keys_.size()) {
    if (!shows) TakeSnapshot(machine);
    std::fputs("input ended\n", stderr);
    throw pc::Halt{3};
  }
  return keys_[next_++];
}

int RunHeadlessSession(std::string_view keyScript, const SnapshotSink& sink) {
  HeadlessFrontend frontend(DecodeKeyScript(keyScript), sink);
  // Both records are large (the page alone is 300 KB); they live on the heap.
  auto machine = std::make_unique<pc::Machine>();
  auto state = std::make_unique<ProgramState>();
  machine->frontend = &frontend;
  state->machine = machine.get();
  try {
    return RunProgram(*state);
  } catch (const pc::Halt& halt) {
    return halt.status;
  }
}

}  // namespace curvatel
