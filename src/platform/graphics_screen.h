// The graphics screen as the program sees it: a BGI-style library over the page of the
// simulated PC. Coordinates are signed 16-bit and clipped at the page edges.
#pragma once

#include <cstdint>
#include <string_view>

namespace curvatel {

struct ProgramState;

// Automatic detection: a 640 x 480, 16-colour mode when the front-end can show a page.
// Leaves the machine in graphics mode (the page cleared); the outcome is kept in
// s.Graphics and not reported.
void InitGraph(ProgramState& s);
// The page cleared, drawing colour 15. When graphics could not be initialised, writes
// "BGI Error: Graphics not initialized (use InitGraph)" on the text screen and ends the
// run with exit status 1 (pc::Halt).
void EnterGraphicsMode(ProgramState& s);
// Back to the text screen, which is blank afterwards.
void ReturnToTextMode(ProgramState& s);
void CloseGraph(ProgramState& s);

void SetDrawColour(ProgramState& s, uint8_t colour);
uint8_t GetDrawColour(const ProgramState& s);
void Line(ProgramState& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Rectangle(ProgramState& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PutPixel(ProgramState& s, int16_t x, int16_t y, uint8_t colour);
// The default 8 x 8 font, in the drawing colour.
void OutTextXY(ProgramState& s, int16_t x, int16_t y, std::string_view cp437);
uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GetImage(ProgramState& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer);
void PutImage(ProgramState& s, int16_t x, int16_t y, const uint8_t* buffer);

}  // namespace curvatel
