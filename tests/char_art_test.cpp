// The graph page in a terminal that shows no images: braille art with the page's texts
// printed over it. The renderer on real pages of the program (curve coverage, colours,
// text placement), and the real executable on a pseudo terminal behind libvterm, whose
// cells must hold every text of the headless run's snapshot, in its colour.
//
// With CURVATEL_SCREENSHOTS set to a folder, the terminal tests also leave a picture of
// each page there (char-art-<page>-<columns>x<rows>.png).
#include "frontends/terminal/char_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "frontends/terminal/art_canvas.h"
#include "frontends/terminal/page_image.h"
#include "frontends/terminal/text_overlay.h"
#include "pc/cp437.h"
#include "pc/graphics_page.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"
#include "terminal/pty_session.h"
#include "terminal/screen_picture.h"

namespace curvatel::terminal {
namespace {

// Keys from the start to a graph page, and a text that only that page of the keys'
// pages has.
struct PageCase {
  const char* name;
  const char* keys;
  const char* text;
};
const PageCase kSinPage = {"sin", "\n1\n", "Tabella dei calcoli"};
const PageCase kFullListPage = {"full-list", "\n14\n", "Lista completa dei calcoli"};
// Function two the same as function one: every column is an intersection, a page full
// of lines and most of them below it.
const PageCase kManyLinesPage = {"many-lines", "\n11\nsin(x)\n12\n10\n",
                                 "Intersezioni delle due curve"};
// The graph of function one, then the full list over it.
const PageCase kGraphAndListPage = {"graph-and-list", "\n1\n 14\n", "Lista completa dei calcoli"};
// Function one x*x and its first derivative in light red: the straight line y = 2x; then
// the full list over it.
const PageCase kSlopePage = {"slope", "\n8\nx*x\n14\n2\n12\n", "Tabella dei calcoli"};
const PageCase kSlopeListPage = {"slope-list", "\n8\nx*x\n14\n2\n12\n 14\n",
                                 "Lista completa dei calcoli"};
constexpr int kSlopeColour = 12;

constexpr int kSinColour = 11;  // function one's colour at start

// The last graphics page that the program showed on these keys.
pc::GraphicsPage PageOf(const PageCase& c) {
  pc::GraphicsPage page;
  bool seen = false;
  RunHeadlessSession(c.keys, [&](int, const pc::Machine& machine, int) {
    if (machine.mode == pc::ScreenMode::Graphics) {
      page = machine.page;
      seen = true;
    }
  });
  EXPECT_TRUE(seen) << c.name;
  return page;
}

ImageLayout ArtLayout(int columns, int rows) {
  return LayoutPage(ImageProtocol::Symbols, {columns, rows, 0, 0});
}

// The dot (across or down) that page pixel p falls in, when n dots share `pixels`
// pixels as the renderer shares them (dot i starts at pixel i * pixels / n).
int DotOf(int p, int n, int pixels) {
  return ((p + 1) * n + pixels - 1) / pixels - 1;
}

struct Coverage {
  double withinOneCell = 0;  // share of curve pixels with a curve cell at most one cell away
  double ownDot = 0;         // share whose own dot is lit in the curve's colour
};

// The dot row that page row y falls in, rows as the art chose them (each row's page rows
// shared evenly among its four dot rows).
int DotRowOf(int y, const ArtRows& rows) {
  const int row = rows.RowOf(y);
  const int top = rows.top[static_cast<size_t>(row)];
  const int height = rows.top[static_cast<size_t>(row) + 1] - top;
  int dy = 0;
  while (dy < 3 && top + (dy + 1) * height / 4 <= y) ++dy;
  return row * 4 + dy;
}

// How well the art of the page at this art size keeps the pixels of `colour` in the
// GraphArea.
Coverage CurveCoverage(const pc::GraphicsPage& page, int colour, int artColumns, int artRows) {
  ArtCanvas canvas(artColumns, artRows + 1);
  DrawCharArtPage(page, artColumns, artRows, canvas);
  const ArtRows rows = CharArtRowsOf(page, artColumns, artRows);
  auto curveCell = [&](int column, int row) {
    if (column < 0 || row < 0 || column >= artColumns || row >= artRows) return false;
    const ArtCell& cell = canvas.At(column, row);
    return cell.kind == ArtCellKind::Braille && cell.colour == colour && cell.value != 0;
  };
  int pixels = 0;
  int near = 0;
  int own = 0;
  for (int y = 10; y <= 210; ++y) {
    for (int x = 300; x <= 600; ++x) {
      if (page.Pixel(x, y) != colour) continue;
      ++pixels;
      const int dotX = DotOf(x, artColumns * 2, pc::kPageWidth);
      const int dotY = DotRowOf(y, rows);
      const int column = dotX / 2;
      const int row = dotY / 4;
      bool found = false;
      for (int dr = -1; dr <= 1 && !found; ++dr) {
        for (int dc = -1; dc <= 1 && !found; ++dc) found = curveCell(column + dc, row + dr);
      }
      near += found;
      own += curveCell(column, row) &&
             (canvas.At(column, row).value & kBrailleDot[dotX % 2][dotY % 4]) != 0;
    }
  }
  EXPECT_GT(pixels, 250);
  return {static_cast<double>(near) / pixels, static_cast<double>(own) / pixels};
}

TEST(CharArt, KeepsTheCurveAtEveryTerminalSize) {
  const pc::GraphicsPage page = PageOf(kSinPage);
  struct Case {
    int columns, rows;  // the terminal
  };
  for (const Case c : {Case{80, 25}, Case{69, 24}, Case{120, 40}, Case{200, 60}, Case{40, 15}}) {
    const ImageLayout art = ArtLayout(c.columns, c.rows);
    const Coverage coverage = CurveCoverage(page, kSinColour, art.width, art.height);
    RecordProperty("coverage_" + std::to_string(c.columns) + "x" + std::to_string(c.rows),
                   std::to_string(coverage.withinOneCell));
    std::printf("terminal %dx%d, art %dx%d: %.1f %% within one cell, %.1f %% on their own dot\n",
                c.columns, c.rows, art.width, art.height, 100 * coverage.withinOneCell,
                100 * coverage.ownDot);
    EXPECT_GE(coverage.withinOneCell, 0.75) << c.columns << "x" << c.rows;
    EXPECT_GE(coverage.ownDot, 0.75) << c.columns << "x" << c.rows;
  }
}

// A page with these texts drawn on it in their colours.
pc::GraphicsPage PageWithTexts(const std::vector<pc::DrawnText>& texts) {
  pc::GraphicsPage page;
  for (const pc::DrawnText& t : texts) {
    page.drawColour = t.colour;
    pc::DrawText(page, t.x, t.y, t.text);
  }
  return page;
}

// Row `row` of the canvas from `column`, `length` cells, as code page 437 text ('.' for
// a cell that is not text), and whether all of them are text in `colour`.
std::string CanvasText(const ArtCanvas& canvas, int column, int row, int length) {
  std::string out;
  for (int c = column; c < column + length && c < canvas.Columns(); ++c) {
    const ArtCell& cell = canvas.At(c, row);
    out += cell.kind == ArtCellKind::Text ? static_cast<char>(cell.value) : '.';
  }
  return out;
}

TEST(CharArtTexts, NothingOverwritesAnything) {
  // 64 x 24 cells of art: 10 x 20 page pixels a cell.
  const pc::GraphicsPage page = PageWithTexts({
      {0, 0, 10, "AAAA"},
      {16, 2, 12, "BBBB"},           // the same row, sharing a cell: one row down
      {200, 0, 13, "CC"},            // the same row, apart: stays
      {0, 10, 14, "DDD"},            // row 0 taken, row 1 too (B): row 2
      {600, 100, 15, "0123456789"},  // cut where the page cuts it
      {20, 480, 15, "below"},        // off the page
      {20, -8, 15, "above"},
      {100, -4, 9, "half"},  // partly above: still on the page
  });
  ArtCanvas canvas(80, 25);
  DrawCharArtPage(page, 64, 24, canvas);
  EXPECT_EQ(CanvasText(canvas, 0, 0, 4), "AAAA");
  EXPECT_EQ(CanvasText(canvas, 2, 1, 4), "BBBB");
  EXPECT_EQ(CanvasText(canvas, 20, 0, 2), "CC");
  EXPECT_EQ(CanvasText(canvas, 0, 2, 3), "DDD");
  // Below the marks the page is spread over the rows left, so the row is the art's.
  EXPECT_EQ(CanvasText(canvas, 60, CharArtRowsOf(page, 64, 24).RowOf(104), 6), "01234.");
  EXPECT_EQ(CanvasText(canvas, 10, 0, 4), "half");
  EXPECT_EQ(canvas.At(2, 1).colour, 12);
  EXPECT_EQ(canvas.At(0, 2).colour, 14);
  int textCells = 0;
  for (int r = 0; r < canvas.Rows(); ++r) {
    for (int c = 0; c < canvas.Columns(); ++c)
      textCells += canvas.At(c, r).kind == ArtCellKind::Text;
  }
  EXPECT_EQ(textCells, 4 + 4 + 2 + 3 + 5 + 4);
  // The texts' own pixels are not drawn again as art beside them.
  for (int r = 0; r < canvas.Rows(); ++r) {
    for (int c = 0; c < canvas.Columns(); ++c) {
      EXPECT_NE(canvas.At(c, r).kind, ArtCellKind::Braille) << c << ", " << r;
    }
  }
}

TEST(CharArtTexts, TextsThatDoNotFitAreShownInParts) {
  // Ten lines 12 pixels apart, in no box, in a terminal of 5 rows: four rows of art, and
  // the last row for the notice of the part that follows; parts of four, four and two.
  std::vector<pc::DrawnText> lines;
  for (int i = 0; i < 10; ++i) {
    lines.push_back({5, static_cast<int16_t>(12 * i), 10, "riga" + std::to_string(i)});
  }
  const pc::GraphicsPage page = PageWithTexts(lines);
  struct Case {
    int part;
    std::vector<std::string> rows;  // the lines on rows 0, 1, ...
    std::string notice;             // on the last row
  };
  const std::vector<Case> cases = {
      {0, {"riga0", "riga1", "riga2", "riga3"}, "Batti un tasto per il seguito (1 di 3)"},
      {1, {"riga4", "riga5", "riga6", "riga7"}, "Batti un tasto per il seguito (2 di 3)"},
      {2, {"riga8", "riga9", ".....", "....."}, ""},
      {7, {"riga8", "riga9", ".....", "....."}, ""},  // beyond the last: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    ArtCanvas canvas(80, 5);
    const PlacedTexts placed = DrawCharArtPage(page, 53, 4, canvas, c.part);
    EXPECT_EQ(placed.parts, 3);
    EXPECT_EQ(placed.hidden, 0);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(CanvasText(canvas, 0, static_cast<int>(r), 5), c.rows[r]) << r;
    }
    EXPECT_EQ(CanvasText(canvas, 0, 4, 80), c.notice + std::string(80 - c.notice.size(), '.'));
  }
  EXPECT_EQ(NextPartNotice(0, 3), "Batti un tasto per il seguito (1 di 3)");

