// The graphics screen as a BGI-style library over the page of the simulated PC.
//
// InitGraph "detects" a 640 x 480, 16-colour mode when the front-end can show a page at
// all. Its outcome is not reported: a failed initialisation shows only at the first
// graph page, which writes the library's message on the text screen and ends the run
// with status 1 and the same message for standard error.
#include "platform/graphics_screen.h"

#include "pc/machine.h"
#include "platform/console.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

constexpr char kGraphicsFailure[] = "BGI Error: Graphics not initialized (use InitGraph)";

void ShowGraphicsPage(ProgramState& s) {
  pc::ResetPage(s.machine->page);
  pc::SetScreenMode(*s.machine, pc::ScreenMode::Graphics);
}

}  // namespace

void InitGraph(ProgramState& s) {
  s.Graphics.Initialised = pc::CanShowGraphics(*s.machine);
  if (s.Graphics.Initialised) ShowGraphicsPage(s);
}

void EnterGraphicsMode(ProgramState& s) {
  if (!s.Graphics.Initialised) {
    WriteText(s, kGraphicsFailure);
    WriteLineEnd(s);
    throw pc::Halt{1, kGraphicsFailure};
  }
  ShowGraphicsPage(s);
}

void ReturnToTextMode(ProgramState& s) {
  pc::Machine& machine = *s.machine;
  // The text mode is set anew: a blank screen, the cursor home; the console's colours
  // are the program's and stay as they were.
  pc::ClearTextScreen(machine.text, 0);
  machine.text.cursorColumn = 1;
  machine.text.cursorRow = 1;
  if (machine.mode == pc::ScreenMode::Graphics) pc::SetScreenMode(machine, pc::ScreenMode::Text);
}

void CloseGraph(ProgramState& s) {
  pc::Machine& machine = *s.machine;
  s.Graphics.Initialised = false;
  if (machine.mode == pc::ScreenMode::Graphics) {
    pc::SetScreenMode(machine, pc::ScreenMode::Text);
  }
}

void SetDrawColour(ProgramState& s, uint8_t colour) {
  s.machine->page.drawColour = static_cast<uint8_t>(colour & 15);
}

uint8_t GetDrawColour(const ProgramState& s) {
  return s.machine->page.drawColour;
}

void Line(ProgramState& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  pc::DrawLine(s.machine->page, x1, y1, x2, y2);
}

void Rectangle(ProgramState& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  pc::DrawRectangle(s.machine->page, x1, y1, x2, y2);
}

void PutPixel(ProgramState& s, int16_t x, int16_t y, uint8_t colour) {
  pc::PutPixel(s.machine->page, x, y, static_cast<uint8_t>(colour & 15));
}

void OutTextXY(ProgramState& s, int16_t x, int16_t y, std::string_view cp437) {
  pc::DrawText(s.machine->page, x, y, cp437);
}

uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return pc::ImageSize(x1, y1, x2, y2);
}

void GetImage(ProgramState& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) {
  pc::GetImage(s.machine->page, x1, y1, x2, y2, buffer);
}

void PutImage(ProgramState& s, int16_t x, int16_t y, const uint8_t* buffer) {
  pc::PutImage(s.machine->page, x, y, buffer);
}

}  // namespace curvatel
