// The simulated PC: the code page 437 table and UTF-8 helpers, the look-alikes typed, the text
// screen model, and the graphics page primitives (lines, rectangles, pixels, text, image copies).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/graphics_page.h"
#include "pc/text_screen.h"
#include "pc/typed_characters.h"
#include "support/page_pixels.h"

namespace pc {
namespace {

// --- Code page 437 -------------------------------------------------------------------

TEST(Cp437, KnownCharacters) {
  // Codes 0 and 32 both show the plain space, while 255 shows the no-break space U+00A0, a
  // different character. Codes below 32 and 127 are expected as the pictures the screen shows, not
  // as control characters.
  const std::pair<uint8_t, char32_t> cases[] = {
      {0, U' '},        {1, U'☺'},   {2, U'☻'},   {7, U'•'},   {13, U'♪'},  {16, U'►'},
      {31, U'▼'},       {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},
      {133, U'à'},      {138, U'è'}, {141, U'ì'}, {149, U'ò'}, {151, U'ù'}, {130, U'é'},
      {176, U'░'},      {179, U'│'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'}, {200, U'╚'},
      {201, U'╔'},      {205, U'═'}, {219, U'█'}, {224, U'α'}, {227, U'π'}, {236, U'∞'},
      {239, U'∩'},      {240, U'≡'}, {248, U'°'}, {251, U'√'}, {253, U'²'}, {254, U'■'},
      {255, U'\u00A0'},
  };
  for (const auto& [code, unicode] : cases) {
    EXPECT_EQ(Cp437ToUnicode(code), unicode) << int(code);
  }
}

TEST(Cp437, EveryCodeButZeroRoundTrips) {
  // Collects the characters met so far: insert() reports false on a repeat, so two codes sharing a
  // character fail here. The loop starts at 1 because code 0 shows the same blank as 32 and could
  // not map back to itself.
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(u).second) << "two codes show " << int(u);
    EXPECT_EQ(UnicodeToCp437(u), static_cast<uint8_t>(code)) << code;
  }
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0)), 32);  // the blank belongs to 32
}

// Codes 1 to 31 and 127 exist but show pictures: code 1 is ☺, so the character U+0001 itself has
// no code. The second range stops before U+00A0, which is the character of code 255.
TEST(Cp437, ControlCharactersAndOthersHaveNoCode) {
  for (char32_t c = 0; c < 0x20; ++c) EXPECT_FALSE(UnicodeToCp437(c)) << int(c);
  for (char32_t c = 0x7F; c < 0xA0; ++c) EXPECT_FALSE(UnicodeToCp437(c)) << int(c);
  // The last two values are the highest code point Unicode has and the first number beyond it, so
  // the lookup must also cope with values that are no character at all.
  for (char32_t c : {U'€', U'ł', U'\uFFFD', char32_t{0x10FFFF}, char32_t{0x110000}}) {
    EXPECT_FALSE(UnicodeToCp437(c)) << int(c);
  }
}

// What a typed character gives the program: a look-alike its spelling, a code page 437
// character itself, nothing for an invisible one, nullopt (refused) for the rest.
TEST(TypedCharacters, LookAlikesTypeTheLanguagesSpelling) {
  struct Case {
    // The character typed just before c, 0 for none. It matters for superscripts: ² after x opens
    // an exponent as "^2", but ⁰ after ¹ continues one and gives just "0", so x¹⁰ becomes x^10.
    char32_t c, before;
    std::optional<std::string> typed;
  };
  const Case cases[] = {
      {U'\u2212', 0, "-"},
      {U'\u2013', 0, "-"},
      {U'\u2010', 0, "-"},
      {U'\u00D7', 0, "*"},
      {U'\u00B7', 0, "*"},
      {U'\u22C5', 0, "*"},
      {U'\u00F7', 0, "/"},
      {U':', 0, "/"},
      {U'\u00B2', U'x', "^2"},
      {U'\u00B3', 0, "^3"},
      {U'\u2070', U'\u00B9', "0"},  // x¹⁰: one exponent
      {U'\u207F', 0, "^n"},
      {U'\u221A', 0, "sqrt("},
      {U'\u03C0', 0, "3.14159265"},
      {U'\uFF13', 0, "3"},
      {U'\uFF0A', 0, "*"},
      {U'\uFF1A', 0, "/"},  // full width
      {U'\u00A0', 0, " "},
      {U'\u202F', 0, " "},
      {U'\u3000', 0, " "},
      {U'\u00AD', 0, ""},
      {U'\u200B', 0, ""},
      {U'\uFEFF', 0, ""},
      {U'\U0001D465', 0, "x"},  // mathematical italic x
      {U'x', 0, "x"},
      {U'\u00E8', 0, "\x8A"},  // è, code page 437
      {U'\u2264', 0, "\xF3"},  // ≤ is the program's own
      {U'\u222B', 0, std::nullopt},
      {U'\u20AC', 0, std::nullopt},
      {U'\U0001F600', 0, std::nullopt},
      {U'\x1B', 0, std::nullopt},
      {U'\u0085', 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedAs(c.c, c.before), c.typed) << std::hex << static_cast<uint32_t>(c.c);
  }
}

