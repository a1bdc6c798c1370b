// The results page that ends every graph and calculation: the GraphArea is kept in the
// SavedGraphImage first (by the shell, CaptureGraphArea), then the page gets its title,
// the frame around the calculation text, the boxes with the intervals, the function
// texts and the prompt.
#include "graphics/results_page.h"

#include <cstdint>

#include "graphics/reference_frame.h"
#include "platform/graphics_screen.h"
#include "state/reference_frame.h"
#include "state/saved_graph_image.h"

namespace curvatel {
namespace {

void DrawTextIn(pc::GraphicsPage& page, uint8_t colour, int16_t x, int16_t y, const Text& text) {
  SetDrawColour(page, colour);
  OutTextXY(page, x, y, text.View());
}

void DrawBox(pc::GraphicsPage& page, uint8_t colour, int16_t x1, int16_t y1, int16_t x2,
             int16_t y2) {
  SetDrawColour(page, colour);
  Rectangle(page, x1, y1, x2, y2);
}

}  // namespace

void CaptureGraphArea(const pc::GraphicsPage& page, SavedGraphImage& image) {
  const uint32_t size = ImageSize(kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom);
  // The buffer is made for the GraphArea; a copy it could not hold is never taken.
  if (size == 0 || size > image.Pixels.size()) return;
  curvatel::GetImage(page, kGraphAreaLeft, kGraphAreaTop, kGraphAreaRight, kGraphAreaBottom,
                     image.Pixels.data());
  image.Size = static_cast<uint16_t>(size);
}

void DrawResultsPage(pc::GraphicsPage& page, const ReferenceFrame& frame, const Text& functionOne,
                     const Text& functionTwo) {
  DrawTextIn(page, 15, 70, 1, "Tabella dei calcoli");
  DrawBox(page, 9, 0, 10, 290, 460);
  DrawBox(page, 15, 300, 220, 600, 265);
  DrawTextIn(page, 15, 310, 234,
             Text("Intervallo asse x: ") + IntervalText(frame.XMin, frame.XMax));
  DrawTextIn(page, 15, 310, 246,
             Text("Intervallo asse y: ") + IntervalText(frame.YMin, frame.YMax));
  DrawBox(page, 10, 300, 275, 600, 325);
  DrawTextIn(page, 10, 310, 290, Text("Funzione uno y=") + functionOne);
  DrawTextIn(page, 10, 310, 302, Text("Funzione due y=") + functionTwo);
  DrawBox(page, 12, 300, 398, 600, 460);
  DrawTextIn(page, 12, 310, 430, "Batti un tasto per continuare ");
}

}  // namespace curvatel
