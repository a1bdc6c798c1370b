// The keys the keyboard of the simulated PC delivers, and why the machine waits for one.
#pragma once

#include <cstdint>

namespace pc {

enum class KeyKind : uint8_t { Character, Enter, Backspace, Escape };

struct Key {
  KeyKind kind = KeyKind::Character;
  uint8_t code = 0;  // the code page 437 character, for KeyKind::Character
};

enum class WaitReason : uint8_t {
  LineStart,      // the first key of a new input line
  LineContinues,  // the next key of the line being typed
  KeyPress,       // a single key press, such as the one that ends a results page
};

}  // namespace pc
