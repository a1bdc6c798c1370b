// The executable: reads the options, which only choose a front-end, and runs the
// program behind it.
#include <cstdio>
#include <cstring>
#include <string>

#include "frontends/headless/headless_main.h"
#include "frontends/terminal/terminal_main.h"
#include "frontends/window/window_main.h"

int main(int argc, char** argv) {
  curvatel::HeadlessOptions headless;
  bool useHeadless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) useHeadless = true;
  }
  if (useHeadless) return curvatel::RunHeadlessProgram(headless);
  return curvatel::RunTerminalProgram();
}
