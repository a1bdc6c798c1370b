// The fonts of the simulated PC. The 8 x 8 text on a graphics page matches the font's
// glyphs pixel for pixel (against a committed golden page: CURVATEL_UPDATE_GOLDENS=1
// rewrites it), and the glyphs are the ones of Debian's console fonts, checked here with
// a PSF reader of the test's own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/graphics_page.h"
#include "pc/page_png.h"
#include "support/goldens.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// A PSF1 font with its Unicode table (the format of the Debian files used here).
struct ConsoleFont {
  // Bytes per glyph, which is also its number of pixel rows, because a PSF1 glyph is 8 pixels wide
  // and takes one byte a row.
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  // Code point to index in glyphs. Several code points may lead to the same glyph.
  std::map<char32_t, size_t> glyphOf;

  // An empty result means the font has no glyph for c. The tests rely on that to tell which font a
  // glyph of ours had to come from.
  std::optional<std::vector<uint8_t>> Glyph(char32_t c) const {
    auto it = glyphOf.find(c);
    if (it == glyphOf.end()) return std::nullopt;
    return glyphs[it->second];
  }
};

// Failures are recorded with ADD_FAILURE, since the fatal assertions need a void function. The
// font returned then is empty, and Glyph finds nothing in it.
ConsoleFont LoadConsoleFont(const std::string& path) {
  ConsoleFont font;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return font;
  }
  std::vector<uint8_t> d;
  uint8_t buffer[4096];
  // Signed, because gzread gives 0 at the end of the data and -1 on an error; either ends the
  // loop.
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) d.insert(d.end(), buffer, buffer + n);
  gzclose(file);
  // The size test comes first so that the four header bytes exist before they are read. Bit 1 of
  // the mode byte d[2] says that a Unicode table follows the glyphs.
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || !(d[2] & 2)) {
    ADD_FAILURE() << path << " is not a PSF1 font with a Unicode table";
    return font;
  }
  font.height = d[3];
  const size_t count = (d[2] & 1) ? 512 : 256;
  // The glyphs start right after the header, and the loop leaves `at` on the first byte of the
  // Unicode table: 256 glyphs of 8 bytes put it at 4 + 2048 = 2052.
  size_t at = 4;
  for (size_t g = 0; g < count; ++g, at += font.height) {
    font.glyphs.emplace_back(d.begin() + at, d.begin() + at + font.height);
  }
  // The table holds one list for each glyph, in glyph order: 16-bit values with the low byte
  // first, closed by 0xFFFF. The bytes B6 25 read as 0x25B6, which is ▶.
  for (size_t g = 0; g < count && at + 1 < d.size(); ++g) {
    bool sequence = false;
    for (char32_t c; at + 1 < d.size() && (c = d[at] | d[at + 1] << 8) != 0xFFFF;) {
      at += 2;
      // 0xFFFE opens the sequences of several code points that together make one character. They
      // stand for no single code point, so the rest of this glyph's list is passed over.
      if (c == 0xFFFE) sequence = true;
      // emplace keeps the first glyph when a code point is listed twice.
      if (!sequence) font.glyphOf.emplace(c, g);
    }
    // Steps over the closing 0xFFFF to the next glyph's list.
    at += 2;
  }
  return font;
}

const std::string kFontDir = "/usr/share/consolefonts/";

// Loads the three fonts once for all tests of the suite, which share them through the static
// pointers and only read them.
struct Fonts : ::testing::Test {
  static void SetUpTestSuite() {
    vga8 = new ConsoleFont(LoadConsoleFont(kFontDir + "Uni2-VGA8.psf.gz"));
    vga16 = new ConsoleFont(LoadConsoleFont(kFontDir + "Uni2-VGA16.psf.gz"));
    unifont = new ConsoleFont(LoadConsoleFont(kFontDir + "Unifont-APL8x16.psf.gz"));
  }
  static void TearDownTestSuite() {
    delete vga8;
    delete vga16;
    delete unifont;
  }
  // A vector, so that a glyph compares directly with what ConsoleFont::Glyph returns. The code is
  // used as an index into the font table.
  static std::vector<uint8_t> Rows8(int code) {
    return {kFont8x8[code].begin(), kFont8x8[code].end()};
  }
  static std::vector<uint8_t> Rows16(int code) {
    return {kFont8x16[code].begin(), kFont8x16[code].end()};
  }
  static inline ConsoleFont* vga8 = nullptr;
  static inline ConsoleFont* vga16 = nullptr;
  static inline ConsoleFont* unifont = nullptr;
};