  // The notice is cut to the terminal's width, its last column left free.
  ArtCanvas narrow(20, 5);
  DrawCharArtPage(page, 20, 4, narrow);
  EXPECT_EQ(CanvasText(narrow, 0, 4, 20), NextPartNotice(0, 3).substr(0, 19) + ".");

  // Where some text finds no row at all, the last row says how many.
  EXPECT_EQ(HiddenLinesNotice(6), "6 righe non mostrate: una finestra pi\x97 alta le mostra");
  EXPECT_EQ(HiddenLinesNotice(1), "1 riga non mostrata: una finestra pi\x97 alta la mostra");
}

TEST(CharArtTexts, EachTextStaysBetweenTheBordersOfItsBox) {
  // A box from page row 100 to 140 with three lines 12 pixels apart, the last of them
  // close to its bottom border, and a box of one line over the same rows beside it; 24
  // rows of art, 20 page rows each by default. Each text lies strictly between the rows
  // of its box's borders, the three lines on consecutive rows.
  pc::GraphicsPage page;
  auto box = [&page](int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) {
      test::SetPixel(page, x, y0, 15);
      test::SetPixel(page, x, y1, 15);
    }
    for (int y = y0; y <= y1; ++y) {
      test::SetPixel(page, x0, y, 15);
      test::SetPixel(page, x1, y, 15);
    }
  };
  box(0, 100, 200, 140);
  box(300, 100, 600, 140);
  for (const pc::DrawnText& t : std::vector<pc::DrawnText>{{8, 106, 10, "uno"},
                                                           {8, 118, 10, "due"},
                                                           {8, 130, 10, "tre"},
                                                           {310, 130, 12, "accanto"}}) {
    page.drawColour = t.colour;
    pc::DrawText(page, t.x, t.y, t.text);
  }
  ArtCanvas canvas(80, 25);
  const PlacedTexts placed = DrawCharArtPage(page, 80, 24, canvas);
  EXPECT_EQ(placed.parts, 1);
  const ArtRows rows = CharArtRowsOf(page, 80, 24);
  const int top = rows.RowOf(100);
  const int bottom = rows.RowOf(140);
  EXPECT_GE(bottom - top - 1, 3);
  int first = -1;
  for (int r = 0; r < canvas.Rows(); ++r) {
    if (CanvasText(canvas, 1, r, 3) == "uno") first = r;
  }
  ASSERT_GT(first, top);
  EXPECT_EQ(CanvasText(canvas, 1, first + 1, 3), "due");
  EXPECT_EQ(CanvasText(canvas, 1, first + 2, 3), "tre");
  EXPECT_LT(first + 2, bottom);
  int beside = -1;
  for (int r = 0; r < canvas.Rows(); ++r) {
    if (CanvasText(canvas, 39, r, 7) == "accanto") beside = r;  // (310 + 4) / 8
  }
  EXPECT_GT(beside, top);
  EXPECT_LT(beside, bottom);
}

