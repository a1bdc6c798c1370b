// The headless front-end and a complete headless run of the program.
#include "frontends/headless/headless_frontend.h"

#include <sys/mman.h>

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "frontends/headless/key_script.h"
#include "shell/run_program.h"

namespace curvatel {
namespace {

struct MappedMachineDeleter {
  void operator()(pc::Machine* machine) const {
    machine->~Machine();
    munmap(machine, sizeof(pc::Machine));
  }
};
using MappedMachine = std::unique_ptr<pc::Machine, MappedMachineDeleter>;

// The machine in memory of its own, mapped with every page already present: the
// program writes the whole graphics page (150 KB) as soon as it starts, and mapping it
// in one call costs less than the 38 page faults of writing it a 4 KB page at a time.
// Throws std::bad_alloc as new does.
MappedMachine NewMachine() {
  void* memory = mmap(nullptr, sizeof(pc::Machine), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return MappedMachine(new (memory) pc::Machine);
}

}  // namespace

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
  // Each field of the machine is set once, by its own initialiser.
  const MappedMachine machine = NewMachine();
  machine->frontend = &frontend;
  const ProgramEnd end = RunProgram(*machine);
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  return end.status;
}

}  // namespace curvatel
