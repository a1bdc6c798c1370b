// A simulated PC and a ProgramState for in-process tests of the graphics side: a
// scripted front-end types the keys of a string ('\n' is Enter) and ends the run with
// pc::Halt{3} when they run out; it counts bells and keeps a copy of the graphics page
// each time the program waits for a single key press (the results page).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/frontend.h"
#include "pc/machine.h"
#include "platform/graphics_screen.h"
#include "state/program_state.h"

namespace curvatel::graphics_test {

class RecordingFrontend : public pc::Frontend {
 public:
  std::string keys;
  size_t next = 0;
  int bells = 0;
  std::vector<pc::GraphicsPage> pagesAtKeyPress;

  void ScreenModeChanged(const pc::Machine&) override {}
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override {
    if (reason == pc::WaitReason::KeyPress) pagesAtKeyPress.push_back(machine.page);
    if (next >= keys.size()) throw pc::Halt{3};
    const char c = keys[next++];
    if (c == '\n') return {pc::KeyKind::Enter, 0};
    return {pc::KeyKind::Character, static_cast<uint8_t>(c)};
  }
  void Bell() override { ++bells; }
  bool CanShowGraphics() const override { return true; }
};

// The machine and the state on the heap (they are large), wired together.
struct TestMachine {
  std::unique_ptr<pc::Machine> machine = std::make_unique<pc::Machine>();
  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
  RecordingFrontend frontend;

  explicit TestMachine(std::string keys = "") {
    frontend.keys = std::move(keys);
    machine->frontend = &frontend;
    state->machine = machine.get();
  }
  ProgramState& s() { return *state; }
  pc::GraphicsPage& page() { return machine->page; }

  // Graphics initialised and entered: a cleared page, drawing colour 15.
  void EnterGraphics() {
    InitGraph(*state);
    EnterGraphicsMode(*state);
  }

  // Text row (1-based) of the text screen, trailing blanks removed.
  std::string Row(int row) const {
    std::string text;
    for (const pc::TextCell& cell : machine->text.cells[row - 1])
      text.push_back(static_cast<char>(cell.ch));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// A whole page of colour numbers, row-major like pc::GraphicsPage::pixels, built by
// painting in drawing order; for expected pictures made of straight lines.
struct ExpectedPage {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(pc::kPageWidth * pc::kPageHeight, 0);

  void Set(int x, int y, uint8_t colour) {
    if (x >= 0 && x < pc::kPageWidth && y >= 0 && y < pc::kPageHeight)
      pixels[static_cast<size_t>(y) * pc::kPageWidth + x] = colour;
  }
  // Horizontal, vertical or 45-degree diagonal, both ends included.
  void Line(int x1, int y1, int x2, int y2, uint8_t colour) {
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    for (int x = x1, y = y1;; x += dx, y += dy) {
      Set(x, y, colour);
      if (x == x2 && y == y2) break;
    }
  }
  void Rectangle(int x1, int y1, int x2, int y2, uint8_t colour) {
    Line(x1, y1, x2, y1, colour);
    Line(x2, y1, x2, y2, colour);
    Line(x2, y2, x1, y2, colour);
    Line(x1, y2, x1, y1, colour);
  }
};

// The pixels that differ between the page and the expected picture, as "(x,y) got g
// want w" lines (at most a few), empty when they agree.
inline std::string PageDifferences(const pc::GraphicsPage& page, const ExpectedPage& expected) {
  std::string report;
  int differences = 0;
  for (int y = 0; y < pc::kPageHeight; ++y) {
    for (int x = 0; x < pc::kPageWidth; ++x) {
      const uint8_t got = page.Pixel(x, y);
      const uint8_t want = expected.pixels[static_cast<size_t>(y) * pc::kPageWidth + x];
      if (got == want) continue;
      if (++differences <= 8) {
        report += "(" + std::to_string(x) + "," + std::to_string(y) + ") got " +
                  std::to_string(got) + " want " + std::to_string(want) + "\n";
      }
    }
  }
  if (differences > 8) report += std::to_string(differences) + " pixels differ in all\n";
  return report;
}

}  // namespace curvatel::graphics_test