TEST(CharArtTexts, TheBottomRightCellStaysEmpty) {
  // A text on the last row that reaches the last column would make some terminals
  // scroll: it is cut one cell short.
  const pc::GraphicsPage page =
      PageWithTexts({{0, 470, 15, "yy"}, {0, 470, 15, std::string(80, 'x')}});
  ArtCanvas canvas(10, 5);
  DrawCharArtPage(page, 10, 4, canvas);
  EXPECT_EQ(CanvasText(canvas, 0, 3, 10), "yy........");
  EXPECT_EQ(CanvasText(canvas, 0, 4, 10), "xxxxxxxxx.");
}

TEST(CharArt, OutputHoldsNoControlButItsOwn) {
  // Code page 437 characters whose codes are controls (27 is an arrow, 7 a dot), as a
  // function text could put them on the page.
  const pc::GraphicsPage page = PageWithTexts({{310, 290, 10,
                                                "y=\x1b[31m\x07\x9b"
                                                "2J"}});
  const std::string out = CharArtPage(page, 64, 24, 80, 25);
  static const std::regex own("\x1b\\[(\\d+;\\d+H|[0-9;]*m)");
  const std::string rest = std::regex_replace(out, own, "");
  for (const unsigned char c : rest) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
  EXPECT_NE(rest.find("y=\xE2\x86\x90[31m\xE2\x80\xA2\xC2\xA2"
                      "2J"),
            std::string::npos)
      << rest;
}

TEST(CharArt, TheRarerColourWinsACellAndLightsOnlyItsDots) {
  // A dense grid in colour 7, a frame line in 14 across it, a thin curve in 11 that
  // meets both.
  pc::GraphicsPage page;
  auto set = [&page](int x, int y, int colour) { test::SetPixel(page, x, y, colour); };
  for (int y = 0; y < pc::kPageHeight; ++y) {
    for (int x = 0; x < pc::kPageWidth; ++x) {
      if (x % 15 == 0 || y % 14 == 0) set(x, y, 7);
    }
  }
  for (int x = 0; x < pc::kPageWidth; ++x) set(x, 240, 14);
  for (int y = 0; y < pc::kPageHeight; ++y) set(637, y, 14);
  // Down 40 page rows in 40 columns, again and again: in the cells of row 12 (page rows
  // 240 to 259) in the right half of every 40 columns.
  for (int x = 0; x < pc::kPageWidth; ++x) set(x, 220 + x % 40, 11);
  ArtCanvas canvas(64, 24);
  DrawCharArtPage(page, 64, 24, canvas);
  for (int column = 0; column < 63; ++column) {
    // The curve where it is, else the frame line (its top dots only), never the grid.
    const ArtCell& line = canvas.At(column, 12);
    EXPECT_EQ(line.kind, ArtCellKind::Braille);
    EXPECT_EQ(line.colour, column % 4 >= 2 ? 11 : 14) << column;
    if (line.colour == 14) {
      EXPECT_EQ(line.value, 0x01 | 0x08) << column;
    }
    EXPECT_EQ(canvas.At(column, 11).colour, column % 4 < 2 ? 11 : 7) << column;
  }
}

