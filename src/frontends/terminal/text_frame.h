// Draws the 80 x 25 text screen model on an ANSI terminal: each cell's code page 437
// character as UTF-8, its colours as standard SGR codes (text colours 30-37 and 90-97,
// backgrounds 40-47) or, where the terminal takes 256 colours or true colour, as the
// page's own colours (terminal_colours.h), the cursor at the model's cursor. A frame is appended to
// a string that the caller writes in one go; after the first frame only the cells that changed are
// sent.
//
// No byte of the model is ever sent as it is: every cell goes through the code page
// 437 table, and what still is not a printable character is shown as '?'.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frontends/terminal/terminal_colours.h"
#include "pc/text_screen.h"

namespace curvatel::terminal {

// The ANSI colour number (0-7) of a PC colour 0-7 (which orders blue, green, cyan,
// red... where ANSI orders red, green, yellow, blue...).
int AnsiColourOf(int pcColour);
// Appends SGR selecting PC text colour 0-15 on PC background 0-7, every other
// attribute off.
void AppendSgr(std::string& out, uint8_t colour, uint8_t background);
// Appends the UTF-8 form of one code page 437 cell; never a control character.
void AppendCellCharacter(std::string& out, uint8_t cp437);
// Appends the cursor movement to (column, row), both from 1.
void AppendCursorTo(std::string& out, int column, int row);

class TextFrameEncoder {
 public:
  // The terminal no longer shows our last frame (another screen, a resize, a
  // resume): the next frame clears the whole window to the screen's black and draws
  // every cell.
  void Invalidate() { valid_ = false; }
  // The colours the terminal takes (terminal_colours.h AppendTextColours); a change
  // redraws the whole screen at the next frame.
  void SetColours(ColourMode colours) {
    if (colours != colours_) valid_ = false;
    colours_ = colours;
  }
  // Appends what brings the terminal from the last frame to this screen; nothing when
  // the terminal shows it already.
  void Encode(const pc::TextScreen& screen, std::string& out);

 private:
  bool valid_ = false;
  ColourMode colours_ = ColourMode::Standard;
  std::array<std::array<pc::TextCell, pc::kTextColumns>, pc::kTextRows> shown_{};
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
};

// The notice, in Italian, shown instead of the screen when the terminal is smaller
// than 80 x 25: the size needed, the size it has and how to enlarge it;
// fitted into a terminal of columns x rows (the screen is cleared first).
std::string SmallTerminalNotice(int columns, int rows);

}  // namespace curvatel::terminal
