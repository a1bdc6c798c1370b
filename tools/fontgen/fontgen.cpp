// Font generator, run by the build: turns Debian's console fonts into the two code page
// 437 glyph tables of the simulated PC (pc::kFont8x8, pc::kFont8x16) as a C++ file.
//
//   curvatel_fontgen VGA8.psf.gz VGA16.psf.gz UNIFONT8x16.psf.gz OUTPUT.cpp
//
// Each of the 256 characters is looked up by its Unicode value (the program's own code
// page 437 table) in a list of sources, best first. 8 x 8: the 8-line font; the 16-line
// font with each pair of rows merged (row i = row 2i | row 2i+1); the Unifont glyph
// reduced the same way, or, for a box-drawing character, with its middle rows kept one
// for one so that double lines stay double; Unifont's glyph of the nearest character
// (► and ◄ are in no font). 8 x 16: the 16-line font, Unifont, Unifont's nearest glyph,
// the 8-line glyph with every row doubled (the card suits, notes and the like are in
// neither 16-line font). Last, an empty box.
//
// A console font may fold characters together: the VGA fonts give ═ the glyph of ─, ║
// that of │ (and so on for every double box line), ▲ that of ↑, and their 8 x 8 font
// draws Ω as ┘ and α as ß. So where a font draws several codes' characters with one
// picture, the picture stays with the code whose character it looks most like (against
// another font's glyph of it at the same height), and the others go on to their next
// source. Codes 0, 32 and 255 (no-break space) are blank.
// The output notes every glyph that did not come straight from the first source.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "tools/fontgen/psf_font.h"