TEST(CharArt, CurvesThatShareCellsTakeThemByTurns) {
  // Two or three curves across the page two pixels apart, over a dense grid: in one row of
  // cells (20 page rows each), each curve's colour every second or third cell along
  // them, with its own dots only; the grid never.
  for (const std::vector<int>& colours : {std::vector<int>{11, 13}, std::vector<int>{11, 13, 14}}) {
    SCOPED_TRACE(colours.size());
    pc::GraphicsPage page;
    for (int y = 0; y < pc::kPageHeight; ++y) {
      for (int x = 0; x < pc::kPageWidth; ++x) {
        if (x % 15 == 0 || y % 14 == 0) test::SetPixel(page, x, y, 7);
      }
    }
    for (size_t i = 0; i < colours.size(); ++i) {
      for (int x = 0; x < pc::kPageWidth; ++x) {
        test::SetPixel(page, x, static_cast<int>(201 + 2 * i), colours[i]);
      }
    }
    ArtCanvas canvas(64, 24);
    DrawCharArtPage(page, 64, 24, canvas);
    // Page rows 200 to 219 are cell row 10; 201, 203, 205 its dot rows 0, 0, 1 (5 rows each).
    std::vector<int> seen;
    for (int column = 0; column < 64; ++column) {
      const ArtCell& cell = canvas.At(column, 10);
      ASSERT_EQ(cell.kind, ArtCellKind::Braille) << column;
      EXPECT_EQ(cell.colour, colours[static_cast<size_t>(column) % colours.size()]) << column;
      const size_t which = static_cast<size_t>(
          std::find(colours.begin(), colours.end(), cell.colour) - colours.begin());
      const int dotRow = (1 + 2 * static_cast<int>(which)) / 5;
      EXPECT_EQ(cell.value, kBrailleDot[0][dotRow] | kBrailleDot[1][dotRow]) << column;
    }
  }
}

TEST(CharArt, HugeTerminalsAreBoundedInAdvance) {
  const ArtCanvas huge(1 << 20, -5);
  EXPECT_EQ(huge.Columns(), kMaxCanvasColumns);
  EXPECT_EQ(huge.Rows(), 1);
  // Art larger than one dot a page pixel is kept at that size, and the texts go over it
  // where it is.
  const pc::GraphicsPage page = PageWithTexts({{320, 240, 15, "centre"}});
  ArtCanvas canvas(5000, 5000);
  DrawCharArtPage(page, 1600, 600, canvas);
  // The middle of its first character, (324, 244), is in cell (162, 61) of 320 x 120.
  EXPECT_EQ(CanvasText(canvas, 162, 61, 6), "centre");
  EXPECT_LT(CharArtPage(page, 1600, 600, 5000, 5000).size(), 1000u);
}

// ---------------------------------------------------------------------------------
// The real executable on a terminal without images

using test::PtySession;

std::u32string Utf32(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) out += pc::DecodeUtf8(utf8);
  return out;
}

// The part of a snapshot text that the page shows: the characters that start on it.
std::u32string ShownPart(const test::ShownText& text) {
  if (text.y <= -8 || text.y >= pc::kPageHeight || text.x >= pc::kPageWidth || text.x < 0) {
    return {};
  }
  const std::u32string all = Utf32(text.text);
  return all.substr(0, static_cast<size_t>((pc::kPageWidth - text.x + 7) / 8));
}

bool IsBraille(char32_t c) {
  return c > 0x2800 && c <= 0x28FF;
}

// Runs the program on the page's keys in a terminal of this size, until the page with
// its prompt is there.
void OpenPage(PtySession& s, const PageCase& page) {
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Batti") != std::string::npos; }));
  s.Type(page.keys);
  ASSERT_TRUE(s.WaitFor([&] {
    const std::string screen = s.ScreenText();
    return !s.CursorVisible() && screen.find(page.text) != std::string::npos &&
           screen.find("Batti un tasto per continuare") != std::string::npos;
  })) << s.ScreenText();
  s.Pump(100);  // the rest of the page, if any
  if (const char* dir = std::getenv("CURVATEL_SCREENSHOTS"); dir != nullptr && *dir != '\0') {
    const std::string path = std::string(dir) + "/char-art-" + page.name + "-" +
                             std::to_string(s.Columns()) + "x" + std::to_string(s.Rows()) + ".png";
    EXPECT_TRUE(test::WriteScreenPicture(s, path)) << path;
  }
}

// Where each shown text of the snapshot is in the terminal's cells: spelt exactly, every
// character in the text's colour, from the column of its place on the page (within one
// cell; the art spans the terminal's width), on any row; each in cells of its own. Texts
// not found are counted.
struct FoundText {
  size_t index = 0;  // in the snapshot's texts
  int column = 0;    // from 1
  int row = 0;
  int length = 0;
};

struct TextsFound {
  int shown = 0;  // texts the page shows
  int found = 0;
  std::vector<std::string> missing;
  std::vector<FoundText> where;
};

TextsFound FindTexts(const PtySession& s, const test::Snapshot& snapshot) {
  const ImageLayout art = ArtLayout(s.Columns(), s.Rows());
  std::set<std::pair<int, int>> used;  // (row, column) of cells taken by a text found
  TextsFound result;
  for (size_t t = 0; t < snapshot.texts.size(); ++t) {
    const test::ShownText& text = snapshot.texts[t];
    const std::u32string want = ShownPart(text);
    if (want.empty()) continue;
    ++result.shown;
    const int column = (text.x + 4) * art.width / pc::kPageWidth + 1;
    bool found = false;
    for (int r = 1; r <= s.Rows() && !found; ++r) {
      for (int c = std::max(1, column - 1); c <= column + 1 && !found; ++c) {
        if (c + static_cast<int>(want.size()) - 1 > s.Columns()) break;
        bool same = true;
        for (size_t i = 0; i < want.size() && same; ++i) {
          const int at = c + static_cast<int>(i);
          const test::EmulatorCell cell = s.Cell(at, r);
          same = cell.ch == want[i] && cell.colour == text.colour && !used.contains({r, at});
        }
        if (!same) continue;
        found = true;
        for (size_t i = 0; i < want.size(); ++i) used.insert({r, c + static_cast<int>(i)});
        result.where.push_back({t, c, r, static_cast<int>(want.size())});
      }
    }
    if (found) {
      ++result.found;
    } else {
      result.missing.push_back(text.text);
    }
  }
  return result;
}

