// The graphics screen as the program sees it: the switch between the text screen and
// the 640 x 480 graphics page of the simulated PC, and the drawing operations on the
// page (lines, rectangles, pixels, text in the 8 x 8 font, copies of a rectangle), in
// the page's drawing colour. Coordinates are signed 16-bit and clipped at the page
// edges.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/graphics_page.h"

namespace pc {
struct Machine;
}

namespace curvatel {

struct ConsoleState;
struct GraphicsState;

// Detection: a 640 x 480, 16-colour mode when the front-end can show a page. Leaves the
// machine in graphics mode (the page cleared); the outcome is kept in `graphics` and
// not reported. (Named as the failure message below names it.)
void InitGraph(pc::Machine& machine, GraphicsState& graphics);
// The page cleared, drawing colour 15. When graphics could not be initialised, writes
// "BGI Error: Graphics not initialized (use InitGraph)" on the text screen and ends the
// run with exit status 1 (pc::Halt).
void EnterGraphicsMode(ConsoleState& console, const GraphicsState& graphics);
// Back to the text screen, which is blank afterwards.
void ReturnToTextMode(pc::Machine& machine);
// The graphics screen given up at the end of the run: text mode, not initialised.
void CloseGraph(pc::Machine& machine, GraphicsState& graphics);

void SetDrawColour(pc::GraphicsPage& page, uint8_t colour);
void Line(pc::GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Rectangle(pc::GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PutPixel(pc::GraphicsPage& page, int16_t x, int16_t y, uint8_t colour);
// Text put out at (x, y), its top left corner: the 8 x 8 font, in the drawing colour.
void OutTextXY(pc::GraphicsPage& page, int16_t x, int16_t y, std::string_view cp437);
// The bytes a copy of the rectangle takes (the "image" of GetImage and PutImage).
uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Copies the rectangle off the page into buffer ("get" the page's image of it).
void GetImage(const pc::GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              uint8_t* buffer);
// Copies such a copy back onto the page with its top left corner at (x, y).
void PutImage(pc::GraphicsPage& page, int16_t x, int16_t y, const uint8_t* buffer);

}  // namespace curvatel
