// How many colours the terminal takes, and the page's 16 colours written for it: as the
// 16 standard colours (whose shades are the terminal's theme, and whose dark yellow
// stands for the page's brown), as the nearest of the 256-colour cube and grey ramp
// (which no theme changes), or exactly, in true colour.
//
// The count is read from the environment once: COLORTERM=truecolor or 24bit says true
// colour; otherwise the terminal's terminfo entry (for TERM) says how many colours it
// has (colors) and whether it takes any colour as red, green and blue (the RGB and Tc
// flags). A terminal unknown to terminfo keeps the 16 standard colours. The front-end
// then asks the terminal itself (terminal_sequences.h kQueryDirectColour), whose answer
// may raise the count (PageImageEncoder::RaiseColours).
#pragma once

#include <cstdint>
#include <string>

namespace curvatel::terminal {

enum class ColourMode : uint8_t { Standard, Palette256, TrueColour };

ColourMode ColourModeFor(const char* const* envp);

// The colour number 16-255 of the 256-colour palette nearest to PC colour 0-15.
int Nearest256(int pcColour);

// Appends SGR selecting PC colour 0-15 on the standard black, every other attribute off.
void AppendForegroundOnBlack(std::string& out, uint8_t colour, ColourMode mode);

// Appends SGR selecting PC text colour 0-15 on PC background 0-7, every other attribute
// off: the standard colours (text_frame.h AppendSgr), or, with 256 colours or true
// colour, the very colours the pages are shown in (the palette's nearest entries, or
// the page's own red, green and blue), so that a text screen and a page agree.
void AppendTextColours(std::string& out, uint8_t colour, uint8_t background, ColourMode mode);

}  // namespace curvatel::terminal
