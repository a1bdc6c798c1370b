// Placeholder until the window front-end exists.
#include "frontends/window/window_main.h"

#include <cstdio>

namespace curvatel {

int RunWindowProgram() {
  std::fprintf(stderr, "curvatel: the window front-end is not built yet; use --headless\n");
  return 2;
}

}  // namespace curvatel
