// PendingInput: the untaken rest of the last line typed on the keyboard, line end
// (13, 10) included, from which every keyboard read takes its characters. The line end
// is known by its position, not by its codes: the typed characters may include 13 and
// 10 themselves (code page 437 shows them as ♪ and ◙).
#pragma once

#include <array>
#include <cstdint>

namespace curvatel {

struct PendingInput {
  // A line holds at most 126 typed characters plus its line end.
  std::array<uint8_t, 128> Chars{};
  int Length = 0;
  int Position = 0;  // next character to take; nothing is pending when Position == Length
  int LineEnd = 0;   // where the line end begins: Chars[LineEnd] is 13, Chars[LineEnd + 1] 10
};

}  // namespace curvatel