TEST(Utf8, EncodesThroughTheTable) {
  EXPECT_EQ(Cp437ToUtf8("pu\x95"), "pu\xc3\xb2");
  // The length is given because the text starts with a zero byte, which would end a plain C string
  // at once. That byte comes out as a space, and the other three codes as three bytes each.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\x00\x01\x7f\xc9", 4)),
            " \xe2\x98\xba\xe2\x8c\x82\xe2\x95\x94");
  std::string out;
  // One character for each UTF-8 length, 1 to 4 bytes. AppendUtf8 takes Unicode, not code page
  // 437, so the last one encodes although the table has no code for it.
  for (char32_t c : {U'a', U'ò', U'═', char32_t{0x1F600}}) AppendUtf8(out, c);
  EXPECT_EQ(out, "a\xc3\xb2\xe2\x95\x90\xf0\x9f\x98\x80");
}

// DecodeUtf8 takes one character off the front of the view it is given. A malformed sequence costs
// one byte and yields U+FFFD, and decoding resumes at the very next byte: C3 followed by z gives
// U+FFFD and then the z, which is not swallowed. Since at least one byte goes each time, the loop
// below ends.
TEST(Utf8, DecodesValidAndReplacesMalformedOneByteAtATime) {
  struct Case {
    std::string_view in;
    std::vector<char32_t> out;
  };
  const Case cases[] = {
      {"a\xc3\xb2\xe2\x95\x90\xf0\x9f\x98\x80", {U'a', U'ò', U'═', 0x1F600}},
      {"\xc0\x80", {0xFFFD, 0xFFFD}},                          // overlong
      {"\xe0\x80\xaf", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong
      {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // surrogate
      {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // beyond U+10FFFF
      {"\x80z", {0xFFFD, U'z'}},                               // stray continuation
      {"\xe2\x95", {0xFFFD, 0xFFFD}},                          // truncated
      {"\xc3z", {0xFFFD, U'z'}},                               // missing continuation
  };
  for (const Case& c : cases) {
    // A copy, because decoding shortens the view, while the failure message still needs the whole
    // input.
    std::string_view in = c.in;
    std::vector<char32_t> out;
    while (!in.empty()) out.push_back(DecodeUtf8(in));
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// --- Text screen ---------------------------------------------------------------------

TEST(TextScreenModel, ClearBlanksEveryCellAndHomesTheCursor) {
  TextScreen t;
  t.cells[3][4] = {'x', 14, 2};
  t.cursorColumn = 40;
  t.cursorRow = 12;
  t.textColour = 12;
  ClearTextScreen(t, 1);
  for (const auto& row : t.cells) {
    // A cleared cell takes the background passed in and colour 7, not the console's own text
    // colour, which is 12 here.
    for (const TextCell& cell : row) EXPECT_EQ(cell, (TextCell{' ', 7, 1}));
  }
  // The cursor counts from 1, while the cells array counts from 0: cursor row 25 is cells[24].
  EXPECT_EQ(t.cursorColumn, 1);
  EXPECT_EQ(t.cursorRow, 1);
  EXPECT_EQ(t.textColour, 12);  // the console's current colours stay
}

TEST(TextScreenModel, ScrollMovesRowsUpAndBlanksTheLast) {
  TextScreen t;
  // Marks the rows A, B, C and so on in their first column, so that after one scroll row r must
  // hold the letter that began in row r + 1.
  for (int r = 0; r < kTextRows; ++r) t.cells[r][0] = {static_cast<uint8_t>('A' + r), 3, 4};
  t.cursorRow = 25;
  ScrollTextScreenUp(t, 2);
  for (int r = 0; r < kTextRows - 1; ++r) EXPECT_EQ(t.cells[r][0].ch, 'B' + r) << r;
  for (const TextCell& cell : t.cells[24]) EXPECT_EQ(cell, (TextCell{' ', 7, 2}));
  // Scrolling moves the text only; the cursor stays on its row.
  EXPECT_EQ(t.cursorRow, 25);
}

// --- Graphics page -------------------------------------------------------------------

struct Page : ::testing::Test {
  // googletest builds a new fixture for each test, so every test starts with a fresh page of its
  // own.
  std::unique_ptr<GraphicsPage> page = std::make_unique<GraphicsPage>();

  // The coordinates of the pixels whose colour is not 0. The colour itself is lost, and a shape
  // drawn in colour 0 would not show, so tests that use this need a page of background 0.
  std::set<std::pair<int, int>> Lit() const {
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < kPageHeight; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        if (page->Pixel(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  // The same as Lit() == expected, without building the set of the whole page.
  bool LitExactly(const std::set<std::pair<int, int>>& expected) const {
    const auto pixels = curvatel::test::PixelsOf(*page);
    const auto count =
        std::count_if(pixels->begin(), pixels->end(), [](uint8_t p) { return p != 0; });
    // Equal counts, together with every expected pixel being lit, leave no room for an extra lit
    // pixel. The expected points must lie on the page, because each one is read from it.
    if (static_cast<size_t>(count) != expected.size()) return false;
    return std::all_of(expected.begin(), expected.end(),
                       [&](const auto& p) { return page->Pixel(p.first, p.second) != 0; });
  }
};

// The whole line walked step by step from (x1, y1), each pixel clipped on its own.
std::set<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> lit;
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  // The walk takes one step a turn along the longer axis and sometimes one along the other. An
  // exact diagonal counts as x-major.
  const bool xMajor = dx >= dy;
  const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  int x = x1, y = y1;
  // d decides when the shorter axis steps. From (0, 0) to (4, 2) it starts at 2 * 2 - 4 = 0 and is
  // 0, 4, 0, 4, 0 at the five pixels. Only a value above 0 steps y, so y rises after the second
  // and fourth pixels: (0,0) (1,0) (2,1) (3,1) (4,2).
  int64_t d = 2 * dMinor - dMajor;
  // The bound is inclusive, so both end points are drawn and a line of no length still gives one
  // pixel.
  for (int64_t k = 0; k <= dMajor; ++k) {
    // Only the plotting is clipped. The walk goes on through the parts off the page, so d arrives
    // at the edge with the value the full line has there.
    if (x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight) lit.insert({x, y});
    if (d > 0) {
      (xMajor ? y : x) += xMajor ? sy : sx;
      d -= 2 * dMajor;
    }
    d += 2 * dMinor;
    (xMajor ? x : y) += xMajor ? sx : sy;
  }
  return lit;
}

using Lines = Page;

TEST_F(Lines, BresenhamPixelsWithBothEndPoints) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<std::pair<int, int>> lit;
  };
  // Direction matters where the line passes midway between two pixels: (0,0) to (4,2) lights
  // (3,1), but the same line drawn from (4,2) lights (3,2). Swapping the end points to simplify
  // drawing would break the third case.
  const Case cases[] = {
      {10, 10, 10, 10, {{10, 10}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {5, 5, 8, 8, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
      {8, 2, 5, 2, {{5, 2}, {6, 2}, {7, 2}, {8, 2}}},
      {3, 7, 3, 4, {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
  };
  for (const Case& c : cases) {
    ResetPage(*page);
    DrawLine(*page, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Lit(), c.lit) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(Lines, EveryOctantMatchesTheFullWalk) {
  const int cx = 320, cy = 240;
  for (int i = 0; i < 64; ++i) {
    // End points around a square, so every slope and direction comes up.
    const int t = i * 10 - 320;
    // t runs from -320 to 310, so the ends stay on the page and clipping plays no part. t = 0
    // gives the vertical and horizontal lines, and t = -160 and 160 the exact diagonals to the top
    // and bottom sides.
    const std::pair<int, int> ends[] = {
        {cx + t, cy - 160}, {cx + t, cy + 160}, {cx - 160, cy + t / 2}, {cx + 160, cy + t / 2}};
    for (const auto& [x, y] : ends) {
      ResetPage(*page);
      DrawLine(*page, cx, cy, x, y);
      ASSERT_TRUE(LitExactly(ReferenceLine(cx, cy, x, y))) << x << "," << y;
    }
  }
}

TEST_F(Lines, ClippedLinesKeepTheFullLinesPixels) {
  // The fixed seed gives the same lines at each run, so a failure can be repeated.
  std::mt19937 random(437);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::uniform_int_distribution<int> nearX(-200, 840);
  std::uniform_int_distribution<int> nearY(-200, 680);
  for (int i = 0; i < 400; ++i) {
    // Both ends anywhere, both near the page, or the first on it.
    int x1 = any(random), y1 = any(random), x2 = any(random), y2 = any(random);
    if (i % 3 == 1) x1 = nearX(random), y1 = nearY(random), x2 = nearX(random), y2 = nearY(random);
    // The masks bring the first end onto the page, to x 0-511 and y 0-255, negative values
    // included: -200 & 511 is 312. The second end stays anywhere in the 16-bit range.
    if (i % 3 == 2) x1 = nearX(random) & 511, y1 = nearY(random) & 255;
    ResetPage(*page);
    DrawLine(*page, x1, y1, x2, y2);
    ASSERT_TRUE(LitExactly(ReferenceLine(x1, y1, x2, y2)))
        << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST_F(Lines, ExtremeCoordinates) {
  // The ends are 65535 apart, more than a signed 16-bit number holds, so differences and the step
  // count need a wider type.
  DrawLine(*page, -32768, 240, 32767, 240);
  DrawLine(*page, 639, -32768, 639, 32767);
  DrawLine(*page, -32768, -32768, 32767, 32767);
  // The diagonal crosses the page from (0,0) to (479,479). The crossings with the other two lines,
  // such as (240,240), fall together in the set.
  auto expected = ReferenceLine(-32768, -32768, 32767, 32767);
  for (int x = 0; x < 640; ++x) expected.insert({x, 240});
  for (int y = 0; y < 480; ++y) expected.insert({639, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(Page, LinesAndRectanglesUseTheDrawingColour) {
  page->drawColour = 12;
  DrawLine(*page, 0, 0, 5, 0);
  EXPECT_EQ(page->Pixel(5, 0), 12);
  page->drawColour = 3;
  DrawRectangle(*page, 10, 10, 12, 12);
  EXPECT_EQ(page->Pixel(10, 10), 3);
}

TEST_F(Page, RectangleOutlineWithCornersInAnyCornerOrder) {
  for (const auto& [x1, y1, x2, y2] :
       {std::tuple{300, 10, 600, 210}, {600, 210, 300, 10}, {600, 10, 300, 210}}) {
    ResetPage(*page);
    DrawRectangle(*page, x1, y1, x2, y2);
    std::set<std::pair<int, int>> expected;
    for (int x = 300; x <= 600; ++x) expected.insert({x, 10}), expected.insert({x, 210});
    for (int y = 10; y <= 210; ++y) expected.insert({300, y}), expected.insert({600, y});
    EXPECT_EQ(Lit(), expected);
  }
}

TEST_F(Page, RectanglePartlyOffThePage) {
  // The left side at x -10 and the bottom at y 500 lie off the page and vanish. The outline is not
  // closed along the page's edge: only the top from x 0 and the right side down to y 479 remain.
  DrawRectangle(*page, -10, 470, 5, 500);
  std::set<std::pair<int, int>> expected;
  for (int x = 0; x <= 5; ++x) expected.insert({x, 470});
  for (int y = 470; y < 480; ++y) expected.insert({5, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(Page, PutPixelIgnoresTheDrawingColourAndTheOffPage) {
  page->drawColour = 4;
  PutPixel(*page, 0, 0, 9);
  PutPixel(*page, 639, 479, 14);
  PutPixel(*page, -1, 0, 9);
  PutPixel(*page, 640, 5, 9);
  PutPixel(*page, 5, 480, 9);
  PutPixel(*page, -32768, 32767, 9);
  PutPixel(*page, 1, 1, 0x1F);  // a 16-colour page keeps the low four bits
  EXPECT_EQ(page->Pixel(0, 0), 9);
  EXPECT_EQ(page->Pixel(639, 479), 14);
  EXPECT_EQ(page->Pixel(1, 1), 15);
  // Counts the whole page, so an off-page pixel landing elsewhere is caught: (640, 5) taken as a
  // running index would be (0, 6).
  EXPECT_EQ(Lit().size(), 3u);
}

TEST_F(Page, ResetClearsPixelsTextsAndColour) {
  page->drawColour = 2;
  DrawText(*page, 0, 0, "A");
  ResetPage(*page);
  EXPECT_TRUE(Lit().empty());
  EXPECT_TRUE(page->texts.empty());
  EXPECT_EQ(page->drawColour, 15);
}

TEST_F(Page, TextDrawsOnlyTheSetBitsAndIsRecorded) {
  // A background other than 0 tells the glyph's clear bits left alone from clear bits painted
  // black.
  curvatel::test::FillPage(*page, 1);
  page->drawColour = 14;
  DrawText(*page, 100, 50, "A\x95");
  for (int c = 0; c < 2; ++c) {
    const auto& glyph = kFont8x8[c == 0 ? 'A' : 149];
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // The highest bit of a glyph row is its leftmost pixel.
        const bool set = glyph[row] & (0x80 >> bit);
        EXPECT_EQ(page->Pixel(100 + 8 * c + bit, 50 + row), set ? 14 : 1);
      }
    }
  }
  EXPECT_EQ(page->Pixel(116, 50), 1);
  ASSERT_EQ(page->texts.size(), 1u);
  EXPECT_EQ(page->texts[0].x, 100);
  EXPECT_EQ(page->texts[0].y, 50);
  EXPECT_EQ(page->texts[0].colour, 14);
  EXPECT_EQ(page->texts[0].text, "A\x95");
}

TEST_F(Page, TextIsClippedAtTheEdges) {
  const auto& full = kFont8x8[219];  // a solid block
  ASSERT_EQ(full[0], 0xFF);
  DrawText(*page, 636, 476, "\xdb\xdb");  // 4 x 4 pixels of the first block show
  DrawText(*page, -4, -4, "\xdb");        // and 4 x 4 here
  DrawText(*page, 32000, -32000, "far away");
  // 255 characters of 8 pixels span 2040, so this text ends near x -30728, still far left of the
  // page.
  DrawText(*page, -32768, 100, std::string(255, '\xdb'));
  EXPECT_EQ(Lit().size(), 32u);
  EXPECT_EQ(page->Pixel(639, 479), 15);
  EXPECT_EQ(page->Pixel(0, 0), 15);
  EXPECT_EQ(page->Pixel(3, 3), 15);
  EXPECT_EQ(page->texts.size(), 4u);  // drawn texts are recorded even when unseen
}

TEST_F(Page, ImageSizeHasAFourByteHeader) {
  // One byte a pixel, with both end columns and rows counted: 600 - 300 + 1 = 301 and 210 - 10 + 1
  // = 201.
  EXPECT_EQ(ImageSize(300, 10, 600, 210), 4u + 301u * 201u);
  EXPECT_EQ(ImageSize(600, 210, 300, 10), 4u + 301u * 201u);
  EXPECT_EQ(ImageSize(5, 5, 5, 5), 5u);
  EXPECT_EQ(ImageSize(-32768, -32768, 32767, 32767), 0xFFFFFFFFu);  // saturates
}

TEST_F(Page, ImageCopyRoundTrip) {
  for (int i = 0; i < kPageWidth * kPageHeight; ++i) {
    // Neighbours along a row differ, and so do neighbouring rows: 640 * 31 is a multiple of 16, so
    // without the i / 640 term all rows would be alike and a copy displaced by whole rows would
    // pass.
    curvatel::test::SetPixelAt(*page, static_cast<size_t>(i), (i * 31 + i / 640) % 16);
  }
  const auto beforeCopy = curvatel::test::PixelsOf(*page);
  const pc::PagePixels& before = *beforeCopy;
  std::vector<uint8_t> buffer(ImageSize(300, 10, 600, 210));
  // The corners are passed bottom right first, yet the image must start at the top left one.
  GetImage(*page, 600, 210, 300, 10, buffer.data());
  // The header holds the width and then the height, each less one, as 16-bit numbers with the low
  // byte first: 300 is the bytes 44 and 1. The pixels follow row by row.
  EXPECT_EQ(buffer[0] | buffer[1] << 8, 300);
  EXPECT_EQ(buffer[2] | buffer[3] << 8, 200);
  EXPECT_EQ(buffer[4], before[10 * 640 + 300]);
  EXPECT_EQ(buffer.back(), before[210 * 640 + 600]);

  curvatel::test::FillPage(*page, 0);
  PutImage(*page, 300, 10, buffer.data());
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      const bool inside = x >= 300 && x <= 600 && y >= 10 && y <= 210;
      ASSERT_EQ(page->Pixel(x, y), inside ? before[y * 640 + x] : 0) << x << "," << y;
    }
  }
}

// The page holds two pixels a byte: texts, runs and images that start or end at an odd
// column share a byte with a neighbour that must keep its colour.
TEST_F(Page, OddColumnsKeepTheirNeighbours) {
  // An even and an odd start. The line and the image are 5 pixels wide, so one of their ends
  // splits a pair whichever column they start at; the 8-pixel text splits one at both ends or at
  // neither.
  for (const int left : {100, 101}) {
    SCOPED_TRACE(left);
    curvatel::test::FillPage(*page, 3);
    page->drawColour = 14;
    DrawText(*page, static_cast<int16_t>(left), 50, "\xdb");  // a solid block: 8 x 8 set
    DrawLine(*page, static_cast<int16_t>(left), 70, static_cast<int16_t>(left + 4), 70);
    std::vector<uint8_t> image(ImageSize(0, 0, 4, 1));
    image[0] = 4;  // 5 x 2 pixels, numbered 4 to 13
    image[2] = 1;
    for (size_t i = 4; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i);
    PutImage(*page, static_cast<int16_t>(left), 90, image.data());
    // Two columns more on either side of the text, where the background 3 must survive.
    for (int x = left - 2; x < left + 10; ++x) {
      const bool inText = x >= left && x < left + 8;
      const bool inRun = x >= left && x <= left + 4;
      for (int y = 49; y <= 58; ++y) {
        EXPECT_EQ(page->Pixel(x, y), inText && y >= 50 && y < 58 ? 14 : 3) << x << "," << y;
      }
      EXPECT_EQ(page->Pixel(x, 70), inRun ? 14 : 3) << x;
      for (int y = 90; y <= 91; ++y) {
        // Follows the numbering of the image: the third pixel of its second row is 4 + 5 + 2 = 11.
        EXPECT_EQ(page->Pixel(x, y), inRun ? 4 + (y - 90) * 5 + (x - left) : 3) << x << "," << y;
      }
    }
    std::vector<uint8_t> copy(image.size());
    GetImage(*page, static_cast<int16_t>(left), 90, static_cast<int16_t>(left + 4), 91,
             copy.data());
    EXPECT_EQ(copy, image);
  }
}

TEST_F(Page, ImageCopyOffThePage) {
  curvatel::test::FillPage(*page, 5);
  std::vector<uint8_t> buffer(ImageSize(-2, -1, 1, 0));
  GetImage(*page, -2, -1, 1, 0, buffer.data());
  // Pixels off the page are read as 0. The row y -1 is all zeros; in row 0 the columns -2 and -1
  // are zeros and the columns 0 and 1 hold the page's 5.
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 4, buffer.end()),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 5, 5}));

  curvatel::test::FillPage(*page, 0);
  // The two 5s of the image would fall on columns 640 and 641 of row 479. They must be dropped, so
  // what lands on the page is zeros only.
  PutImage(*page, 638, 478, buffer.data());  // rows 478-479, columns 638-641
  EXPECT_EQ(page->Pixel(638, 478), 0);
  EXPECT_EQ(page->Pixel(638, 479), 0);
  PutImage(*page, -3, 0, buffer.data());  // only the last column lands, at x 0
  EXPECT_EQ(page->Pixel(0, 1), 5);
  EXPECT_EQ(page->Pixel(0, 0), 0);
  // The image's far columns and rows pass 32767, where a 16-bit sum would turn negative. Nothing
  // may be drawn, so the pixel at (0, 1) remains the only one lit.
  PutImage(*page, 32767, 32767, buffer.data());
  EXPECT_EQ(Lit().size(), 1u);
}

}  // namespace
}  // namespace pc
