// Speed of one whole pass of the main loop in the headless front-end: the menu screen,
// the choice, the entry it names and, for graphics entries, the results page and the
// key that leaves it. One benchmark for each kind of entry, once without snapshots and
// once with every snapshot of the pass written (JSON, and PNG for graphics pages) to a
// folder on a memory file system when there is one (/dev/shm), so that the figure is
// the program's and not the disk's.
//
// The program runs as every front-end runs it, through RunProgram, on a front-end that
// takes snapshots as the headless one does and types the keys of one pass after the
// other; at the start of each timed pass it asks the benchmark whether to go on, and
// ends the run with entry 16 once the benchmark has enough. A first graph and one pass
// of the same entry run before the timing starts, so that every timed pass meets the
// same state (a graph already shown, hence the overlay question).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/snapshot.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "shell/run_program.h"

namespace {

using curvatel::SnapshotSink;

// The keys of one pass of each kind, typed at the menu. " " is the key that leaves a
// results page.
struct PassKind {
  const char* keys;
};
// 1: a graph of function one, over a graph already shown, so the overlay question
// comes first (answered no).
constexpr PassKind kFunctionOneGraph{"1\nn\n "};
// 2: the first derivative drawn over the last graph, in yellow.
constexpr PassKind kDerivativeOverlay{"2\ns\n14\n "};
// 14: the full list of calculations over the last graph.
constexpr PassKind kFullList{"14\n "};
// 8: a new function one and its colour; the function is sampled again.
constexpr PassKind kChangeFunction{"8\nsin(x)*x/3\n11\n"};
// 13: a reference chosen by its intervals, gridded; both functions are sampled again.
constexpr PassKind kChangeReference{"13\n2\n-10\n10\n-7\n7\n2\n"};

// A fresh folder for the snapshots, on /dev/shm when it can be written there; removed
// with its contents when it goes.
class SnapshotFolder {
 public:
  SnapshotFolder() {
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = base + "/curvatel-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("curvatel bench: mkdtemp");
      std::exit(1);
    }
    path_ = pattern;
  }
  ~SnapshotFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SnapshotFolder(const SnapshotFolder&) = delete;
  SnapshotFolder& operator=(const SnapshotFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes every snapshot as the executable does, but reuses 16 file names, so that a long
// run does not fill the memory file system.
SnapshotSink WritingSink(const std::string& dir) {
  return [dir](int number, const pc::Machine& machine, int bells) {
    std::string error;
    if (!curvatel::WriteSnapshot(dir, (number - 1) % 16 + 1, machine, bells, error)) {
      std::fprintf(stderr, "curvatel bench: %s\n", error.c_str());
      std::exit(1);
    }
  };
}

// Types "Enter, 1, a key" (the title and the first graph), the pass once untimed, then
// the pass for as long as the benchmark runs, then entry 16. Snapshots are taken where
// the headless front-end takes them: at the start of a line and for a single key press.
class PassFrontend final : public pc::Frontend {
 public:
  PassFrontend(benchmark::State& state, const char* passKeys, SnapshotSink sink)
      : state_(state),
        start_(curvatel::DecodeKeyScript(std::string("\n1\n ") + passKeys + passKeys)),
        pass_(curvatel::DecodeKeyScript(passKeys)),
        end_(curvatel::DecodeKeyScript("16\n")),
        sink_(std::move(sink)) {}

  void ScreenModeChanged(const pc::Machine&) override {}
  void Bell() override { ++bells_; }
  bool CanShowGraphics() const override { return true; }
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override {
    if (reason != pc::WaitReason::LineContinues) {
      ++snapshots_;
      if (sink_) sink_(snapshots_, machine, std::exchange(bells_, 0));
    }
    if (phase_ == Phase::Start && next_ == start_.size()) NextPass();
    if (phase_ == Phase::Pass && next_ == pass_.size()) NextPass();
    const std::vector<pc::Key>& keys = phase_ == Phase::Start  ? start_
                                       : phase_ == Phase::Pass ? pass_
                                                               : end_;
    if (next_ == keys.size()) throw pc::Halt{1, "the benchmark's keys ran out"};
    return keys[next_++];
  }

  int timedSnapshots = 0;

 private:
  enum class Phase { Start, Pass, End };
  void NextPass() {
    if (phase_ == Phase::Start) snapshotsBefore_ = snapshots_;
    next_ = 0;
    if (state_.KeepRunning()) {
      phase_ = Phase::Pass;
    } else {
      phase_ = Phase::End;
      timedSnapshots = snapshots_ - snapshotsBefore_;
    }
  }

  benchmark::State& state_;
  std::vector<pc::Key> start_, pass_, end_;
  SnapshotSink sink_;
  Phase phase_ = Phase::Start;
  size_t next_ = 0;
  int snapshots_ = 0;
  int snapshotsBefore_ = 0;
  int bells_ = 0;
};

void BM_Pass(benchmark::State& state, PassKind kind, bool snapshots) {
  std::unique_ptr<SnapshotFolder> folder;
  SnapshotSink sink;
  if (snapshots) {
    folder = std::make_unique<SnapshotFolder>();
    sink = WritingSink(folder->path());
  }
  PassFrontend frontend(state, kind.keys, sink);
  auto machine = std::make_unique<pc::Machine>();
  machine->frontend = &frontend;
  const curvatel::ProgramEnd end = curvatel::RunProgram(*machine);
  if (end.status != 0) state.SkipWithError(end.message.c_str());
  state.counters["snapshots"] = benchmark::Counter(static_cast<double>(frontend.timedSnapshots) /
                                                   static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Pass, function_one_graph, kFunctionOneGraph, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, derivative_overlay, kDerivativeOverlay, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, full_list, kFullList, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, change_function, kChangeFunction, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, change_reference, kChangeReference, false)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Pass, function_one_graph_snapshots, kFunctionOneGraph, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, derivative_overlay_snapshots, kDerivativeOverlay, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, full_list_snapshots, kFullList, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, change_function_snapshots, kChangeFunction, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pass, change_reference_snapshots, kChangeReference, true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