// The box around a text on the page: the first lit pixel (texts' ink left out) left,
// right, above and below it; all -1 when the page has none on some side.
struct Box {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

Box BoxAround(const pc::PagePixels& pixels, const test::ShownText& text) {
  auto lit = [&](int x, int y) { return pixels[static_cast<size_t>(y) * pc::kPageWidth + x] != 0; };
  const int length = static_cast<int>(Utf32(text.text).size());
  const int middle = text.y + 4;
  const int x = text.x + 4;
  Box box;
  for (int at = text.x - 1; at >= 0 && box.left < 0; --at) box.left = lit(at, middle) ? at : -1;
  for (int at = text.x + 8 * length; at < pc::kPageWidth && box.right < 0; ++at) {
    box.right = lit(at, middle) ? at : -1;
  }
  for (int at = text.y - 1; at >= 0 && box.top < 0; --at) box.top = lit(x, at) ? at : -1;
  for (int at = text.y + 8; at < pc::kPageHeight && box.bottom < 0; ++at) {
    box.bottom = lit(x, at) ? at : -1;
  }
  if (box.left < 0 || box.right < 0 || box.top < 0 || box.bottom < 0) return {};
  return box;
}

bool IsBraille(char32_t c);

// Every text found that the page shows in a box is inside its box in the terminal too:
// left and right of it, past blanks, a braille cell of the border; above and below each
// of its characters, past blanks and texts of the same box (or of none: a list that
// runs past its box on the page), braille cells on one row, the border's, unbroken. Texts that
// overlap in columns keep their order down the page, and lines one below the other (12 pixels
// apart) are on consecutive rows.
void ExpectTextsInTheirBoxes(const PtySession& s, const test::Snapshot& snapshot,
                             const pc::GraphicsPage& page, const TextsFound& texts) {
  auto pixels = test::PixelsOf(page);
  RemoveTextInk(page, *pixels);
  std::map<std::pair<int, int>, Box> owner;  // (row, column) of each found text's cells
  std::vector<Box> boxes;
  for (const FoundText& f : texts.where) {
    boxes.push_back(BoxAround(*pixels, snapshot.texts[f.index]));
    for (int i = 0; i < f.length; ++i) owner[{f.row, f.column + i}] = boxes.back();
  }
  auto blank = [&](int column, int row) { return s.Cell(column, row).ch == U' '; };
  for (size_t n = 0; n < texts.where.size(); ++n) {
    const FoundText& f = texts.where[n];
    const Box& box = boxes[n];
    const std::string& name = snapshot.texts[f.index].text;
    if (box == Box{}) continue;
    int c = f.column - 1;
    while (c >= 1 && blank(c, f.row)) --c;
    EXPECT_TRUE(c >= 1 && IsBraille(s.Cell(c, f.row).ch)) << name << ": left border";
    c = f.column + f.length;
    while (c <= s.Columns() && blank(c, f.row)) ++c;
    EXPECT_TRUE(c <= s.Columns() && IsBraille(s.Cell(c, f.row).ch)) << name << ": right border";
    for (const int step : {-1, 1}) {
      std::set<int> borderRows;
      for (int column = f.column; column < f.column + f.length; ++column) {
        int r = f.row + step;
        while (r >= 1 && r <= s.Rows() &&
               (blank(column, r) || (owner.contains({r, column}) &&
                                     (owner[{r, column}] == box || owner[{r, column}] == Box{})))) {
          r += step;
        }
        borderRows.insert(r >= 1 && r <= s.Rows() && IsBraille(s.Cell(column, r).ch) ? r : -1);
      }
      EXPECT_EQ(borderRows.size(), 1u) << name << (step < 0 ? ": top border" : ": bottom border");
      EXPECT_FALSE(borderRows.contains(-1))
          << name << (step < 0 ? ": top border" : ": bottom border");
    }
  }
  for (const FoundText& a : texts.where) {
    for (const FoundText& b : texts.where) {
      const test::ShownText& ta = snapshot.texts[a.index];
      const test::ShownText& tb = snapshot.texts[b.index];
      const bool overlap = a.column < b.column + b.length && b.column < a.column + a.length;
      if (!overlap || ta.y >= tb.y) continue;
      EXPECT_LT(a.row, b.row) << ta.text << " / " << tb.text;
      if (ta.x == tb.x && tb.y - ta.y == 12) {
        EXPECT_EQ(b.row, a.row + 1) << ta.text << " / " << tb.text;
      }
    }
  }
}

const test::Snapshot& LastPage(const test::HeadlessRun& run) {
  for (auto it = run.snapshots.rbegin(); it != run.snapshots.rend(); ++it) {
    if (it->IsGraphics()) return *it;
  }
  throw std::runtime_error("no graphics page in the run");
}

bool NextPartFollows(const PtySession& s) {
  return s.ScreenText(s.Rows()).starts_with("Batti un tasto per il seguito");
}

// Every part of the page the terminal shows, a key pressed after each but the last: the
// texts found on any part, each part's texts inside their boxes when `boxes`.
struct PartsSeen {
  int parts = 0;
  int shown = 0;
  std::set<size_t> found;  // indices in the snapshot's texts
  std::vector<std::string> missing;
};

PartsSeen ReadEveryPart(PtySession& s, const test::Snapshot& snapshot, const pc::GraphicsPage& page,
                        bool boxes) {
  PartsSeen seen;
  for (;;) {
    ++seen.parts;
    const TextsFound texts = FindTexts(s, snapshot);
    seen.shown = texts.shown;
    for (const FoundText& f : texts.where) seen.found.insert(f.index);
    if (boxes) ExpectTextsInTheirBoxes(s, snapshot, page, texts);
    EXPECT_EQ(s.ScreenText().find("non mostrat"), std::string::npos) << s.ScreenText();
    if (!NextPartFollows(s) || seen.parts > 10) break;
    const std::string before = s.ScreenText(s.Rows());
    s.Type(" ");
    EXPECT_TRUE(s.WaitFor([&] { return s.ScreenText(s.Rows()) != before; })) << s.ScreenText();
    s.Pump(100);
  }
  for (size_t t = 0; t < snapshot.texts.size(); ++t) {
    if (!ShownPart(snapshot.texts[t]).empty() && !seen.found.contains(t)) {
      seen.missing.push_back(snapshot.texts[t].text);
    }
  }
  return seen;
}

TEST(CharArtTerminal, EveryTextOfThePageIsThereInItsColourInsideItsBox) {
  struct Case {
    PageCase page;
    int columns, rows;
    bool boxes = true;  // false: on the page itself the list runs over its box's border
  };
  const std::vector<Case> cases = {
      {kSinPage, 80, 25},           {kSinPage, 100, 37},          {kSinPage, 120, 40},
      {kFullListPage, 80, 25},      {kFullListPage, 120, 40},     {kManyLinesPage, 120, 40, false},
      {kGraphAndListPage, 80, 25},  {kGraphAndListPage, 100, 37}, {kGraphAndListPage, 120, 40},
      {kGraphAndListPage, 160, 50}, {kSlopePage, 80, 25},         {kSlopePage, 120, 40},
      {kSlopeListPage, 80, 25},     {kSlopeListPage, 120, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page.name) + " " + std::to_string(c.columns) + "x" +
                 std::to_string(c.rows));
    const test::HeadlessRun headless = test::RunHeadless(c.page.keys);
    const test::Snapshot& snapshot = LastPage(headless);
    PtySession s(c.columns, c.rows);
    OpenPage(s, c.page);
    const PartsSeen seen = ReadEveryPart(s, snapshot, PageOf(c.page), c.boxes);
    EXPECT_GT(seen.shown, 5);
    EXPECT_TRUE(seen.missing.empty())
        << "missing: " << ::testing::PrintToString(seen.missing) << "\n"
        << s.ScreenText();
  }
}

