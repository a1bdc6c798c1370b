// The menu shell seen from outside, on the headless snapshots: the screens of a run
// from start-up to entry 16 as the real executable writes them, and the menu's errors,
// entries 12, 15 and 16 and two choices on one line with the bells counted per screen.
#include <gtest/gtest.h>

#include <string>

#include "shell_screens.h"
#include "support/headless_run.h"

namespace curvatel {
namespace {

using testing::HeadlessRun;
using testing::RunHeadlessInProcess;
using testing::Snapshot;

std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The text colour digits of a snapshot row (each cell has text colour, then background).
std::string TextColours(const Snapshot& shot, int row) {
  std::string digits;
  const std::string& both = shot.colours.at(static_cast<size_t>(row - 1));
  for (size_t i = 0; i < both.size(); i += 2) digits += both[i];
  return digits;
}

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

void ExpectCursor(const Snapshot& shot, int column, int row) {
  EXPECT_EQ(shot.cursorColumn, column);
  EXPECT_EQ(shot.cursorRow, row);
}

std::string Modes(const HeadlessRun& run) {
  std::string modes;
  for (const Snapshot& shot : run.snapshots) modes += shot.IsText() ? 'T' : 'G';
  return modes;
}

TEST(ShellProgram, StartsOnTheTitleScreenThenTheMenuAndEndsWithEntry16) {
  testing::detail::TemporaryFolder folder;
  const auto dir = folder.path() / "D";
  HeadlessRun run = testing::RunCurvatel({"--headless", "--snapshots", dir.string()}, "\n16\n");
  run.snapshots = testing::ReadSnapshots(dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.stderrText, "");
  ASSERT_EQ(run.snapshots.size(), 2u);

  const Snapshot& title = run.snapshots[0];
  ExpectScreen(title, testing::kTitleRows17, testing::kTitleColours17);
  ExpectCursor(title, 1, 20);
  EXPECT_EQ(title.bells, 0);

  const Snapshot& menu = run.snapshots[1];
  ExpectScreen(menu, testing::kMenuRows, testing::kMenuColours);
  ExpectCursor(menu, 31, 18);
  EXPECT_EQ(menu.bells, 0);
  // The interval line ends at column 72.
  EXPECT_EQ(menu.Text(66, 2, 8), "  7.00] ");
}

TEST(ShellProgram, MenuErrorsRingOnceEachAndTheMenuWaitsAgain) {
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
  const Snapshot& error = run.snapshots[6];
  EXPECT_EQ(error.bells, 1);
  EXPECT_EQ(error.Text(1, 18, 34), "scegli un programma  (1 - 16) abc ");
  EXPECT_EQ(error.Text(1, 19, 30), " Errore ! Scrivi un numero !  ");
  EXPECT_EQ(error.TextColour(2, 19), 12);
  ExpectCursor(error, 30, 19);
}

TEST(ShellProgram, TwoNumbersOnOneLineRunBothEntries) {
  const HeadlessRun run = RunHeadlessInProcess("\n5 7\nab16\n");
  EXPECT_EQ(run.status, 0);
  // Entry 5's results page; its key returns to the menu, which takes 7 at once.
  EXPECT_EQ(Modes(run), "TTGGT");
  EXPECT_EQ(run.snapshots[4].Text(16, 4, 21), "Funzione uno y=sin(x)");
}

TEST(ShellProgram, Entry12BeforeAnyGraphAndEntry15WaitForOneEnter) {
  const HeadlessRun run = RunHeadlessInProcess("\n12\n\n15\n\n16\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.snapshots.size(), 6u);
  const Snapshot& empty = run.snapshots[2];
  EXPECT_EQ(empty.Text(1, 19, 21), "Pagina grafica vuota ");
  ExpectCursor(empty, 1, 20);
  ExpectScreen(run.snapshots[3], testing::kMenuRows, testing::kMenuColours);
  ExpectScreen(run.snapshots[4], testing::kTitleRows16, testing::kTitleColours16);
  ExpectCursor(run.snapshots[4], 1, 20);
  ExpectScreen(run.snapshots[5], testing::kMenuRows, testing::kMenuColours);
  for (const Snapshot& shot : run.snapshots) EXPECT_EQ(shot.bells, 0);
}

}  // namespace
}  // namespace curvatel
