// Xlib's error handlers for the window: the connection's end, and the window gone.
#include "frontends/window/x_connection.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace curvatel::window {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

Window watchedWindow = 0;
ErrorHandler previousErrorHandler = nullptr;
bool closeSent = false;

// The program's window is gone: the front-end sees a close request, as from the
// window's close button, at its next look at the events. Whatever SDL had sent for the
// window before it knew (an image put on it, a property read) fails with BadWindow or
// BadDrawable naming the window; once it is gone, every later error is part of its
// closing too, and none of them ends the process.
int OnXError(Display* display, XErrorEvent* error) {
  const bool aboutTheWindow =
      (error->error_code == BadWindow || error->error_code == BadDrawable) &&
      error->resourceid == watchedWindow;
  if (aboutTheWindow || closeSent) {
    if (!closeSent) {
      closeSent = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return 0;
  }
  return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

// Xlib ends the process when this returns, and nothing can be asked of the connection
// any more: the run ends here, as a closed window ends it (status 0, nothing to say).
[[noreturn]] int OnXConnectionLost(Display*) {
  std::fflush(nullptr);
  ::_exit(0);
}

}  // namespace

void WatchXConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // Loaded already by SDL for its X11 driver; RTLD_NOLOAD finds it without loading.
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto setErrorHandler =
      reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(::dlsym(xlib, "XSetErrorHandler"));
  auto setIoErrorHandler =
      reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(::dlsym(xlib, "XSetIOErrorHandler"));
  if (setErrorHandler == nullptr || setIoErrorHandler == nullptr) return;
  watchedWindow = info.info.x11.window;
  previousErrorHandler = setErrorHandler(OnXError);
  setIoErrorHandler(OnXConnectionLost);
}

}  // namespace curvatel::window