TEST(CharArtTerminal, AListTooLongForItsBoxIsShownInParts) {
  // The full list of sin(x) has 27 lines, more than its box has rows at 80 x 25.
  const test::HeadlessRun headless = test::RunHeadless(kFullListPage.keys);
  const test::Snapshot& snapshot = LastPage(headless);
  PtySession s(80, 25);
  OpenPage(s, kFullListPage);
  const std::string first = "Batti un tasto per il seguito (1 di 2)";
  EXPECT_EQ(s.ScreenText(25).substr(0, first.size()), first) << s.ScreenText();
  // The results panel is on every part.
  const TextsFound texts = FindTexts(s, snapshot);
  for (const char* panel : {"Tabella dei calcoli", "Intervallo asse x: [-10.00; 10.00]",
                            "Funzione uno y=sin(x)", "Batti un tasto per continuare "}) {
    EXPECT_EQ(std::find(texts.missing.begin(), texts.missing.end(), panel), texts.missing.end())
        << panel;
  }
  const PartsSeen seen = ReadEveryPart(s, snapshot, PageOf(kFullListPage), true);
  EXPECT_EQ(seen.parts, 2);
  EXPECT_TRUE(seen.missing.empty()) << ::testing::PrintToString(seen.missing);
  // On the last part the key is the program's again: back to the menu.
  s.Type(" ");
  EXPECT_TRUE(s.WaitFor([&] {
    return s.ScreenText().find("scegli un programma") != std::string::npos;
  })) << s.ScreenText();

  // The same page again starts from its first part; a taller window shows it whole.
  s.Type("14\r");
  EXPECT_TRUE(s.WaitFor([&] { return NextPartFollows(s); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText(25).substr(0, first.size()), first);
  s.Resize(120, 40);
  EXPECT_TRUE(s.WaitFor([&] { return FindTexts(s, snapshot).found == seen.shown; }))
      << s.ScreenText();
  EXPECT_FALSE(NextPartFollows(s));
}

TEST(CharArtTerminal, TheGraphKeepsItsProportionsWhateverTheTexts) {
  // The line y = 2x across the graph, alone and with the full list beside it: the graph's
  // rows all of one height (within a page row), and the line climbs as many rows over
  // its half left of the y axis as over its half right of it (within one row).
  for (const PageCase& page : {kSlopePage, kSlopeListPage}) {
    for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}}) {
      SCOPED_TRACE(std::string(page.name) + " " + std::to_string(columns) + "x" +
                   std::to_string(rows));
      const ImageLayout art = ArtLayout(columns, rows);
      const ArtRows artRows = CharArtRowsOf(PageOf(page), art.width, art.height);
      int lowest = pc::kPageHeight;
      int highest = 0;
      for (int r = artRows.RowOf(10) + 1; r < artRows.RowOf(210); ++r) {
        const auto at = static_cast<size_t>(r);
        lowest = std::min(lowest, artRows.top[at + 1] - artRows.top[at]);
        highest = std::max(highest, artRows.top[at + 1] - artRows.top[at]);
      }
      EXPECT_LE(highest - lowest, 1) << lowest << " to " << highest;

      PtySession s(columns, rows);
      OpenPage(s, page);
      // The line's cells left and right of the y axis (page column 450).
      const int axis = 450 * art.width / pc::kPageWidth + 1;
      int top[2] = {rows, rows};
      int bottom[2] = {0, 0};
      for (int row = 1; row <= artRows.RowOf(210) + 1; ++row) {
        for (int column = 300 * art.width / pc::kPageWidth + 2;
             column < 600 * art.width / pc::kPageWidth; ++column) {
          const test::EmulatorCell cell = s.Cell(column, row);
          if (!IsBraille(cell.ch) || cell.colour != kSlopeColour || column == axis) continue;
          const int half = column < axis ? 0 : 1;
          top[half] = std::min(top[half], row);
          bottom[half] = std::max(bottom[half], row);
        }
      }
      const int left = bottom[0] - top[0];
      const int right = bottom[1] - top[1];
      std::printf(
          "%s at %dx%d: graph rows %d to %d page rows high, the line %d rows left of "
          "the axis, %d right\n",
          page.name, columns, rows, lowest, highest, left, right);
      EXPECT_GT(left, 3) << s.ScreenText();
      EXPECT_LE(std::abs(left - right), 1)
          << left << " rows left of the axis, " << right << " right\n"
          << s.ScreenText();
    }
  }
}

