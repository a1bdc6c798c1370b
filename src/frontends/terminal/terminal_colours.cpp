// The colour count from COLORTERM and terminfo (through libtinfo, the terminfo reader of
// ncurses, soname libtinfo.so.6, opened at run time so that only a terminal run loads
// it), and the SGR forms of the page's colours.
#include "frontends/terminal/terminal_colours.h"

#include <dlfcn.h>

#include <cstring>
#include <string_view>

#include "frontends/terminal/library_function.h"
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

// The five functions of libtinfo that reading an entry needs; each pointer has the type
// of the library's own declaration, so a signature that does not match does not compile.
// The library stays open once opened.
struct Terminfo {
  decltype(&::setupterm) setup = nullptr;
  decltype(&::set_curterm) setCurrent = nullptr;
  decltype(&::del_curterm) remove = nullptr;
  decltype(&::tigetnum) number = nullptr;
  decltype(&::tigetflag) flag = nullptr;
};

// False where the library or one of its functions is missing.
bool OpenTerminfo(Terminfo& t) {
  void* library = dlopen("libtinfo.so.6", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  return TakeLibraryFunction(library, "setupterm", t.setup) &&
         TakeLibraryFunction(library, "set_curterm", t.setCurrent) &&
         TakeLibraryFunction(library, "del_curterm", t.remove) &&
         TakeLibraryFunction(library, "tigetnum", t.number) &&
         TakeLibraryFunction(library, "tigetflag", t.flag);
}

// What the terminfo entry of term says; Standard when there is none or no libtinfo.
ColourMode FromTerminfo(const char* term) {
  if (term == nullptr || *term == '\0') return ColourMode::Standard;
  Terminfo t;
  if (!OpenTerminfo(t)) return ColourMode::Standard;
  TERMINAL* before = t.setCurrent(nullptr);
  int error = 0;
  // No descriptor: the entry is only read, never used to write to a terminal.
  if (t.setup(term, -1, &error) != OK) {
    t.setCurrent(before);
    return ColourMode::Standard;
  }
  const int colours = t.number(const_cast<char*>("colors"));
  const bool rgb = t.flag(const_cast<char*>("RGB")) > 0 || t.flag(const_cast<char*>("Tc")) > 0;
  TERMINAL* entry = t.setCurrent(before);
  t.remove(entry);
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

namespace {

// ";38;..." or ";48;..." (`layer`) for PC colour 0-15 in a mode other than Standard.
void AppendExactColour(std::string& out, int layer, int colour, ColourMode mode) {
  out += ';' + std::to_string(layer);
  if (mode == ColourMode::Palette256) {
    out += ";5;" + std::to_string(Nearest256(colour));
  } else {
    const pc::Rgb& c = pc::kPalette[static_cast<size_t>(colour)];
    out += ";2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
  }
}

}  // namespace

void AppendForegroundOnBlack(std::string& out, uint8_t colour, ColourMode mode) {
  colour &= 0x0F;
  if (mode == ColourMode::Standard) {
    AppendSgr(out, colour, 0);
    return;
  }
  out += seq::kCsi;
  out += '0';
  AppendExactColour(out, 38, colour, mode);
  out += ";40";
  out += static_cast<char>(seq::kSgrFinal);
}

void AppendTextColours(std::string& out, uint8_t colour, uint8_t background, ColourMode mode) {
  if (mode == ColourMode::Standard) {
    AppendSgr(out, colour, background);
    return;
  }
  out += seq::kCsi;
  out += '0';
  AppendExactColour(out, 38, colour & 0x0F, mode);
  AppendExactColour(out, 48, background & 0x07, mode);
  out += static_cast<char>(seq::kSgrFinal);
}

}  // namespace curvatel::terminal
