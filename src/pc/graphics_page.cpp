// Placeholder bodies, replaced by the real implementation.
#include "pc/graphics_page.h"

namespace pc {
void ResetPage(GraphicsPage&) {}
void PutPixel(GraphicsPage&, int16_t, int16_t, uint8_t) {}
void DrawLine(GraphicsPage&, int16_t, int16_t, int16_t, int16_t) {}
void DrawRectangle(GraphicsPage&, int16_t, int16_t, int16_t, int16_t) {}
void DrawText(GraphicsPage&, int16_t, int16_t, std::string_view) {}
uint32_t ImageSize(int16_t, int16_t, int16_t, int16_t) { return 0; }
void GetImage(const GraphicsPage&, int16_t, int16_t, int16_t, int16_t, uint8_t*) {}
void PutImage(GraphicsPage&, int16_t, int16_t, const uint8_t*) {}
}  // namespace pc
