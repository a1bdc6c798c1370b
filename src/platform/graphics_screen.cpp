// The graphics screen over the page of the simulated PC.
//
// InitGraph finds a 640 x 480, 16-colour mode when the front-end can show a page at
// all. Its outcome is not reported: a failed initialisation shows only at the first
// graph page, which writes the message on the text screen and ends the run with status
// 1 and the same message for standard error.
#include "platform/graphics_screen.h"

#include "pc/machine.h"
#include "platform/console.h"
#include "state/console_state.h"
#include "state/graphics_state.h"

namespace curvatel {
namespace {

constexpr char kGraphicsFailure[] = "BGI Error: Graphics not initialized (use InitGraph)";

void ShowGraphicsPage(pc::Machine& machine) {
  pc::ResetPage(machine.page);
  pc::SetScreenMode(machine, pc::ScreenMode::Graphics);
}

}  // namespace

void InitGraph(pc::Machine& machine, GraphicsState& graphics) {
  graphics.Initialised = pc::CanShowGraphics(machine);
  if (graphics.Initialised) ShowGraphicsPage(machine);
}

void EnterGraphicsMode(ConsoleState& console, const GraphicsState& graphics) {
  if (!graphics.Initialised) {
    WriteText(console, kGraphicsFailure);
    WriteLineEnd(console);
    throw pc::Halt{1, kGraphicsFailure};
  }
  ShowGraphicsPage(*console.machine);
}

void ReturnToTextMode(pc::Machine& machine) {
  // The text mode is set anew: a blank screen, the cursor home; the console's colours
  // are the program's and stay as they were.
  pc::ClearTextScreen(machine.text, 0);
  machine.text.cursorColumn = 1;
  machine.text.cursorRow = 1;
  if (machine.mode == pc::ScreenMode::Graphics) pc::SetScreenMode(machine, pc::ScreenMode::Text);
}

void CloseGraph(pc::Machine& machine, GraphicsState& graphics) {
  graphics.Initialised = false;
  if (machine.mode == pc::ScreenMode::Graphics) {
    pc::SetScreenMode(machine, pc::ScreenMode::Text);
  }
}

void SetDrawColour(pc::GraphicsPage& page, uint8_t colour) {
  page.drawColour = static_cast<uint8_t>(colour & 15);
}

void Line(pc::GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  pc::DrawLine(page, x1, y1, x2, y2);
}

void Rectangle(pc::GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  pc::DrawRectangle(page, x1, y1, x2, y2);
}

void PutPixel(pc::GraphicsPage& page, int16_t x, int16_t y, uint8_t colour) {
  pc::PutPixel(page, x, y, static_cast<uint8_t>(colour & 15));
}

void OutTextXY(pc::GraphicsPage& page, int16_t x, int16_t y, std::string_view cp437) {
  pc::DrawText(page, x, y, cp437);
}

uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return pc::ImageSize(x1, y1, x2, y2);
}

void GetImage(const pc::GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              uint8_t* buffer) {
  pc::GetImage(page, x1, y1, x2, y2, buffer);
}

void PutImage(pc::GraphicsPage& page, int16_t x, int16_t y, const uint8_t* buffer) {
  pc::PutImage(page, x, y, buffer);
}

}  // namespace curvatel
