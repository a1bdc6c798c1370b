// The headless front-end and a complete headless run of the program.
#include "frontends/headless/headless_frontend.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "frontends/headless/key_script.h"
#include "shell/run_program.h"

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
    throw pc::Halt{3, "input ended"};
  }
  return keys_[next_++];
}

int RunHeadlessSession(std::string_view keyScript, const SnapshotSink& sink) {
  HeadlessFrontend frontend(DecodeKeyScript(keyScript), sink);
  // The machine is large (the page alone is 300 KB); it lives on the heap, each field
  // set once by its own initialiser.
  const auto machine = std::make_unique_for_overwrite<pc::Machine>();
  machine->frontend = &frontend;
  const ProgramEnd end = RunProgram(*machine);
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  return end.status;
}

}  // namespace curvatel
