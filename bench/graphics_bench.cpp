// Speed of the graphics side of a pass: drawing the reference in each style (and with
// the origin two thousand million columns away, where only the positions inside the
// GraphArea may cost anything), plotting a table of 300 columns, and the results page
// with its capture of the GraphArea.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "graphics/plot_curve.h"
#include "graphics/reference_drawing.h"
#include "graphics/reference_frame.h"
#include "graphics/results_page.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "platform/graphics_screen.h"
#include "shell/main_loop.h"
#include "state/program_state.h"

namespace {

using namespace curvatel;

// Always has a key ready, so the results page never waits.
class EndlessKeys : public pc::Frontend {
 public:
  void ScreenModeChanged(const pc::Machine&) override {}
  pc::Key WaitKey(const pc::Machine&, pc::WaitReason) override {
    return {pc::KeyKind::Character, 'k'};
  }
  void Bell() override {}
  bool CanShowGraphics() const override { return true; }
};

struct Bench {
  EndlessKeys frontend;
  std::unique_ptr<pc::Machine> machine = std::make_unique<pc::Machine>();
  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
  Bench() {
    machine->frontend = &frontend;
    state->Console.machine = machine.get();
    InitGraph(*machine, state->Graphics);
    state->Reference = DefaultReference();
    state->FunctionOneText = "sin(x)";
    state->FunctionTwoText = "x*x-2";
  }
  ProgramState& s() { return *state; }
  pc::GraphicsPage& page() { return machine->page; }
};

void BM_DrawReference(benchmark::State& state) {
  Bench b;
  b.s().Reference.FrameStyle = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    DrawReference(b.page(), b.s().Reference);
    benchmark::DoNotOptimize(b.machine->page.packed.data());
  }
}
BENCHMARK(BM_DrawReference)->Arg(kCalibrated)->Arg(kGridded)->Arg(kHidden);

// Unit 1 and the origin at column 2e9: every column of the GraphArea is a grid line.
void BM_DrawReferenceFarOrigin(benchmark::State& state) {
  Bench b;
  ReferenceFrame& f = b.s().Reference;
  f.XMin = -1999999700;
  f.XMax = -1999999400;
  ComputeScale(f);
  f.FrameStyle = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    DrawReference(b.page(), b.s().Reference);
    benchmark::DoNotOptimize(b.machine->page.packed.data());
  }
}
BENCHMARK(BM_DrawReferenceFarOrigin)->Arg(kCalibrated)->Arg(kGridded);

void BM_PlotCurve(benchmark::State& state) {
  Bench b;
  SampleTable table;
  for (int i = 1; i <= kSampleColumns; ++i) table[i] = std::sin((i - 150) / 15.0);
  for (auto _ : state) {
    PlotCurve(b.page(), b.s().Reference, table, 11, 1);
    benchmark::DoNotOptimize(b.machine->page.packed.data());
  }
}
BENCHMARK(BM_PlotCurve);

// The page as the main loop leaves it after a graph: entered, reference drawn; then the
// results page, which returns to text mode.
void BM_ShowResultsPage(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    state.PauseTiming();
    EnterGraphicsMode(b.s().Console, b.s().Graphics);
    DrawReference(b.page(), b.s().Reference);
    state.ResumeTiming();
    ShowResultsPage(b.s());
  }
}
BENCHMARK(BM_ShowResultsPage);

}  // namespace

BENCHMARK_MAIN();
