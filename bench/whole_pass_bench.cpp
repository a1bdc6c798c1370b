// Speed of one whole pass of the main loop in the headless front-end: the menu screen,
// the choice, the entry it names and, for graphics entries, the results page and the
// key that leaves it. One benchmark for each kind of entry, once without snapshots and
// once with every snapshot of the pass written (JSON, and PNG for graphics pages) to a
// folder on a memory file system when there is one (/dev/shm), so that the figure is
// the program's and not the disk's.
//
// The program runs from start-up on keys for as many passes as the benchmark will
// time. A first graph and one pass of the same entry run before the timing starts, so
// that every timed pass meets the same state (a graph already shown, hence the overlay
// question).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/snapshot.h"
#include "pc/machine.h"
#include "shell/main_loop_steps.h"
#include "state/program_state.h"

namespace {

using curvatel::HeadlessFrontend;
using curvatel::ProgramState;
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

void BM_Pass(benchmark::State& state, PassKind kind, bool snapshots) {
  std::string script = "\n1\n ";  // Enter on the title screen, then the first graph
  const auto passes = static_cast<size_t>(state.max_iterations) + 1;
  script.reserve(script.size() + passes * std::char_traits<char>::length(kind.keys));
  for (size_t i = 0; i < passes; ++i) script += kind.keys;

  std::unique_ptr<SnapshotFolder> folder;
  SnapshotSink sink;
  if (snapshots) {
    folder = std::make_unique<SnapshotFolder>();
    sink = WritingSink(folder->path());
  }
  HeadlessFrontend frontend(curvatel::DecodeKeyScript(script), sink);
  auto machine = std::make_unique<pc::Machine>();
  auto s = std::make_unique<ProgramState>();
  machine->frontend = &frontend;
  s->machine = machine.get();

  curvatel::StartUp(*s);
  curvatel::RunMainLoopPass(*s);  // the first graph
  curvatel::RunMainLoopPass(*s);  // one untimed pass: from here on every pass is alike
  const int snapshotsBefore = frontend.SnapshotCount();
  for (auto _ : state) {
    curvatel::RunMainLoopPass(*s);
  }
  state.counters["snapshots"] =
      benchmark::Counter(static_cast<double>(frontend.SnapshotCount() - snapshotsBefore) /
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