TEST(CharArtTerminal, BrailleCellsCarryTheCurve) {
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    PtySession s(columns, rows);
    OpenPage(s, kSinPage);
    const ImageLayout art = ArtLayout(columns, rows);
    const ArtRows artRows = CharArtRowsOf(PageOf(kSinPage), art.width, art.height);
    // Every cell column strictly inside the GraphArea has the curve in braille, and
    // only the art's cells hold braille.
    const int left = 300 * art.width / pc::kPageWidth + 1;
    const int right = 600 * art.width / pc::kPageWidth + 1;
    for (int column = 1; column <= columns; ++column) {
      bool curve = false;
      for (int row = 1; row <= rows; ++row) {
        const test::EmulatorCell cell = s.Cell(column, row);
        if (!IsBraille(cell.ch)) continue;
        EXPECT_TRUE(column <= art.width && row <= art.height) << column << ", " << row;
        curve = curve || (cell.colour == kSinColour && row <= artRows.RowOf(210) + 1);
      }
      if (column > left && column < right) {
        EXPECT_TRUE(curve) << "column " << column << "\n" << s.ScreenText();
      } else if (column < left || column > right) {
        EXPECT_FALSE(curve) << "column " << column << "\n" << s.ScreenText();
      }
    }
  }
}

TEST(CharArtTerminal, AWindowTooSmallForThePageGetsTheNoticeThenThePageAgain) {
  const test::HeadlessRun headless = test::RunHeadless(kSinPage.keys);
  const test::Snapshot& snapshot = LastPage(headless);
  PtySession s(80, 25);
  OpenPage(s, kSinPage);
  s.Resize(70, 20);
  EXPECT_TRUE(s.WaitFor([&] {
    const std::string screen = s.ScreenText();
    return screen.find("Curvatel ha bisogno di un terminale di almeno 80 x 25") !=
               std::string::npos &&
           screen.find("70 x 20") != std::string::npos;
  })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("Tabella"), std::string::npos) << s.ScreenText();
  s.Resize(80, 25);
  EXPECT_TRUE(s.WaitFor([&] {
    const TextsFound texts = FindTexts(s, snapshot);
    return texts.found == texts.shown;
  })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("ha bisogno"), std::string::npos);
}

// Function one in colour 6, the page's brown, then its graph.
const PageCase kBrownPage = {"brown", "\n8\nsin(x)\n6\n1\n", "Tabella dei calcoli"};

TEST(CharArtTerminal, ColoursAreThePagesOwnWhereTheTerminalTakesThem) {
  // The emulator answers the direct colour question (DECRQSS for SGR) with the colour
  // as given; a case may answer otherwise, or not at all ("") as terminals without the
  // question do.
  constexpr const char* kEmulators = nullptr;
  struct Case {
    const char* term;
    std::vector<std::string> env;
    const char* answer;    // kEmulators, or the answer to the question
    int paletteIndex;      // the curve's, or -1 for red, green and blue
    int red, green, blue;  // then these
  };
  const std::vector<Case> cases = {
      // The standard dark yellow, which stands for brown among the 16 colours.
      {"xterm", {}, "", 3, 0, 0, 0},
      {"linux", {}, kEmulators, 3, 0, 0, 0},  // not asked
      // 175, 95, 0 in the 256-colour cube: from terminfo, or from the answer.
      {"xterm-256color", {}, "", 130, 0, 0, 0},
      {"xterm", {}, "\x1bP1$r0;38:5:16m\x1b\\", 130, 0, 0, 0},
      // Exact: from COLORTERM, or from the answer.
      {"xterm-256color", {"COLORTERM=truecolor"}, "", -1, 170, 85, 0},
      {"xterm", {"COLORTERM=24bit"}, "", -1, 170, 85, 0},
      {"xterm", {}, kEmulators, -1, 170, 85, 0},
      {"xterm-256color", {}, "\x1bP1$r0;38:2::1:2:3m\x1b\\", -1, 170, 85, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        std::string(c.term) + (c.env.empty() ? "" : " " + c.env[0]) + " " +
        (c.answer == nullptr ? "emulator" : c.answer + std::min<size_t>(1, std::strlen(c.answer))));
    test::PtyOptions options;
    options.term = c.term;
    options.env = c.env;
    PtySession s(options);
    if (c.answer != nullptr) {
      // The emulator's own answers (its device attributes, its direct colour) replaced.
      if (*c.answer != '\0') s.AnswerQuery("\x1bP$qm\x1b\\", c.answer);
      s.AnswerQuery("\x1b[c", "\x1b[?62;22c");
    }
    OpenPage(s, kBrownPage);
    if (std::string_view(c.term) == "linux") {
      EXPECT_EQ(s.Output().find("\x1bP"), std::string::npos);
    }
    const ArtRows rows = CharArtRowsOf(PageOf(kBrownPage), 80, 24);
    int cells = 0;
    for (int row = 1; row <= rows.RowOf(210) + 1; ++row) {
      for (int column = 300 * 80 / pc::kPageWidth + 2; column < 600 * 80 / pc::kPageWidth;
           ++column) {
        const test::EmulatorCell cell = s.Cell(column, row);
        if (cell.colour != 6 || cell.ch == U' ') continue;
        ++cells;
        EXPECT_EQ(cell.paletteIndex, c.paletteIndex) << column << ", " << row;
        if (c.paletteIndex < 0) {
          EXPECT_EQ(cell.red, c.red);
          EXPECT_EQ(cell.green, c.green);
          EXPECT_EQ(cell.blue, c.blue);
        }
      }
    }
    EXPECT_GT(cells, 30) << s.ScreenText();
  }
}

