// Speed of a window redraw without the display: drawing the screen picture from the
// text screen or the graphics page, and scaling it to the window at twice the page
// size, to a 4K full screen and to a window smaller than the page (reduced keeping thin
// lines). A redraw should cost well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "frontends/picture/picture_scaling.h"
#include "frontends/picture/screen_picture.h"
#include "pc/fonts.h"
#include "pc/machine.h"

namespace {

using namespace curvatel::picture;

std::unique_ptr<pc::Machine> BusyMachine(pc::ScreenMode mode) {
  auto machine = std::make_unique<pc::Machine>();
  machine->mode = mode;
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      machine->text.cells[row][column] = {static_cast<uint8_t>('A' + (row + column) % 26),
                                          static_cast<uint8_t>(column % 16),
                                          static_cast<uint8_t>(row % 8)};
    }
  }
  for (int i = 0; i < pc::kPageWidth * pc::kPageHeight; ++i) {
    pc::PutPixel(machine->page, static_cast<int16_t>(i % pc::kPageWidth),
                 static_cast<int16_t>(i / pc::kPageWidth), static_cast<uint8_t>(i % 16));
  }
  return machine;
}

void RenderScreenBench(benchmark::State& state) {
  const auto machine = BusyMachine(static_cast<pc::ScreenMode>(state.range(0)));
  Picture picture;
  for (auto _ : state) {
    RenderScreen(*machine, pc::kFont8x16, true, picture);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(RenderScreenBench)
    ->ArgName("graphics")
    ->Arg(static_cast<int>(pc::ScreenMode::Text))
    ->Arg(static_cast<int>(pc::ScreenMode::Graphics));

// A full redraw: the picture scaled into the whole window.
void ScalePictureBench(benchmark::State& state) {
  const auto machine = BusyMachine(static_cast<pc::ScreenMode>(state.range(0)));
  Picture picture;
  RenderScreen(*machine, pc::kFont8x16, false, picture);
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  std::vector<uint32_t> window(static_cast<size_t>(width) * height);
  const Rect target = FitPicture(width, height);
  for (auto _ : state) {
    ScalePicture(picture, target, {0, 0, width, height}, window.data(), width);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(ScalePictureBench)
    ->ArgNames({"graphics", "width", "height"})
    ->Args({static_cast<int>(pc::ScreenMode::Text), 1280, 960})
    ->Args({static_cast<int>(pc::ScreenMode::Graphics), 1280, 960})
    ->Args({static_cast<int>(pc::ScreenMode::Text), 3840, 2160})
    ->Args({static_cast<int>(pc::ScreenMode::Graphics), 3840, 2160})
    // A window smaller than the page: the picture averaged over each pixel's area.
    ->Args({static_cast<int>(pc::ScreenMode::Text), 512, 384})
    ->Args({static_cast<int>(pc::ScreenMode::Graphics), 512, 384});

}  // namespace

BENCHMARK_MAIN();
