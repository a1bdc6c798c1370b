// The results page that ends every graph and calculation: the GraphArea is kept in the
// SavedGraphImage first, then the page gets its title, the frame around the calculation
// text, the boxes with the intervals, the function texts and the prompt; a key press
// returns to text mode.
#include "graphics/results_page.h"

#include <cstdint>

#include "expr/text.h"
#include "graphics/reference_frame.h"
#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "state/program_state.h"
#include "state/saved_graph_image.h"

namespace curvatel {
namespace {

void DrawTextIn(ProgramState& s, uint8_t colour, int16_t x, int16_t y, const Text& text) {
  SetDrawColour(s, colour);
  OutTextXY(s, x, y, text.View());
}

void DrawBox(ProgramState& s, uint8_t colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  SetDrawColour(s, colour);
  Rectangle(s, x1, y1, x2, y2);
}

}  // namespace

void CaptureGraphArea(ProgramState& s) {
  const uint32_t size = ImageSize(kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom);
  SavedGraphImage& image = s.SavedImage;
  // The buffer is made for the GraphArea; a copy it could not hold is never taken.
  if (size == 0 || size > image.Pixels.size()) return;
  GetImage(s, kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom,
           image.Pixels.data());
  image.Size = static_cast<uint16_t>(size);
}

void ShowResultsPage(ProgramState& s) {
  CaptureGraphArea(s);
  const ReferenceFrame& frame = s.Reference;
  DrawTextIn(s, 15, 70, 1, "Tabella dei calcoli");
  DrawBox(s, 9, 0, 10, 290, 460);
  DrawBox(s, 15, 300, 220, 600, 265);
  DrawTextIn(s, 15, 310, 234, Text("Intervallo asse x: ") + IntervalText(frame.XMin, frame.XMax));
  DrawTextIn(s, 15, 310, 246, Text("Intervallo asse y: ") + IntervalText(frame.YMin, frame.YMax));
  DrawBox(s, 10, 300, 275, 600, 325);
  DrawTextIn(s, 10, 310, 290, Text("Funzione uno y=") + s.FunctionOneText);
  DrawTextIn(s, 10, 310, 302, Text("Funzione due y=") + s.FunctionTwoText);
  DrawBox(s, 12, 300, 398, 600, 460);
  DrawTextIn(s, 12, 310, 430, "Batti un tasto per continuare ");
  // TakeKey waits for the key press itself; the key is taken and reaches no later read.
  TakeKey(s);
  ReturnToTextMode(s);
}

}  // namespace curvatel
