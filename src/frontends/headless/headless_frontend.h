// The headless front-end: keys from a script, each screen the program waits on handed
// to a snapshot sink (normally written to a folder, see snapshot.h). When the keys run
// out while the program waits for more, the last screen is still handed over, "input
// ended" goes to standard error and the run ends with status 3 (pc::Halt{3}).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "pc/frontend.h"
#include "pc/machine.h"

namespace curvatel {

// Receives snapshot `number` (from 1) of the screen the machine shows, with the bells
// sounded since the previous snapshot. May throw pc::Halt to end the run.
using SnapshotSink = std::function<void(int number, const pc::Machine& machine, int bells)>;

class HeadlessFrontend final : public pc::Frontend {
 public:
  // An empty sink takes no snapshots (they are still counted).
  HeadlessFrontend(std::vector<pc::Key> keys, SnapshotSink sink);

  void ScreenModeChanged(const pc::Machine&) override {}
  // A snapshot is taken at the start of a line and for a single key press, not for the
  // following keys of a line (unless the keys run out there).
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override;
  void Bell() override { ++bells_; }
  bool CanShowGraphics() const override { return true; }

 private:
  void TakeSnapshot(const pc::Machine& machine);

  std::vector<pc::Key> keys_;
  size_t next_ = 0;
  SnapshotSink sink_;
  int snapshots_ = 0;
  int bells_ = 0;
};

// Runs the whole program on a fresh machine with these keys (UTF-8 key script); returns
// its exit status. For the executable, the tests and the benchmarks.
int RunHeadlessSession(std::string_view keyScript, const SnapshotSink& sink);

}  // namespace curvatel
