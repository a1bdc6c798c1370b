// What the graphics layer remembers between calls: whether InitGraph succeeded and the
// mode it chose.
#pragma once

#include <cstdint>

namespace curvatel {

struct GraphicsState {
  bool Initialised = false;
  int16_t Mode = 0;
};

}  // namespace curvatel
