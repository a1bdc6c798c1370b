// Speed of turning one graphics page into what a front-end sends out: the terminal's
// image encoder in each of its modes (sixel and kitty images, character art at 80 x 25
// and at 200 x 60 cells), and the headless snapshot's PNG. The page is the graph of
// sin(x) on the default gridded reference with its results page, as the program draws
// it.
//
// The images go to a terminal of 100 x 40 cells of 8 x 16 pixels, where the page is
// shown at its own size, of 200 x 60 cells of 10 x 20 pixels, where it is shown twice
// as large, and of 80 x 25 cells of 8 x 16 pixels, where it is reduced to 512 x 384. The
// encoder keeps its buffer from one page to the next, as it does in the terminal
// front-end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "frontends/headless/headless_frontend.h"
#include "frontends/terminal/page_image.h"
#include "pc/graphics_page.h"
#include "pc/machine.h"
#include "pc/page_png.h"

namespace {

using curvatel::terminal::ImageArea;
using curvatel::terminal::ImageProtocol;
using curvatel::terminal::PageImageEncoder;

// The results page of entry 1, taken from a headless run.
const pc::GraphicsPage& SinePage() {
  static const std::unique_ptr<pc::GraphicsPage> page = [] {
    auto shown = std::make_unique<pc::GraphicsPage>();
    bool taken = false;
    curvatel::RunHeadlessSession("\n1\n 16\n", [&](int, const pc::Machine& machine, int) {
      if (machine.mode == pc::ScreenMode::Graphics && !taken) {
        *shown = machine.page;
        taken = true;
      }
    });
    if (!taken) std::abort();
    return shown;
  }();
  return *page;
}

// A terminal that takes direct colours; the protocol is then chosen by hand.
const char* const kEnvironment[] = {"TERM=xterm-256color", "COLORTERM=truecolor", nullptr};

constexpr ImageArea kPageSizeArea{100, 40, 8, 16};  // the page at scale 1
constexpr ImageArea kLargeArea{200, 60, 10, 20};    // the page at scale 2
constexpr ImageArea kSmallArea{80, 25, 8, 16};      // the page reduced to 512 x 384
constexpr ImageArea kClassicCells{80, 25, 0, 0};    // character art, 80 x 25
constexpr ImageArea kLargeCells{200, 60, 0, 0};     // character art, 200 x 60

void BM_TerminalImage(benchmark::State& state, ImageProtocol protocol, ImageArea area) {
  const pc::GraphicsPage& page = SinePage();
  PageImageEncoder encoder(kEnvironment);
  encoder.SetProtocol(protocol);
  size_t bytes = encoder.Encode(page, area).size();  // the canvas is made here
  if (bytes == 0) {
    state.SkipWithError("the encoder gave no image for this area");
    return;
  }
  for (auto _ : state) {
    const std::string out = encoder.Encode(page, area);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PagePng(benchmark::State& state) {
  const pc::GraphicsPage& page = SinePage();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = pc::EncodePagePng(page);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK_CAPTURE(BM_TerminalImage, sixel_page_size, ImageProtocol::Sixel, kPageSizeArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, sixel_twice, ImageProtocol::Sixel, kLargeArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, sixel_80x25_reduced, ImageProtocol::Sixel, kSmallArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, kitty_page_size, ImageProtocol::Kitty, kPageSizeArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, kitty_twice, ImageProtocol::Kitty, kLargeArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, kitty_80x25_reduced, ImageProtocol::Kitty, kSmallArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, iterm2_page_size, ImageProtocol::Iterm2, kPageSizeArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, iterm2_80x25_reduced, ImageProtocol::Iterm2, kSmallArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, symbols_80x25, ImageProtocol::Symbols, kClassicCells)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalImage, symbols_200x60, ImageProtocol::Symbols, kLargeCells)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagePng)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
