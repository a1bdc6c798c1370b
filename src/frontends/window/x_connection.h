// The window's X connection and X window as things others can take away: a connection
// lost (the X server gone, or the client killed with xkill or `xdotool windowkill`) or
// the window destroyed from outside ends the run as closing the window does, with
// status 0, instead of with Xlib's error and status 1.
//
// Xlib is SDL's, loaded by SDL itself; its handlers are found in the loaded library,
// so that the executable links no X library. Does nothing on other video drivers.
#pragma once

#include <SDL2/SDL.h>

namespace curvatel::window {

// Installs the handlers for this window, once SDL has opened it.
void WatchXConnection(SDL_Window* window);

}  // namespace curvatel::window
