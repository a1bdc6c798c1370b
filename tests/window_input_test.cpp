// The window front-end's in-process parts: the meaning of SDL events, and the beep.
#include "frontends/window/window_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "frontends/window/bell_sound.h"

namespace curvatel::window {
namespace {

// Builds SDL events by hand, without a window or an event queue, and feeds them to TranslateEvent,
// which gathers keys and request flags in a WindowInput. Results add up over calls, so a test
// either sends a whole sequence to one WindowInput or takes a fresh one for each case. Typed
// characters come from text events, while editing keys and Alt+Enter come from key events. The
// last test examines the samples of the generated beep without playing them.
SDL_Event TextEvent(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// The defaults describe a first press with no modifier; a non-zero repeat marks the events SDL
// sends while a key is held.
SDL_Event KeyEvent(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// (kind, code) of each key, comparable as a whole.
std::vector<std::pair<pc::KeyKind, int>> Keys(const WindowInput& input) {
  // Order and duplicates are kept, so a comparison also catches keys that arrive swapped or twice.
  std::vector<std::pair<pc::KeyKind, int>> keys;
  for (const pc::Key& key : input.keys) keys.emplace_back(key.kind, key.code);
  return keys;
}

TEST(WindowInputEvents, TypedTextAndEditingKeysBecomePcKeys) {
  WindowInput input;
  TranslateEvent(TextEvent("x=2"), input);
  TranslateEvent(KeyEvent(SDLK_BACKSPACE), input);
  TranslateEvent(KeyEvent(SDLK_BACKSPACE, KMOD_NONE, 1), input);  // held down: repeats
  TranslateEvent(KeyEvent(SDLK_ESCAPE), input);
  TranslateEvent(KeyEvent(SDLK_RETURN), input);
  // Num Lock counts as a modifier in SDL, and it must not stop the keypad's Enter from working.
  TranslateEvent(KeyEvent(SDLK_KP_ENTER, KMOD_NUM), input);
  // Keys that type nothing here: letters arrive as text input, arrows do nothing.
  TranslateEvent(KeyEvent(SDLK_a), input);
  TranslateEvent(KeyEvent(SDLK_LEFT), input);
  TranslateEvent(KeyEvent(SDLK_F1), input);
  using K = pc::KeyKind;
  const std::vector<std::pair<pc::KeyKind, int>> expected = {
      {K::Character, 'x'}, {K::Character, '='}, {K::Character, '2'}, {K::Backspace, 0},
      {K::Backspace, 0},   {K::Escape, 0},      {K::Enter, 0},       {K::Enter, 0}};
  EXPECT_EQ(Keys(input), expected);
  EXPECT_FALSE(input.closeRequested);
  EXPECT_FALSE(input.toggleFullScreen);
}

// What each text types, and whether it asks for the bell: a character the program has
// no spelling for is refused aloud, never dropped without a word.
TEST(WindowInputEvents, TypedTextIsTakenInCodePage437AndTheRestRefused) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
    bool bell;
  };
  const Case cases[] = {
      {"può", {'p', 'u', 149}, false},
      {"é°½", {130, 248, 171}, false},
      {"♪◙", {13, 10}, false},  // the symbols of codes 13 and 10, not Enter
      {"€x", {'x'}, true},      // no code page 437 code: refused
      {"x∫😀", {'x'}, true},
      // Look-alikes type the language's spelling: minus sign, superscripts, middle dot.
      {"x²−3·x¹⁰", {'x', '^', '2', '-', '3', '*', 'x', '^', '1', '0'}, false},
      {"a\x01\x7f\u0085b", {'a', 'b'}, false},  // control characters: never, and quietly
      {"a\u00ad\u200b", {'a'}, false},          // invisible characters type nothing
      {"\xff\xfe"
       "7",
       {'7'},
       true},  // malformed UTF-8: no character the program has
  };
  for (const Case& c : cases) {
    WindowInput input;
    TranslateEvent(TextEvent(c.utf8), input);
    std::vector<int> codes;
    for (const pc::Key& key : input.keys) {
      EXPECT_EQ(key.kind, pc::KeyKind::Character) << c.utf8;
      codes.push_back(key.code);
    }
    EXPECT_EQ(codes, c.codes) << c.utf8;
    EXPECT_EQ(input.bellWanted, c.bell) << c.utf8;
  }
}

TEST(WindowInputEvents, AltEnterTogglesFullScreenAndTypesNothing) {
  WindowInput input;
  TranslateEvent(KeyEvent(SDLK_RETURN, KMOD_LALT), input);
  EXPECT_TRUE(input.toggleFullScreen);
  TranslateEvent(KeyEvent(SDLK_RETURN, KMOD_LALT, 1), input);  // auto-repeat: no flicker
  EXPECT_TRUE(input.toggleFullScreen);
  TranslateEvent(KeyEvent(SDLK_KP_ENTER, KMOD_RALT), input);
  // The flag flips with each new press, so two presses before it is read cancel out.
  EXPECT_FALSE(input.toggleFullScreen);
  EXPECT_TRUE(input.keys.empty());
}

TEST(WindowInputEvents, ClosingAndRedrawRequests) {
  WindowInput input;
  TranslateEvent(WindowEvent(SDL_WINDOWEVENT_MOVED), input);
  TranslateEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), input);
  EXPECT_FALSE(input.redrawNeeded);
  for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED,
                     SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN}) {
    // A fresh input for each event, since a flag left set by an earlier one would hide a failure.
    WindowInput redraw;
    TranslateEvent(WindowEvent(what), redraw);
    // The braces widen the Uint8 to int, so a failure prints a number and not a character.
    EXPECT_TRUE(redraw.redrawNeeded) << int{what};
  }
  EXPECT_FALSE(input.closeRequested);
  TranslateEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE), input);
  EXPECT_TRUE(input.closeRequested);
  // SDL reports a closed window and a request to quit the program as separate events; either one
  // alone must ask for closing.
  WindowInput quit;
  SDL_Event event{};
  event.type = SDL_QUIT;
  TranslateEvent(event, quit);
  EXPECT_TRUE(quit.closeRequested);
}

TEST(BellBeep, IsAShortSquareWaveAtThePcSpeakersTone) {
  const int rate = 48000;
  const std::vector<int16_t> beep = MakeBeep(rate);
  ASSERT_EQ(beep.size(), static_cast<size_t>(rate * kBeepMilliseconds / 1000));
  const std::set<int16_t> levels(beep.begin(), beep.end());
  EXPECT_EQ(levels.size(), 2u);
  // Two levels of equal size and opposite sign: the wave swings evenly around zero and has no
  // silent samples.
  EXPECT_EQ(*levels.begin(), -*levels.rbegin());
  int rises = 0;
  // Only a step up counts, so the flat stretches and the falls add nothing.
  for (size_t i = 1; i < beep.size(); ++i) rises += beep[i] > beep[i - 1];
  // One rise a period: the frequency, within one period over the whole beep.
  const int periods = kBeepFrequency * kBeepMilliseconds / 1000;
  EXPECT_NEAR(rises, periods, 1);
}

}  // namespace
}  // namespace curvatel::window