TEST_F(Fonts, CodesZeroAndBlankAreEmpty) {
  for (uint8_t code : {0, 32}) {
    EXPECT_EQ(Rows8(code), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(Rows16(code), std::vector<uint8_t>(16, 0));
  }
}

TEST_F(Fonts, EightByEightGlyphsComeFromTheEightLineFont) {
  // The list type is spelled out because characters and integers are mixed, and a plain braced
  // list would have no single type to deduce.
  for (int code : std::initializer_list<int>{'A', 'g', '0', '^', 1,   3,   127, 130, 149, 151,
                                             176, 179, 196, 218, 219, 225, 227, 251, 253, 254}) {
    const auto glyph = vga8->Glyph(Cp437ToUnicode(code));
    ASSERT_TRUE(glyph) << int(code);
    EXPECT_EQ(Rows8(code), *glyph) << int(code);
  }
}

TEST_F(Fonts, GlyphsTheEightLineFontLacksAreMergedFromTheSixteenLineFont) {
  for (uint8_t code : {236, 239, 240}) {  // ∞ ∩ ≡
    // The glyph must really be absent here, or the merged shape would not be the one to expect.
    ASSERT_FALSE(vga8->Glyph(Cp437ToUnicode(code))) << int(code);
    const auto tall = vga16->Glyph(Cp437ToUnicode(code));
    ASSERT_TRUE(tall) << int(code);
    std::vector<uint8_t> merged(8);
    // Rows 2i and 2i + 1 fold into row i, and a pixel lit in either stays lit: 0x18 and 0x24 give
    // 0x3C. A stroke one row high is therefore not lost.
    for (int i = 0; i < 8; ++i) merged[i] = (*tall)[2 * i] | (*tall)[2 * i + 1];
    EXPECT_EQ(Rows8(code), merged) << int(code);
  }
}

TEST_F(Fonts, PointersAreTrianglesNotArrows) {
  // The VGA fonts draw ▶ and ◀ as → and ←; the pointers take Unifont's triangles.
  std::vector<uint8_t> merged(8);
  const auto right = *unifont->Glyph(U'▶');
  for (int i = 0; i < 8; ++i) merged[i] = right[2 * i] | right[2 * i + 1];
  EXPECT_EQ(Rows8(16), merged);
  EXPECT_EQ(Rows16(16), right);
  EXPECT_EQ(Rows16(17), *unifont->Glyph(U'◀'));
  // Code 26 is the arrow itself, so a pointer drawn as an arrow would show up here.
  EXPECT_NE(Rows8(16), Rows8(26));  // →
}

TEST_F(Fonts, EightBySixteenGlyphsComeFromVgaThenUnifont) {
  for (int code : std::initializer_list<int>{'A', 'y', 149, 133, 179, 196, 219, 236, 176}) {
    EXPECT_EQ(Rows16(code), *vga16->Glyph(Cp437ToUnicode(code))) << int(code);
  }
  for (uint8_t code : {220, 223, 178}) {  // ▄ ▀ ▓
    ASSERT_FALSE(vga16->Glyph(Cp437ToUnicode(code))) << int(code);
    EXPECT_EQ(Rows16(code), *unifont->Glyph(Cp437ToUnicode(code))) << int(code);
  }
}

TEST_F(Fonts, EveryVisibleCharacterHasPixels) {
  // Stops before 255, the no-break space, which is blank like 0 and 32.
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    EXPECT_NE(Rows8(code), std::vector<uint8_t>(8, 0)) << code;
    EXPECT_NE(Rows16(code), std::vector<uint8_t>(16, 0)) << code;
  }
}

// Characters that are one shape by nature: the blanks (0 shows a blank cell, 255 is the
// no-break space).
bool SameShapeByNature(int a, int b) {
  const auto blank = [](int code) { return code == 0 || code == 32 || code == 255; };
  return blank(a) && blank(b);
}

TEST_F(Fonts, NoTwoCodesShareAGlyph) {
  for (const bool tall : {false, true}) {
    // Made anew for each size. It keeps the first code seen with a shape, so a later duplicate is
    // reported against that one.
    std::map<std::vector<uint8_t>, int> codeOf;
    for (int code = 0; code < 256; ++code) {
      const auto rows = tall ? Rows16(code) : Rows8(code);
      const auto [it, fresh] = codeOf.emplace(rows, code);
      if (!fresh && !SameShapeByNature(it->second, code)) {
        ADD_FAILURE() << (tall ? "8 x 16" : "8 x 8") << ": code " << code << " (U+" << std::hex
                      << unsigned(Cp437ToUnicode(code)) << std::dec << ") has the glyph of code "
                      << it->second;
      }
    }
  }
}

// Rows [top, top + n) of a glyph, as the pixels of column `column` (0 = left).
std::vector<bool> ColumnOf(const std::vector<uint8_t>& rows, int column) {
  std::vector<bool> pixels;
  // Bit 7 is the leftmost pixel, so column 0 tests 0x80 and column 7 tests 0x01.
  for (uint8_t r : rows) pixels.push_back(r & (0x80 >> column));
  return pixels;
}

// How many separate runs of lit pixels a line of pixels crosses.
int Strokes(const std::vector<bool>& line) {
  int strokes = 0;
  // A run counts at its first pixel, one that is lit with none lit before it: 0 1 1 0 1 gives 2.
  // Testing i == 0 first keeps line[i - 1] inside the line.
  for (size_t i = 0; i < line.size(); ++i) strokes += line[i] && (i == 0 || !line[i - 1]);
  return strokes;
}

