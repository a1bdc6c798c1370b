// Placeholder bodies, replaced by the real implementation.
#include "pc/text_screen.h"

namespace pc {
void ClearTextScreen(TextScreen&, uint8_t) {}
void ScrollTextScreenUp(TextScreen&, uint8_t) {}
}  // namespace pc
