// What the window makes of SDL's events: typed characters (SDL text input, UTF-8)
// turned into code page 437 keys (one the program has none for asks for the bell),
// Enter (both Enter keys), Backspace and Esc from key events, Alt+Enter for full
// screen, the close request, and the system's requests to redraw.
#pragma once

#include <SDL2/SDL.h>

#include <deque>

#include "pc/frontend.h"

namespace curvatel::window {

struct WindowInput {
  std::deque<pc::Key> keys;  // in the order typed
  bool toggleFullScreen = false;
  bool bellWanted = false;  // a typed character was refused: the user is told
  bool closeRequested = false;
  bool redrawNeeded = false;
};

// Adds what one event means to `input`. A character the program has no spelling for
// (pc::TypedAs) sets bellWanted; control characters and every event the program has no
// use for are dropped.
void TranslateEvent(const SDL_Event& event, WindowInput& input);

}  // namespace curvatel::window