TEST_F(Fonts, DoubleBoxLinesAreDrawnDouble) {
  // Across the middle of each glyph: how many lines a double or single stroke makes.
  struct Case {
    int code;
    int horizontalStrokes;  // crossed going down the glyph's leftmost or rightmost column
    int verticalStrokes;    // crossed going along the glyph's top or bottom row
  };
  const Case cases[] = {
      {205, 2, 0},  // ═
      {186, 0, 2},  // ║
      {196, 1, 0},  // ─
      {179, 0, 1},  // │
      {201, 2, 2},  // ╔ (right column: two lines; bottom row: two lines)
      {187, 2, 2},  // ╗
      {200, 2, 2},  // ╚
      {188, 2, 2},  // ╝
      {213, 2, 1},  // ╒
      {214, 1, 2},  // ╓
  };
  for (const bool tall : {false, true}) {
    for (const Case& c : cases) {
      const auto rows = tall ? Rows16(c.code) : Rows8(c.code);
      // A corner reaches only one side, so the larger count is the side its lines run to: ╔ has
      // its two horizontal lines at the right column. A purely vertical line touches neither
      // column and gives 0.
      const int across = std::max(Strokes(ColumnOf(rows, 0)), Strokes(ColumnOf(rows, 7)));
      std::vector<bool> top, bottom;
      for (int b = 0; b < 8; ++b) {
        top.push_back(rows.front() & (0x80 >> b));
        bottom.push_back(rows.back() & (0x80 >> b));
      }
      // Likewise for the top and bottom rows: ╔ goes down only, ╚ up only.
      const int along = std::max(Strokes(top), Strokes(bottom));
      EXPECT_EQ(across, c.horizontalStrokes) << (tall ? "8 x 16 " : "8 x 8 ") << c.code;
      EXPECT_EQ(along, c.verticalStrokes) << (tall ? "8 x 16 " : "8 x 8 ") << c.code;
    }
  }
}

// All 256 characters on a blue page, a row of 32 in each of 8 colours.
std::unique_ptr<GraphicsPage> DrawAllCharacters() {
  auto page = std::make_unique<GraphicsPage>();
  ResetPage(*page);
  curvatel::test::FillPage(*page, 1);
  for (int row = 0; row < 8; ++row) {
    // Colours 15 down to 8, so no text colour equals the background, 1.
    page->drawColour = static_cast<uint8_t>(15 - row);
    std::string text;
    // Appending character by character keeps code 0, which would end a C string literal.
    for (int column = 0; column < 32; ++column) text += static_cast<char>(row * 32 + column);
    DrawText(*page, 8, static_cast<int16_t>(8 + 12 * row), text);
  }
  return page;
}

TEST(FontOnPage, TextMatchesTheGlyphsPixelForPixel) {
  const auto page = DrawAllCharacters();
  for (int code = 0; code < 256; ++code) {
    // Must follow the layout of DrawAllCharacters. Code 65 is in row 2, column 1, so its cell
    // starts at (16, 32) and its colour is 13.
    const int left = 8 + 8 * (code % 32), top = 8 + 12 * (code / 32);
    for (int r = 0; r < 8; ++r) {
      for (int b = 0; b < 8; ++b) {
        const bool set = kFont8x8[code][r] & (0x80 >> b);
        // Fatal, so a shifted page gives one message instead of up to 16384.
        ASSERT_EQ(page->Pixel(left + b, top + r), set ? 15 - code / 32 : 1)
            << "code " << code << " row " << r << " bit " << b;
      }
    }
  }
}

TEST(FontOnPage, MatchesTheGoldenPage) {
  const auto page = DrawAllCharacters();
  const fs::path golden = fs::path(CURVATEL_TEST_DIR) / "golden" / "font8x8.png";
  if (curvatel::test::UpdatingGoldens()) {
    fs::create_directories(golden.parent_path());
    curvatel::test::detail::WriteFile(golden, EncodePagePng(*page));
    // Ends the test as skipped, so a run that rewrites the golden does not count as a match.
    GTEST_SKIP() << "rewrote " << golden;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; CURVATEL_UPDATE_GOLDENS=1 writes it";
  // The comparison is between decoded pixel indices, not file bytes, so a change in PNG
  // compression alone does not fail it.
  const auto png = curvatel::test::DecodePng(curvatel::test::detail::ReadFile(golden));
  const auto pixels = curvatel::test::PixelsOf(*page);
  // std::equal takes no end for its second range, so the sizes must agree before it runs.
  ASSERT_EQ(png.indices.size(), pixels->size());
  if (!std::equal(pixels->begin(), pixels->end(), png.indices.begin())) {
    const fs::path actual = golden.parent_path() / "actual" / "font8x8.png";
    fs::create_directories(actual.parent_path());
    curvatel::test::detail::WriteFile(actual, EncodePagePng(*page));
    FAIL() << "the page differs from " << golden << "; it is in " << actual;
  }
}

}  // namespace
}  // namespace pc
