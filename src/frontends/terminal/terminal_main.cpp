// Placeholder until the terminal front-end exists.
#include "frontends/terminal/terminal_main.h"

#include <cstdio>

namespace curvatel {

int RunTerminalProgram() {
  std::fprintf(stderr, "curvatel: the terminal front-end is not built yet; use --headless\n");
  return 2;
}

}  // namespace curvatel
