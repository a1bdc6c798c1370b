// Pages reduced for small outputs keep their texts legible: the full list of results
// (entry 14, a page full of text) shown in a terminal of 80 x 25 cells of 6 x 13 pixels
// (480 x 325, a sixel xterm's default font) or of 5 x 12 (400 x 300), as sixel, kitty
// and iTerm2 images, and in windows of 480 x 325 and 400 x 300, each compared, text box
// by text box, with the whole-scale page reduced by area averaging (computed here in
// doubles). A reduction that keeps one of the page's colours for each pixel (the rarest
// of those it covers) is 50 off on average over the texts and 254 at worst; in 16
// colours, the page's own and 8 shades, the averaged page is 11 to 14 off on average.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/picture/picture_scaling.h"
#include "frontends/picture/screen_picture.h"
#include "frontends/terminal/page_image.h"
#include "frontends/terminal/terminal_database.h"
#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/graphics_page.h"
#include "pc/machine.h"
#include "pc/palette.h"
#include "support/area_reference.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"
#include "terminal/image_decoders.h"

namespace curvatel {
namespace {

using terminal::ImageArea;
using terminal::ImageProtocol;

// The full list's page, with the texts drawn on it.
const test::Snapshot& FullListPage() {
  static const test::Snapshot page = [] {
    const test::HeadlessRun run = test::RunHeadless("\n14\n");
    for (const test::Snapshot& s : run.snapshots) {
      if (s.IsGraphics() && !s.texts.empty()) return s;
    }
    ADD_FAILURE() << "no results page";
    return test::Snapshot{};
  }();
  return page;
}

uint32_t PageRgb(int x, int y) {
  const pc::Rgb& c = pc::kPalette[FullListPage().Pixel(x, y) & 0x0F];
  return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// How far an image of the page is from the averaged page over the page's texts: the
// mean and the worst channel error over the image pixels that each text's box (its 8 x 8
// cells) covers.
struct TextBoxError {
  double mean = 0;
  double worst = 0;
};

TextBoxError CompareTextBoxes(int width, int height,
                              const std::function<uint32_t(int, int)>& shown) {
  const auto reference =
      test::ReferenceAreaAverage(PageRgb, pc::kPageWidth, pc::kPageHeight, width, height);
  std::vector<bool> inBox(static_cast<size_t>(width) * height, false);
  for (const test::ShownText& t : FullListPage().texts) {
    std::string_view utf8 = t.text;
    int length = 0;
    while (!utf8.empty()) {
      pc::DecodeUtf8(utf8);
      ++length;
    }
    const int x0 = t.x * width / pc::kPageWidth;
    const int x1 =
        std::min(width, ((t.x + 8 * length) * width + pc::kPageWidth - 1) / pc::kPageWidth);
    const int y0 = t.y * height / pc::kPageHeight;
    const int y1 = std::min(height, ((t.y + 8) * height + pc::kPageHeight - 1) / pc::kPageHeight);
    for (int y = std::max(y0, 0); y < y1; ++y) {
      for (int x = std::max(x0, 0); x < x1; ++x) inBox[static_cast<size_t>(y) * width + x] = true;
    }
  }
  TextBoxError e;
  int pixels = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      if (!inBox[i]) continue;
      const double error = test::ChannelError(shown(x, y), reference[i]);
      e.mean += error;
      e.worst = std::max(e.worst, error);
      ++pixels;
    }
  }
  EXPECT_GT(pixels, width * height / 20) << "the texts cover too little to judge";
  if (pixels > 0) e.mean /= pixels;
  return e;
}

TEST(SmallPages, TerminalImagesOfAReducedPageMatchTheAveragedPageOverItsTexts) {
  ASSERT_TRUE(FullListPage().IsGraphics());
  pc::GraphicsPage page;
  for (int y = 0; y < pc::kPageHeight; ++y) {
    for (int x = 0; x < pc::kPageWidth; ++x) test::SetPixel(page, x, y, FullListPage().Pixel(x, y));
  }
  struct Case {
    ImageProtocol protocol;
    ImageArea area;
    bool xterm;  // a sixel image in xterm has 16 colours
    // The most a pixel may be off, on average and at worst: 256 colours, or 16.
    double mean;
    double worst;
  };
  const Case cases[] = {
      {ImageProtocol::Sixel, {80, 25, 6, 13}, true, 15, 80},
      {ImageProtocol::Sixel, {80, 25, 6, 13}, false, 1, 12},
      {ImageProtocol::Kitty, {80, 25, 6, 13}, false, 1, 12},
      {ImageProtocol::Iterm2, {80, 25, 6, 13}, false, 1, 12},
      {ImageProtocol::Sixel, {80, 25, 5, 12}, true, 15, 80},
      {ImageProtocol::Sixel, {80, 25, 5, 12}, false, 1, 12},
      {ImageProtocol::Kitty, {80, 25, 5, 12}, false, 1, 12},
      {ImageProtocol::Iterm2, {80, 25, 5, 12}, false, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(terminal::ImageProtocolName(c.protocol)) + " in 80 x 25 cells of " +
                 std::to_string(c.area.cellWidth) + " x " + std::to_string(c.area.cellHeight) +
                 (c.xterm ? " in xterm" : ""));
    std::vector<const char*> env = {"TERM=xterm-256color", nullptr};
    if (c.xterm) env.insert(env.begin(), "XTERM_VERSION=XTerm(379)");
    terminal::PageImageEncoder encoder(env.data());
    encoder.SetProtocol(c.protocol);
    const std::string out = encoder.Encode(page, c.area);
    const test::DecodedImage image = c.protocol == ImageProtocol::Sixel   ? test::DecodeSixel(out)
                                     : c.protocol == ImageProtocol::Kitty ? test::DecodeKitty(out)
                                                                          : test::DecodeIterm2(out);
    ASSERT_EQ(image.error, "");
    const terminal::ImageLayout layout = terminal::LayoutPage(c.protocol, c.area);
    ASSERT_EQ(image.width, layout.width);
    ASSERT_EQ(image.height, layout.height);
    ASSERT_EQ(layout.scale, 0) << "not reduced";
    const TextBoxError e = CompareTextBoxes(image.width, image.height, [&](int x, int y) {
      const auto& p = image.At(x, y);
      return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    });
    EXPECT_LE(e.mean, c.mean) << "worst " << e.worst;

    EXPECT_LE(e.worst, c.worst) << "mean " << e.mean;
  }
}

TEST(SmallPages, ASmallWindowShowsTheAveragedPage) {
  ASSERT_TRUE(FullListPage().IsGraphics());
  auto machine = std::make_unique<pc::Machine>();
  machine->mode = pc::ScreenMode::Graphics;
  for (int y = 0; y < pc::kPageHeight; ++y) {
    for (int x = 0; x < pc::kPageWidth; ++x) {
      test::SetPixel(machine->page, x, y, FullListPage().Pixel(x, y));
    }
  }
  picture::Picture shown;
  picture::RenderScreen(*machine, pc::kFont8x16, false, shown);
  for (const auto& [w, h] : {std::pair{480, 325}, std::pair{400, 300}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const picture::Rect target = picture::FitPicture(w, h);
    std::vector<uint32_t> window(static_cast<size_t>(w) * h);
    picture::ScalePicture(shown, target, {0, 0, w, h}, window.data(), w);
    const TextBoxError e = CompareTextBoxes(target.w, target.h, [&](int x, int y) {
      return window[static_cast<size_t>(y + target.y) * w + x + target.x] & 0xFFFFFF;
    });
    EXPECT_LE(e.worst, 0.5 + 1e-6) << "mean " << e.mean;
  }
}

}  // namespace
}  // namespace curvatel
