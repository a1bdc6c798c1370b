// The colour count from COLORTERM and terminfo (through libtinfo, the terminfo reader of
// ncurses), and the SGR forms of the page's colours.
#include "frontends/terminal/terminal_colours.h"

#include <cstring>
#include <string_view>

#include "frontends/terminal/terminal_sequences.h"
#include "frontends/terminal/text_frame.h"
#include "pc/palette.h"

// term.h defines macros for every capability name (columns, lines, ...): it is
// included here only, after everything else, and none of those names is used below.
#include <curses.h>
#include <term.h>

namespace curvatel::terminal {

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(int r, int g, int b, const pc::Rgb& c) {
  return (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
}

const char* Find(const char* const* envp, std::string_view name) {
  for (; envp != nullptr && *envp != nullptr; ++envp) {
    const std::string_view entry = *envp;
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return *envp + name.size() + 1;
    }
  }
  return nullptr;
}

// What the terminfo entry of term says; Standard when there is none.
ColourMode FromTerminfo(const char* term) {
  if (term == nullptr || *term == '\0') return ColourMode::Standard;
  TERMINAL* before = cur_term;
  int error = 0;
  // No descriptor: the entry is only read, never used to write to a terminal.
  if (setupterm(term, -1, &error) != OK) {
    cur_term = before;
    return ColourMode::Standard;
  }
  TERMINAL* entry = cur_term;
  const int colours = tigetnum(const_cast<char*>("colors"));
  const bool rgb =
      tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
  del_curterm(entry);
  cur_term = before;
  if (rgb || colours >= (1 << 24)) return ColourMode::TrueColour;
  if (colours >= 256) return ColourMode::Palette256;
  return ColourMode::Standard;
}

}  // namespace

ColourMode ColourModeFor(const char* const* envp) {
  if (const char* colourterm = Find(envp, "COLORTERM"); colourterm != nullptr) {
    if (std::strcmp(colourterm, "truecolor") == 0 || std::strcmp(colourterm, "24bit") == 0) {
      return ColourMode::TrueColour;
    }
  }
  return FromTerminfo(Find(envp, "TERM"));
}

int Nearest256(int pcColour) {
  const pc::Rgb& want = pc::kPalette[static_cast<size_t>(pcColour & 0x0F)];
  int best = 16;
  int bestDistance = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    int r = 0;
    int g = 0;
    int b = 0;
    if (i < 232) {
      r = kCubeLevels[(i - 16) / 36];
      g = kCubeLevels[(i - 16) / 6 % 6];
      b = kCubeLevels[(i - 16) % 6];
    } else {
      r = g = b = 8 + 10 * (i - 232);
    }
    const int distance = Distance(r, g, b, want);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void AppendForegroundOnBlack(std::string& out, uint8_t colour, ColourMode mode) {
  colour &= 0x0F;
  if (mode == ColourMode::Standard) {
    AppendSgr(out, colour, 0);
    return;
  }
  out += seq::kCsi;
  if (mode == ColourMode::Palette256) {
    out += "0;38;5;" + std::to_string(Nearest256(colour));
  } else {
    const pc::Rgb& c = pc::kPalette[colour];
    out += "0;38;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
  }
  out += ";40";
  out += static_cast<char>(seq::kSgrFinal);
}

}  // namespace curvatel::terminal
