// Placeholder bodies, replaced by the real implementation.
#include "graphics/graphics_screen.h"
#include "shell/program_state.h"

namespace curvatel {
// Accepts the graphics calls without reading or changing the ProgramState, so they have no effect
// in any order.
void InitGraph(ProgramState&) {}
void EnterGraphicsMode(ProgramState&) {}
void ReturnToTextMode(ProgramState&) {}
void CloseGraph(ProgramState&) {}
void SetDrawColour(ProgramState&, uint8_t) {}
// The answer is 15 whatever colour SetDrawColour was given before.
uint8_t GetDrawColour(const ProgramState&) { return 15; }
void Line(ProgramState&, int16_t, int16_t, int16_t, int16_t) {}
void Rectangle(ProgramState&, int16_t, int16_t, int16_t, int16_t) {}
void PutPixel(ProgramState&, int16_t, int16_t, uint8_t) {}
void OutTextXY(ProgramState&, int16_t, int16_t, std::string_view) {}
// Zero for every rectangle, which agrees with GetImage: it writes no bytes to its buffer.
uint32_t ImageSize(int16_t, int16_t, int16_t, int16_t) { return 0; }
void GetImage(ProgramState&, int16_t, int16_t, int16_t, int16_t, uint8_t*) {}
void PutImage(ProgramState&, int16_t, int16_t, const uint8_t*) {}
}  // namespace curvatel