TEST(CharArtTerminal, TheWholeWindowIsTheScreensBlackWhileTheProgramRuns) {
  test::PtyOptions options;
  options.columns = 120;
  options.rows = 40;
  options.lightTheme = true;
  PtySession s(options);
  auto allBlack = [&] {
    for (int row = 1; row <= s.Rows(); ++row) {
      for (int column = 1; column <= s.Columns(); ++column) {
        if (s.Cell(column, row).background != 0) return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Batti") != std::string::npos; }));
  s.Pump(100);
  EXPECT_TRUE(allBlack()) << "title";
  s.Type("\r");
  ASSERT_TRUE(
      s.WaitFor([&] { return s.ScreenText().find("scegli un programma") != std::string::npos; }));
  s.Pump(100);
  EXPECT_TRUE(allBlack()) << "menu";
  s.Type("1\r");
  ASSERT_TRUE(s.WaitFor([&] {
    return s.ScreenText().find("Batti un tasto per continuare") != std::string::npos &&
           !s.CursorVisible();
  }));
  s.Pump(100);
  EXPECT_TRUE(allBlack()) << "graph page";
  s.Type(" ");
  ASSERT_TRUE(
      s.WaitFor([&] { return s.ScreenText().find("scegli un programma") != std::string::npos; }));
  s.Pump(100);
  EXPECT_TRUE(allBlack()) << "menu again";
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
  // The terminal's own screen and colours again.
  EXPECT_FALSE(s.AltScreen());
  EXPECT_EQ(s.Cell(1, 1).background, -1);
  EXPECT_EQ(s.Cell(120, 40).background, -1);
}

}  // namespace
}  // namespace curvatel::terminal

namespace curvatel::terminal {
namespace {

TEST(CharArt, HalfBlocksLightTheHalvesThatHaveDots) {
  const uint8_t upper = kBrailleDot[0][0] | kBrailleDot[1][1];
  const uint8_t lower = kBrailleDot[1][3];
  const struct {
    uint8_t dots;
    char32_t block;
  } cases[] = {{0, U' '},
               {upper, U'\u2580'},
               {lower, U'\u2584'},
               {upper | lower, U'\u2588'},
               {0xFF, U'\u2588'}};
  for (const auto& c : cases) EXPECT_EQ(HalfBlockFor(c.dots), c.block) << int{c.dots};
}

TEST(CharArt, OnlyTheLinuxConsoleGetsBlocks) {
  const struct {
    const char* term;
    ArtGlyphs glyphs;
  } cases[] = {{"TERM=linux", ArtGlyphs::HalfBlocks},
               {"TERM=linux-16color", ArtGlyphs::HalfBlocks},
               {"TERM=xterm-256color", ArtGlyphs::Braille},
               {"TERM=linuxish", ArtGlyphs::Braille},
               {"LANG=C", ArtGlyphs::Braille}};
  for (const auto& c : cases) {
    const char* envp[] = {"HOME=/root", c.term, nullptr};
    EXPECT_EQ(ArtGlyphsFor(envp), c.glyphs) << c.term;
  }
}

bool IsBlock(char32_t c) {
  return c == U'\u2580' || c == U'\u2584' || c == U'\u2588';
}

// The Linux console's fonts have no braille: there the curve is drawn in half blocks,
// and the texts are still characters.
TEST(CharArtTerminal, TheLinuxConsoleGetsTheCurveInBlocks) {
  PtySession s(80, 25, "linux");
  OpenPage(s, kSinPage);
  const ImageLayout art = ArtLayout(80, 25);
  const int left = 300 * art.width / pc::kPageWidth + 1;
  const int right = 600 * art.width / pc::kPageWidth + 1;
  for (int column = 1; column <= 80; ++column) {
    bool curve = false;
    for (int row = 1; row <= 25; ++row) {
      const test::EmulatorCell cell = s.Cell(column, row);
      EXPECT_FALSE(IsBraille(cell.ch)) << column << ", " << row;
      // The grid is dots, never blocks, so that it does not fill the graph area.
      EXPECT_FALSE(IsBlock(cell.ch) && cell.colour == kGridGrey) << column << ", " << row;
      curve = curve || (IsBlock(cell.ch) && cell.colour == kSinColour);
    }
    if (column > left && column < right) {
      EXPECT_TRUE(curve) << "column " << column;
    }
  }
  EXPECT_NE(s.ScreenText().find("Funzione uno y=sin(x)"), std::string::npos) << s.ScreenText();
}

}  // namespace
}  // namespace curvatel::terminal
