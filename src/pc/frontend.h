// The one interface between the simulated PC and whatever shows it to a person (or a
// script): a front-end shows the models and delivers keys. It never changes a model.
#pragma once

#include <cstdint>

namespace pc {

struct Machine;

enum class KeyKind : uint8_t { Character, Enter, Backspace, Escape };

struct Key {
  KeyKind kind = KeyKind::Character;
  uint8_t code = 0;  // the code page 437 character, for KeyKind::Character
};

// Why the machine waits for a key.
enum class WaitReason : uint8_t {
  LineStart,      // the first key of a new input line
  LineContinues,  // the next key of the line being typed
  KeyPress,       // a single key press, such as the one that ends a results page
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // The machine entered graphics mode (page cleared) or returned to text mode.
  virtual void ScreenModeChanged(const Machine& machine) = 0;
  // Shows the current screen and blocks until a key arrives. May throw pc::Halt to end
  // the run (keys ran out, window closed, Ctrl+C).
  virtual Key WaitKey(const Machine& machine, WaitReason reason) = 0;
  // True when a key is waiting; does not take it and does not block.
  virtual bool KeyWaiting(const Machine& machine) = 0;
  virtual void Bell() = 0;
  // False when this front-end cannot show a graphics page at all (graphics
  // initialisation then fails).
  virtual bool CanShowGraphics() const = 0;
};

}  // namespace pc
