// The 80 x 25 text screen of the simulated PC: a plain model that the console writes
// into and that every front-end shows. The model is the truth.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

struct TextCell {
  uint8_t ch = ' ';        // code page 437
  uint8_t colour = 7;      // text colour 0-15
  uint8_t background = 0;  // background colour 0-7
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

struct TextScreen {
  // cells[row][column], both 0-based here; the console speaks 1-based (column, row).
  std::array<std::array<TextCell, kTextColumns>, kTextRows> cells{};
  int cursorColumn = 1;  // 1..80
  int cursorRow = 1;     // 1..25
  // The colours later writes use (the console's current text attribute).
  uint8_t textColour = 7;
  uint8_t background = 0;
};

// Every cell blank (' ') in text colour 7 on the given background; cursor to (1, 1).
void ClearTextScreen(TextScreen& screen, uint8_t background);
// Moves rows 2..25 up one row; row 25 becomes blank on the given background.
void ScrollTextScreenUp(TextScreen& screen, uint8_t background);

}  // namespace pc
