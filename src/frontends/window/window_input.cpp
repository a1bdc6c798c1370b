// Turns SDL events into the keys of the simulated PC and into the window's own requests.
// Only text input yields characters, so the keyboard layout and input method decide what
// a key types; key events give only the editing keys, which text input never carries.
#include "frontends/window/window_input.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "pc/cp437.h"
#include "pc/typed_characters.h"

namespace curvatel::window {
namespace {

// Look-alike characters (U+2212, "²", a no-break space) type the language's own
// spelling (pc/typed_characters.h); one with none is refused aloud.
void AddTypedText(std::string_view utf8, WindowInput& input) {
  char32_t before = 0;
  while (!utf8.empty()) {
    const char32_t c = pc::DecodeUtf8(utf8);
    if (const std::optional<std::string> typed = pc::TypedAs(c, before)) {
      for (const char byte : *typed) {
        input.keys.push_back({pc::KeyKind::Character, static_cast<uint8_t>(byte)});
      }
    } else if (!pc::IsControlCharacter(c)) {
      input.bellWanted = true;
    }
    before = c;
  }
}

void AddKeyDown(const SDL_KeyboardEvent& key, WindowInput& input) {
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (key.keysym.mod & KMOD_ALT) {
        if (!key.repeat) input.toggleFullScreen = !input.toggleFullScreen;
      } else {
        input.keys.push_back({pc::KeyKind::Enter, 0});
      }
      break;
    case SDLK_BACKSPACE:
      input.keys.push_back({pc::KeyKind::Backspace, 0});
      break;
    case SDLK_ESCAPE:
      input.keys.push_back({pc::KeyKind::Escape, 0});
      break;
    default:
      break;
  }
}

void AddWindowEvent(const SDL_WindowEvent& window, WindowInput& input) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      input.closeRequested = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      input.redrawNeeded = true;
      break;
    default:
      break;
  }
}

}  // namespace

void TranslateEvent(const SDL_Event& event, WindowInput& input) {
  switch (event.type) {
    case SDL_TEXTINPUT: {
      const char* text = event.text.text;
      AddTypedText(std::string_view(text, std::find(text, text + sizeof event.text.text, '\0')),
                   input);
      break;
    }
    case SDL_KEYDOWN:
      AddKeyDown(event.key, input);
      break;
    case SDL_WINDOWEVENT:
      AddWindowEvent(event.window, input);
      break;
    case SDL_QUIT:
      input.closeRequested = true;
      break;
    default:
      break;
  }
}

}  // namespace curvatel::window
