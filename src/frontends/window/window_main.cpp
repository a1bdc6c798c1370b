// `curvatel --window`: the program in a window of its own. Without a display SDL can
// open, it says so and ends with status 2 before the program starts.
#include "frontends/window/window_main.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontends/window/quiet_stderr.h"
#include "frontends/window/sdl_library.h"
#include "frontends/window/window_frontend.h"
#include "pc/fonts.h"
#include "pc/machine.h"
#include "shell/run_program.h"

namespace curvatel {
namespace {

int CannotOpen(const char* reason) {
  std::fprintf(stderr,
               "curvatel: cannot open a window: %s (run it on a desktop, or use the terminal "
               "or --headless)\n",
               reason);
  return 2;
}

// SDL falls back on its invisible drivers when it finds no display; a window nobody
// can see is no window, unless the user asked for that driver by name.
bool InvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked == nullptr || std::strcmp(asked, driver) != 0;
}

}  // namespace

int RunWindowProgram() {
  std::string missing;
  if (!window::LoadSdl(missing)) return CannotOpen(missing.c_str());
  // Ctrl+C and kill end the program as for any other, not as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's class on X (WM_CLASS) and its application id on Wayland: the name of
  // the desktop entry (curvatel.desktop, StartupWMClass=curvatel), so that a desktop
  // ties the window to its menu entry and icon, whatever the executable is called. SDL
  // reads these from the environment; a class the user chose stays.
  ::setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  int started = 0;
  {
    window::QuietStderr quiet;
    started = SDL_Init(SDL_INIT_VIDEO);
  }
  if (started != 0) return CannotOpen(SDL_GetError());
  if (InvisibleDriver()) {
    SDL_Quit();
    return CannotOpen("no display found");
  }
  std::string error;
  std::unique_ptr<window::WindowFrontend> frontend =
      window::WindowFrontend::Open(pc::kFont8x16, error);
  if (!frontend) {
    SDL_Quit();
    return CannotOpen(error.c_str());
  }

  auto machine = std::make_unique<pc::Machine>();
  machine->frontend = frontend.get();
  // Once the window is open, SDL is not shut down (see ~WindowFrontend): the process
  // ends right after, and the system closes the window with it.
  const ProgramEnd end = RunProgram(*machine);
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  return end.status;
}

}  // namespace curvatel
