// What the graphics layer remembers between calls: whether InitGraph succeeded.
#pragma once

namespace curvatel {

struct GraphicsState {
  bool Initialised = false;
};

}  // namespace curvatel
