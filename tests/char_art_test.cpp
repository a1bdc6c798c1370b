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
#include "terminal/pty_session.h"
#include "terminal/screen_picture.h"

namespace curvatel::terminal {
namespace {

// Keys from the start to a graph page, and the colour of its curve where it has one.
struct PageCase {
  const char* name;
  const char* keys;
};
const PageCase kSinPage = {"sin", "\n1\n"};
const PageCase kFullListPage = {"full-list", "\n14\n"};
// Function two the same as function one: every column is an intersection, a page full
// of lines and most of them below it.
const PageCase kManyLinesPage = {"many-lines", "\n11\nsin(x)\n12\n10\n"};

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

// How well the art of the page at this art size keeps the pixels of `colour` in the
// GraphArea.
Coverage CurveCoverage(const pc::GraphicsPage& page, int colour, int artColumns, int artRows) {
  ArtCanvas canvas(artColumns, artRows + 1);
  DrawCharArtPage(page, artColumns, artRows, canvas);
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
      const int dotY = DotOf(y, artRows * 4, pc::kPageHeight);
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

// ---------------------------------------------------------------------------------
// The real executable on a terminal without images

using testing::PtySession;

std::u32string Utf32(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) out += pc::DecodeUtf8(utf8);
  return out;
}

// The part of a snapshot text that the page shows: the characters that start on it.
std::u32string ShownPart(const testing::ShownText& text) {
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
    return !s.CursorVisible() &&
           s.ScreenText().find("Batti un tasto per continuare") != std::string::npos;
  })) << s.ScreenText();
  s.Pump(100);  // the rest of the page, if any
  if (const char* dir = std::getenv("CURVATEL_SCREENSHOTS"); dir != nullptr && *dir != '\0') {
    const std::string path = std::string(dir) + "/char-art-" + page.name + "-" +
                             std::to_string(s.Columns()) + "x" + std::to_string(s.Rows()) + ".png";
    EXPECT_TRUE(testing::WriteScreenPicture(s, path)) << path;
  }
}

// Where each shown text of the snapshot is in the terminal's cells: spelt exactly, every
// character in the text's colour, in the column of its place on the page (within one
// cell) and not above its row; each in cells of its own. Texts not found are counted.
struct TextsFound {
  int shown = 0;  // texts the page shows
  int found = 0;
  std::vector<std::string> missing;
};

TextsFound FindTexts(const PtySession& s, const testing::Snapshot& snapshot) {
  const ImageLayout art = ArtLayout(s.Columns(), s.Rows());
  std::set<std::pair<int, int>> used;  // (row, column) of cells taken by a text found
  TextsFound result;
  for (const testing::ShownText& text : snapshot.texts) {
    const std::u32string want = ShownPart(text);
    if (want.empty()) continue;
    ++result.shown;
    const int column = (text.x + 4) * art.width / pc::kPageWidth + 1;
    const int row = (text.y + 4) * art.height / pc::kPageHeight + 1;
    bool found = false;
    for (int r = row; r <= s.Rows() && !found; ++r) {
      for (int c = std::max(1, column - 1); c <= column + 1 && !found; ++c) {
        if (c + static_cast<int>(want.size()) - 1 > s.Columns()) break;
        bool same = true;
        for (size_t i = 0; i < want.size() && same; ++i) {
          const int at = c + static_cast<int>(i);
          const testing::EmulatorCell cell = s.Cell(at, r);
          same = cell.ch == want[i] && cell.colour == text.colour && !used.contains({r, at});
        }
        if (!same) continue;
        found = true;
        for (size_t i = 0; i < want.size(); ++i) used.insert({r, c + static_cast<int>(i)});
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

const testing::Snapshot& LastPage(const testing::HeadlessRun& run) {
  for (auto it = run.snapshots.rbegin(); it != run.snapshots.rend(); ++it) {
    if (it->IsGraphics()) return *it;
  }
  throw std::runtime_error("no graphics page in the run");
}

TEST(CharArtTerminal, EveryTextOfThePageIsThereInItsColour) {
  struct Case {
    PageCase page;
    int columns, rows;
  };
  const std::vector<Case> cases = {
      {kSinPage, 80, 25},
      {kSinPage, 120, 40},
      {kFullListPage, 120, 40},
      {kManyLinesPage, 120, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page.name) + " " + std::to_string(c.columns) + "x" +
                 std::to_string(c.rows));
    const testing::HeadlessRun headless = testing::RunHeadless(c.page.keys);
    const testing::Snapshot& snapshot = LastPage(headless);
    PtySession s(c.columns, c.rows);
    OpenPage(s, c.page);
    const TextsFound texts = FindTexts(s, snapshot);
    EXPECT_GT(texts.shown, 5);
    EXPECT_EQ(texts.found, texts.shown)
        << "missing: " << ::testing::PrintToString(texts.missing) << "\n"
        << s.ScreenText();
    EXPECT_EQ(s.ScreenText().find("non mostrat"), std::string::npos);
  }
}

TEST(CharArtTerminal, ShortTerminalSaysHowManyLinesItLeavesOut) {
  const testing::HeadlessRun headless = testing::RunHeadless(kFullListPage.keys);
  const testing::Snapshot& snapshot = LastPage(headless);
  PtySession s(80, 25);
  OpenPage(s, kFullListPage);
  const TextsFound texts = FindTexts(s, snapshot);
  const int hidden = texts.shown - texts.found;
  // 28 lines in the left column for 25 rows.
  EXPECT_GE(hidden, 3);
  EXPECT_LE(hidden, 6);
  const std::string notice =
      std::to_string(hidden) + " righe non mostrate: una finestra più alta le mostra";
  EXPECT_EQ(s.ScreenText(25).substr(0, notice.size()), notice) << s.ScreenText();
  // What is left out is the end of the list; the results panel is all there.
  for (const std::string& text : texts.missing) {
    EXPECT_TRUE(text.starts_with("x=") || text.starts_with(" x=") || text.starts_with("Inters"))
        << text;
  }
  for (const char* panel : {"Tabella dei calcoli", "Intervallo asse x: [-10.00; 10.00]",
                            "Funzione uno y=sin(x)", "Batti un tasto per continuare "}) {
    EXPECT_EQ(std::find(texts.missing.begin(), texts.missing.end(), panel), texts.missing.end())
        << panel;
  }
}

TEST(CharArtTerminal, BrailleCellsCarryTheCurve) {
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    PtySession s(columns, rows);
    OpenPage(s, kSinPage);
    const ImageLayout art = ArtLayout(columns, rows);
    // Every cell column strictly inside the GraphArea has the curve in braille, and
    // only the art's cells hold braille.
    const int left = 300 * art.width / pc::kPageWidth + 1;
    const int right = 600 * art.width / pc::kPageWidth + 1;
    for (int column = 1; column <= columns; ++column) {
      bool curve = false;
      for (int row = 1; row <= rows; ++row) {
        const testing::EmulatorCell cell = s.Cell(column, row);
        if (!IsBraille(cell.ch)) continue;
        EXPECT_TRUE(column <= art.width && row <= art.height) << column << ", " << row;
        curve = curve || (cell.colour == kSinColour && row <= 210 * art.height / 480 + 1);
      }
      if (column > left && column < right) {
        EXPECT_TRUE(curve) << "column " << column << "\n" << s.ScreenText();
      } else if (column < left || column > right) {
        EXPECT_FALSE(curve) << "column " << column << "\n" << s.ScreenText();
      }
    }
  }
}

}  // namespace
}  // namespace curvatel::terminal
