// The companion executable `curvatel-screen`: the program in the terminal or in a
// window of its own. `curvatel` reads the command line and hands these two runs over
// (screen_launch.h) with the one option that chose the front-end; started by hand,
// without an option, it runs in the terminal.
#include <cstdio>
#include <string_view>

#include "frontends/terminal/terminal_main.h"
#include "frontends/window/window_main.h"

int main(int argc, char** argv) {
  const std::string_view option = argc > 1 ? argv[1] : "--terminal";
  if (argc > 2 || (option != "--terminal" && option != "--window")) {
    std::fprintf(stderr,
                 "curvatel-screen: takes --terminal or --window only (see curvatel --help)\n");
    return 2;
  }
  return option == "--window" ? curvatel::RunWindowProgram() : curvatel::RunTerminalProgram();
}
