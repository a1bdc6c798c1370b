// The menu shell seen from outside, on the headless snapshots: the screens of a run
// from start-up to entry 16 as the real executable writes them, and the menu's errors,
// entries 12, 15 and 16 and two choices on one line with the bells counted per screen.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"
#include "support/shell_screens.h"

namespace curvatel {
namespace {

using test::HeadlessRun;
using test::RunHeadlessInProcess;
using test::Snapshot;

// Only trailing spaces go, so the expected rows must be stored without padding; a row of spaces
// alone becomes an empty string.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The text colour digits of a snapshot row (each cell has text colour, then background).
std::string TextColours(const Snapshot& shot, int row) {
  std::string digits;
  const std::string& both = shot.colours.at(static_cast<size_t>(row - 1));
  // Even positions hold the text colours, so a row starting "70c0" gives "7c".
  for (size_t i = 0; i < both.size(); i += 2) digits += both[i];
  return digits;
}

// Only the snapshot's rows are trimmed, while the colour strings must cover the full width. The
// array references make the compiler insist on 25 entries. A failed ASSERT leaves this helper but
// not the test that called it.
void ExpectScreen(const Snapshot& shot, const char* const (&rows)[25],
                  const char* const (&colours)[25]) {
  ASSERT_TRUE(shot.IsText());
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(Trimmed(shot.Row(r)), rows[r - 1]) << "row " << r;
    EXPECT_EQ(TextColours(shot, r), colours[r - 1]) << "row " << r;
  }
  for (const std::string& row : shot.colours) {
    for (size_t i = 1; i < row.size(); i += 2) ASSERT_EQ(row[i], '0') << "a background not black";
  }
}

// Column comes first, then row, both counted from 1: after "scegli un programma  (1 - 16) " (30
// characters) the cursor stands at column 31.
void ExpectCursor(const Snapshot& shot, int column, int row) {
  EXPECT_EQ(shot.cursorColumn, column);
  EXPECT_EQ(shot.cursorRow, row);
}

// One letter per snapshot in order of recording, so a single string comparison checks both the
// number of screens and their kinds before a test indexes them.
std::string Modes(const HeadlessRun& run) {
  std::string modes;
  for (const Snapshot& shot : run.snapshots) modes += shot.IsText() ? 'T' : 'G';
  return modes;
}

TEST(ShellProgram, StartsOnTheTitleScreenThenTheMenuAndEndsWithEntry16) {
  test::detail::TemporaryFolder folder;
  const auto dir = folder.path() / "D";
  // The first Enter leaves the title and 16 ends the run, so exactly two waits are recorded.
  HeadlessRun run = test::RunCurvatel({"--headless", "--snapshots", dir.string()}, "\n16\n");
  run.snapshots = test::ReadSnapshots(dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "");
  ASSERT_EQ(run.snapshots.size(), 2u);

  const Snapshot& title = run.snapshots[0];
  ExpectScreen(title, test::kTitleRows17, test::kTitleColours17);
  ExpectCursor(title, 1, 20);
  EXPECT_EQ(title.bells, 0);

  const Snapshot& menu = run.snapshots[1];
  ExpectScreen(menu, test::kMenuRows, test::kMenuColours);
  ExpectCursor(menu, 31, 18);
  EXPECT_EQ(menu.bells, 0);
  // The interval line ends at column 72.
  EXPECT_EQ(menu.Text(66, 2, 8), "  7.00] ");
}

TEST(ShellProgram, MenuErrorsRingOnceEachAndTheMenuWaitsAgain) {
  // Five bad answers follow the title's Enter, each giving one more snapshot after the title and
  // the first menu. 65537 is 65536 + 1: cut to 16 bits it would pass as entry 1.
  const HeadlessRun run = RunHeadlessInProcess("\n0\n17\n-3\n65537\nabc\n16\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.snapshots.size(), 7u);
  EXPECT_EQ(Modes(run), "TTTTTTT");
  for (int i = 2; i <= 5; ++i) {
    const Snapshot& again = run.snapshots[i];
    EXPECT_EQ(again.bells, 1) << i;
    // The menu is written again over itself: the typed number is gone.
    EXPECT_EQ(again.rows, run.snapshots[1].rows) << i;
    ExpectCursor(again, 31, 18);
  }
  // Text that is no number is treated differently from a number out of range: the typed abc stays
  // on row 18 and the new answer is awaited on row 19, where the 16 is then read.
  const Snapshot& error = run.snapshots[6];
  EXPECT_EQ(error.bells, 1);
  EXPECT_EQ(error.Text(1, 18, 34), "scegli un programma  (1 - 16) abc ");
  EXPECT_EQ(error.Text(1, 19, 30), " Errore ! Scrivi un numero !  ");
  EXPECT_EQ(error.TextColour(2, 19), 12);
  ExpectCursor(error, 30, 19);
}

TEST(ShellProgram, TwoNumbersOnOneLineRunBothEntries) {
  // The a closes the first graph page and the b the second, so neither reaches the menu and 16 is
  // read as a clean number.
  const HeadlessRun run = RunHeadlessInProcess("\n5 7\nab16\n");
  EXPECT_EQ(run.status, 0);
  // Entry 5's results page; its key returns to the menu, which takes 7 at once.
  EXPECT_EQ(Modes(run), "TTGGT");
  EXPECT_EQ(run.snapshots[4].Text(16, 4, 21), "Funzione uno y=sin(x)");
}

TEST(ShellProgram, Entry12BeforeAnyGraphAndEntry15WaitForOneEnter) {
  // The empty line after 12 and the one after 15 each answer that entry's own wait; without them
  // the next number would be used up there.
  const HeadlessRun run = RunHeadlessInProcess("\n12\n\n15\n\n16\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.snapshots.size(), 6u);
  const Snapshot& empty = run.snapshots[2];
  EXPECT_EQ(empty.Text(1, 19, 21), "Pagina grafica vuota ");
  ExpectCursor(empty, 1, 20);
  ExpectScreen(run.snapshots[3], test::kMenuRows, test::kMenuColours);
  ExpectScreen(run.snapshots[4], test::kTitleRows16, test::kTitleColours16);
  ExpectCursor(run.snapshots[4], 1, 20);
  ExpectScreen(run.snapshots[5], test::kMenuRows, test::kMenuColours);
  for (const Snapshot& shot : run.snapshots) EXPECT_EQ(shot.bells, 0);
}

// How many pixels of the GraphArea, both corners included, have this colour.
int GraphAreaPixels(const Snapshot& page, uint8_t colour) {
  int count = 0;
  // Both loops include their last value: 201 rows of 301 pixels.
  for (int y = 10; y <= 210; ++y) {
    for (int x = 300; x <= 600; ++x) count += page.Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// The tests tell the curves apart by these colours alone, so the counts mean something only while
// nothing else in the area is drawn in them.
constexpr uint8_t kFunctionOneColour = 11;
constexpr uint8_t kFunctionTwoColour = 12;

TEST(ShellProgram, TheOverlayAnswerDecidesWhetherTheLastGraphIsPutBack) {
  // Function one, then function two: drawn over it (s) or alone (n).
  const HeadlessRun over = RunHeadlessInProcess("\n1\nk9\ns\nk16\n");
  // The two runs differ only in the answer at snapshot 4; snapshot 2 is the first graph and
  // snapshot 5 the second.
  const HeadlessRun alone = RunHeadlessInProcess("\n1\nk9\nn\nk16\n");
  for (const HeadlessRun* run : {&over, &alone}) {
    EXPECT_EQ(run->status, 0);
    ASSERT_EQ(Modes(*run), "TTGTTGT");
    EXPECT_EQ(run->snapshots[4].Text(1, 20, 25), "vuoi sovrapporre ? (s/n) ");
    EXPECT_GT(GraphAreaPixels(run->snapshots[2], kFunctionOneColour), 100);
    EXPECT_EQ(GraphAreaPixels(run->snapshots[2], kFunctionTwoColour), 0);
    EXPECT_GT(GraphAreaPixels(run->snapshots[5], kFunctionTwoColour), 100);
  }
  // Function one stays, but where function two crosses it.
  EXPECT_GT(GraphAreaPixels(over.snapshots[5], kFunctionOneColour),
            GraphAreaPixels(over.snapshots[2], kFunctionOneColour) - 10);
  // With s, function one may lose at most nine pixels to the crossing curve; with n, not one may
  // remain.
  EXPECT_EQ(GraphAreaPixels(alone.snapshots[5], kFunctionOneColour), 0);
}

TEST(ShellProgram, AnalysesComeOverTheLastGraphWithoutAQuestion) {
  // This control run shows that entry 5 draws nothing in function one's colour by itself, so such
  // pixels in the next run must come from the earlier graph.
  const HeadlessRun before = RunHeadlessInProcess("\n5\nk16\n");
  EXPECT_EQ(Modes(before), "TTGT");
  EXPECT_EQ(GraphAreaPixels(before.snapshots[2], kFunctionOneColour), 0);

  // A question would add a text screen before the second graph, giving TTGTTGT as in the overlay
  // test.
  const HeadlessRun after = RunHeadlessInProcess("\n1\nk5\nk16\n");
  ASSERT_EQ(Modes(after), "TTGTGT");
  EXPECT_EQ(GraphAreaPixels(after.snapshots[4], kFunctionOneColour),
            GraphAreaPixels(after.snapshots[2], kFunctionOneColour));
  // Equal counts would also hold at zero, so the curve must really be there.
  EXPECT_GT(GraphAreaPixels(after.snapshots[4], kFunctionOneColour), 100);
}

TEST(ShellProgram, Entry12AfterAGraphShowsTheSamePageAgain) {
  const HeadlessRun run = RunHeadlessInProcess("\n1\nk12\nk16\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(Modes(run), "TTGTGT");
  const Snapshot& graph = run.snapshots[2];
  const Snapshot& again = run.snapshots[4];
  // The pixels and the recorded texts are compared separately, since a page could match in one and
  // differ in the other.
  EXPECT_EQ(again.pixels, graph.pixels);
  EXPECT_EQ(again.json.at("texts"), graph.json.at("texts"));
}

TEST(ShellProgram, TheIntegralEndsAtColumn299) {
  // After entry 4, the 0 and the 13 answer two prompts, each with its own text snapshot. This 13
  // is typed input; the 13 compared below is a pixel colour.
  const HeadlessRun run = RunHeadlessInProcess("\n4\n0\n13\nk16\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(Modes(run), "TTTTGT");
  const Snapshot& page = run.snapshots[4];
  int column299 = 0;
  int column300 = 0;
  for (int y = 10; y <= 210; ++y) {
    // Columns count from 0 at the area's left edge, x = 300, so column 299 is x = 599 and column
    // 300 is the right edge, x = 600.
    column299 += page.Pixel(599, y) == 13 ? 1 : 0;
    column300 += page.Pixel(600, y) == 13 ? 1 : 0;
  }
  EXPECT_GT(column299, 0);
  EXPECT_EQ(column300, 0);
}

}  // namespace
}  // namespace curvatel