namespace {

using Rows = std::vector<uint8_t>;

// Stand-ins for characters a font may lack: the nearest shape the fonts do have.
struct Substitute {
  char32_t wanted;
  char32_t nearest;
};
constexpr Substitute kSubstitutes[] = {
    {0x25BA, 0x25B6},  // ► black right-pointing pointer <- ▶ triangle
    {0x25C4, 0x25C0},  // ◄ black left-pointing pointer <- ◀ triangle
};

Rows EmptyBox(int height) {
  Rows rows(static_cast<size_t>(height), 0x42);
  rows[0] = 0;
  rows[1] = 0x7E;
  rows[height - 2] = 0x7E;
  rows[height - 1] = 0;
  return rows;
}

Rows MergeRowPairs(const Rows& tall) {
  Rows rows(8, 0);
  for (size_t i = 0; i < 8 && 2 * i + 1 < tall.size(); ++i) rows[i] = tall[2 * i] | tall[2 * i + 1];
  return rows;
}

bool IsBoxDrawing(char32_t c) {
  return c >= 0x2500 && c <= 0x257F;
}

// A 16-line box-drawing glyph in 8 rows. Unifont draws a single horizontal line on row
// 7 and a double one on rows 6 and 8: those three rows become rows 3, 4 and 5, so the
// line lands where the 8-line font has its own (row 4) and a double line keeps its gap;
// the rows above and below are merged into the rest, so vertical lines stay unbroken.
Rows ReduceBoxGlyph(const Rows& tall) {
  constexpr int kFirstRow[9] = {0, 2, 4, 6, 7, 8, 9, 12, 16};  // rows [first[i], first[i+1])
  Rows rows(8, 0);
  for (size_t i = 0; i < 8; ++i) {
    for (int r = kFirstRow[i]; r < kFirstRow[i + 1] && r < static_cast<int>(tall.size()); ++r) {
      rows[i] |= tall[static_cast<size_t>(r)];
    }
  }
  return rows;
}

Rows DoubleRows(const Rows& small) {
  Rows rows;
  for (uint8_t b : small) rows.insert(rows.end(), 2, b);
  return rows;
}

std::string Name(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

struct Fonts {
  fontgen::PsfFont vga8, vga16, unifont;
};

// The sources a glyph may come from, in the order they are tried.
enum class Source {
  Vga8,
  Vga16Merged,
  UnifontReduced,
  Substitute8,
  Vga16,
  Unifont,
  Substitute16,
  Vga8Doubled,
};
constexpr Source kSources8x8[] = {Source::Vga8, Source::Vga16Merged, Source::UnifontReduced,
                                  Source::Substitute8};
constexpr Source kSources8x16[] = {Source::Vga16, Source::Unifont, Source::Substitute16,
                                   Source::Vga8Doubled};

const char* SourceNote(Source s) {
  switch (s) {
    case Source::Vga8:
    case Source::Vga16:
      return "";
    case Source::Vga16Merged:
      return "merged rows of the 8 x 16 glyph";
    case Source::UnifontReduced:
      return "Unifont glyph in 8 rows";
    case Source::Unifont:
      return "Unifont glyph";
    case Source::Substitute8:
    case Source::Substitute16:
      return "nearest glyph";
    case Source::Vga8Doubled:
      return "rows of the 8 x 8 glyph doubled";
  }
  return "";
}

std::optional<char32_t> NearestOf(char32_t c) {
  for (const Substitute& s : kSubstitutes) {
    if (s.wanted == c) return s.nearest;
  }
  return std::nullopt;
}

std::optional<Rows> UnifontIn8Rows(const Fonts& f, char32_t c) {
  const auto tall = f.unifont.Rows(c);
  if (!tall) return std::nullopt;
  return IsBoxDrawing(c) ? ReduceBoxGlyph(*tall) : MergeRowPairs(*tall);
}

// The glyph source `s` gives character c, if it has one.
std::optional<Rows> FromSource(const Fonts& f, Source s, char32_t c) {
  switch (s) {
    case Source::Vga8:
      return f.vga8.Rows(c);
    case Source::Vga16:
      return f.vga16.Rows(c);
    case Source::Unifont:
      return f.unifont.Rows(c);
    case Source::Vga16Merged:
      if (auto tall = f.vga16.Rows(c)) return MergeRowPairs(*tall);
      return std::nullopt;
    case Source::UnifontReduced:
      return UnifontIn8Rows(f, c);
    case Source::Substitute8:
    case Source::Substitute16: {
      // From Unifont: the VGA fonts draw ▶ and ◀ as the arrows → and ←.
      const auto nearest = NearestOf(c);
      if (!nearest) return std::nullopt;
      return s == Source::Substitute8 ? UnifontIn8Rows(f, *nearest) : f.unifont.Rows(*nearest);
    }
    case Source::Vga8Doubled:
      if (auto small = f.vga8.Rows(c)) return DoubleRows(*small);
      return std::nullopt;
  }
  return std::nullopt;
}

// What character c should look like at `height` rows, from the fonts other than
// `judged`, to settle which of the codes a font folds together its glyph belongs to.
std::optional<Rows> Reference(const Fonts& f, const fontgen::PsfFont& judged, char32_t c) {
  if (&judged == &f.vga8) {
    if (auto rows = UnifontIn8Rows(f, c)) return rows;
    if (auto tall = f.vga16.Rows(c)) return MergeRowPairs(*tall);
    return std::nullopt;
  }
  if (&judged == &f.vga16) {
    if (auto rows = f.unifont.Rows(c)) return rows;
  } else if (auto rows = f.vga16.Rows(c)) {
    return rows;
  }
  if (auto small = f.vga8.Rows(c)) return DoubleRows(*small);
  return std::nullopt;
}

int Distance(const Rows& a, const Rows& b) {
  int bits = 0;
  for (size_t r = 0; r < a.size() && r < b.size(); ++r) bits += __builtin_popcount(a[r] ^ b[r]);
  return bits;
}

bool IsBlank(int code) {
  return code == 0 || code == 32 || code == 255;
}

// The codes whose character `font` draws with the very picture of another code's
// character: of each such group, all but the one whose character the picture looks
// most like (nearest to its reference, ties to the lower code).
std::array<bool, 256> FoldedCodes(const Fonts& f, const fontgen::PsfFont& font) {
  std::map<Rows, std::vector<int>> codesOf;
  for (int code = 0; code < 256; ++code) {
    if (IsBlank(code)) continue;
    if (auto rows = font.Rows(pc::Cp437ToUnicode(static_cast<uint8_t>(code)))) {
      codesOf[*rows].push_back(code);
    }
  }
  std::array<bool, 256> folded{};
  for (const auto& [rows, codes] : codesOf) {
    if (codes.size() < 2) continue;
    int owner = codes.front();
    int best = std::numeric_limits<int>::max();
    for (int code : codes) {
      const auto look = Reference(f, font, pc::Cp437ToUnicode(static_cast<uint8_t>(code)));
      const int d = look ? Distance(rows, *look) : std::numeric_limits<int>::max() - 1;
      if (d < best) {
        best = d;
        owner = code;
      }
    }
    for (int code : codes) folded[code] = code != owner;
  }
  return folded;
}

const fontgen::PsfFont* FontOf(const Fonts& f, Source s) {
  switch (s) {
    case Source::Vga8:
    case Source::Vga8Doubled:
      return &f.vga8;
    case Source::Vga16:
    case Source::Vga16Merged:
      return &f.vga16;
    case Source::Unifont:
    case Source::UnifontReduced:
      return &f.unifont;
    case Source::Substitute8:
    case Source::Substitute16:
      return nullptr;  // a stand-in is a glyph of its own, whatever the fonts fold
  }
  return nullptr;
}

struct Glyph {
  Rows rows;
  std::string how;
};

// The table of one height: each code from the first source that has a glyph of its
// own for its character.
std::array<Glyph, 256> BuildTable(const Fonts& f, int height, const std::vector<Source>& sources) {
  const std::map<const fontgen::PsfFont*, std::array<bool, 256>> folded = {
      {&f.vga8, FoldedCodes(f, f.vga8)},
      {&f.vga16, FoldedCodes(f, f.vga16)},
      {&f.unifont, FoldedCodes(f, f.unifont)}};
  std::array<Glyph, 256> table;
  for (int code = 0; code < 256; ++code) {
    const char32_t c = pc::Cp437ToUnicode(static_cast<uint8_t>(code));
    table[code] = {EmptyBox(height), "empty box"};
    if (IsBlank(code)) {
      table[code] = {Rows(static_cast<size_t>(height), 0), ""};
      continue;
    }
    for (Source s : sources) {
      const fontgen::PsfFont* font = FontOf(f, s);
      if (font != nullptr && folded.at(font)[code]) continue;
      if (auto rows = FromSource(f, s, c)) {
        table[code] = {*rows, SourceNote(s)};
        if (font == nullptr) table[code].how += " " + Name(*NearestOf(c));
        break;
      }
    }
  }
  return table;
}

void WriteTable(std::ostream& out, const char* name, int height,
                const std::array<Glyph, 256>& table) {
  out << "const std::array<std::array<uint8_t, " << height << ">, 256> " << name << " = {{\n";
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = table[code];
    if (static_cast<int>(g.rows.size()) != height) throw std::runtime_error("glyph height");
    out << "    {{";
    for (int r = 0; r < height; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", g.rows[r]);
      out << (r ? ", " : "") << hex;
    }
    out << "}},  // " << code << " " << Name(pc::Cp437ToUnicode(static_cast<uint8_t>(code)));
    if (!g.how.empty()) out << ": " << g.how;
    out << "\n";
  }
  out << "}};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: curvatel_fontgen VGA8.psf.gz VGA16.psf.gz UNIFONT8x16.psf.gz OUT.cpp\n";
    return 2;
  }
  try {
    Fonts fonts{fontgen::ReadPsfFont(argv[1]), fontgen::ReadPsfFont(argv[2]),
                fontgen::ReadPsfFont(argv[3])};
    if (fonts.vga8.height != 8 || fonts.vga16.height != 16 || fonts.unifont.height != 16) {
      throw std::runtime_error("unexpected font heights");
    }
    std::ostringstream out;
    out << "// Generated by curvatel_fontgen from " << argv[1] << ", " << argv[2] << " and "
        << argv[3] << ". Do not edit.\n"
        << "#include \"pc/fonts.h\"\n\nnamespace pc {\n\n";
    WriteTable(out, "kFont8x8", 8,
               BuildTable(fonts, 8, {std::begin(kSources8x8), std::end(kSources8x8)}));
    WriteTable(out, "kFont8x16", 16,
               BuildTable(fonts, 16, {std::begin(kSources8x16), std::end(kSources8x16)}));
    out << "}  // namespace pc\n";
    // Written whole or not at all, so that a failed run leaves no half file behind.
    const std::string temporary = std::string(argv[4]) + ".tmp";
    {
      std::ofstream file(temporary, std::ios::binary);
      file << out.str();
      if (!file.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), argv[4]) != 0) {
      throw std::runtime_error(std::string("cannot write ") + argv[4]);
    }
  } catch (const std::exception& e) {
    std::cerr << "curvatel_fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
