// The menu shell in process, on a scripted keyboard: the title screen, the menu screen,
// the reading of a choice with its errors, the questions the loop asks (overlay,
// colour, integration constant), the text boxes, entries 12, 15 and 16, and the failure
// of the first graph page when graphics could not start.
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "shell/main_loop.h"
#include "shell/questions.h"
#include "support/screen_text.h"
#include "support/shell_screens.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::CellsText;
using test::RowColours;
using test::RowText;
using test::ScreenShot;
using test::TestPc;

void ExpectScreen(const pc::TextScreen& screen, const char* const (&rows)[25],
                  const char* const (&colours)[25]) {
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(RowText(screen, r), rows[r - 1]) << "row " << r;
    EXPECT_EQ(RowColours(screen, r, 1, 80), colours[r - 1]) << "row " << r;
  }
}

void ExpectCursor(const pc::TextScreen& screen, int column, int row) {
  EXPECT_EQ(screen.cursorColumn, column);
  EXPECT_EQ(screen.cursorRow, row);
}

// The state start-up leaves: the default intervals and functions.
void SetDefaults(ProgramState& s) {
  s.Reference.XMin = -10;
  s.Reference.XMax = 10;
  s.Reference.YMin = -7;
  s.Reference.YMax = 7;
  s.FunctionOneText = "sin(x)";
  s.FunctionTwoText = "x*x-2";
}

// A menu screen drawn on a fresh text screen, with the defaults.
struct MenuPc : TestPc {
  explicit MenuPc(std::string keys) : TestPc(std::move(keys)) {
    SetDefaults(s());
    DrawMenuScreen(s());
  }
};

TEST(TitleScreen, StartUpShowsItInItsBoxAndWaitsForEnter) {
  TestPc pc("typed\n16\n");
  EXPECT_EQ(RunMainLoop(pc.s()), 0);
  ASSERT_GE(pc.frontend.shots.size(), 2u);
  const ScreenShot& title = pc.frontend.shots[0];
  EXPECT_EQ(title.mode, pc::ScreenMode::Text);
  ExpectScreen(title.text, test::kTitleRows17, test::kTitleColours17);
  ExpectCursor(title.text, 1, 20);
  EXPECT_EQ(title.bells, 0);
  // What is typed before Enter is echoed from (1, 20) in light red and discarded.
  const ScreenShot& menu = pc.frontend.shots[1];
  EXPECT_EQ(pc.frontend.shots.size(), 2u);
  EXPECT_EQ(pc.s().MenuChoice, 16);
  EXPECT_EQ(menu.bells, 0);
}

TEST(TitleScreen, TheEchoBeforeEnterIsInLightRed) {
  TestPc pc("ab");
  EXPECT_THROW(StartUp(pc.s()), pc::Halt);
  EXPECT_EQ(RowText(pc.screen(), 20), "ab");
  EXPECT_EQ(RowColours(pc.screen(), 20, 1, 2), "cc");
}

TEST(MenuScreen, ShowsTheBoxesLegendIntervalsFunctionsAndEntries) {
  MenuPc pc("16\n");
  ShowMainMenu(pc.s());
  ASSERT_EQ(pc.frontend.shots.size(), 1u);
  const ScreenShot& menu = pc.frontend.shots[0];
  ExpectScreen(menu.text, test::kMenuRows, test::kMenuColours);
  // The number is typed right after the prompt.
  ExpectCursor(menu.text, 31, 18);
  EXPECT_EQ(pc.s().MenuChoice, 16);
  EXPECT_EQ(pc.screen().textColour, 12);
  // The end of the choice's line stays pending.
  EXPECT_EQ(ReadChar(pc.console()), 13);
}

TEST(MenuScreen, LongFunctionTextsContinueOnTheNextRow) {
  TestPc pc("1\n");
  SetDefaults(pc.s());
  pc.s().FunctionOneText = Text(std::string(70, 'x'));
  DrawMenuScreen(pc.s());
  ShowMainMenu(pc.s());
  EXPECT_EQ(RowText(pc.screen(), 4), "║              Funzione uno y=" + std::string(50, 'x'));
  // The second text is then written at its own place, over the rest.
  EXPECT_EQ(RowText(pc.screen(), 5).substr(0, 35), std::string(15, 'x') + "Funzione due y=x*x-2");
}

TEST(MenuChoice, ANumberOutsideOneToSixteenRingsAndWritesTheMenuAgain) {
  for (const char* typed : {"0", "17", "-3", "65537", "99999999"}) {
    MenuPc pc(std::string(typed) + "\n16\n");
    ShowMainMenu(pc.s());
    ASSERT_EQ(pc.frontend.shots.size(), 2u) << typed;
    const ScreenShot& first = pc.frontend.shots[0];
    const ScreenShot& again = pc.frontend.shots[1];
    EXPECT_EQ(again.bells, 1) << typed;
    // The echo on row 18 is blanked by the prompt line; the screen is as before.
    for (int r = 1; r <= 25; ++r) {
      EXPECT_EQ(RowText(again.text, r), RowText(first.text, r)) << typed << " row " << r;
    }
    ExpectCursor(again.text, 31, 18);
    EXPECT_EQ(pc.s().MenuChoice, 16) << typed;
  }
}

TEST(MenuChoice, AWordThatIsNotANumberGetsTheMessageOnRow19) {
  MenuPc pc("abc\n16\n");
  ShowMainMenu(pc.s());
  ASSERT_EQ(pc.frontend.shots.size(), 2u);
  const ScreenShot& error = pc.frontend.shots[1];
  EXPECT_EQ(error.bells, 1);
  EXPECT_EQ(RowText(error.text, 18).substr(0, 33), "scegli un programma  (1 - 16) abc");
  EXPECT_EQ(RowText(error.text, 19).substr(0, 39),
            " Errore ! Scrivi un numero ! " + std::string(10, ' '));
  EXPECT_EQ(RowColours(error.text, 19, 2, 29), std::string(28, 'c'));
  // The next number is typed right after the message.
  ExpectCursor(error.text, 30, 19);
  EXPECT_EQ(RowText(pc.screen(), 19).substr(0, 31), " Errore ! Scrivi un numero ! 16");
  EXPECT_EQ(pc.s().MenuChoice, 16);
}

TEST(MenuChoice, TwoNumbersOnOneLineAreTwoChoices) {
  MenuPc pc("5 7\n");
  ShowMainMenu(pc.s());
  EXPECT_EQ(pc.s().MenuChoice, 5);
  ShowMainMenu(pc.s());
  EXPECT_EQ(pc.s().MenuChoice, 7);
  EXPECT_EQ(pc.frontend.shots.size(), 1u);  // no second line was typed
  EXPECT_EQ(ReadChar(pc.console()), 13);
}

TEST(Questions, AskOverlayWaitsForSOrNAndRingsAtAnythingElse) {
  struct Case {
    const char* keys;  // after the menu line "1"
    bool answer;
    int bells;
    const char* left;  // what stays pending of the answer's line
  };
  const Case cases[] = {
      {"s\n", true, 0, ""},     {"S\n", true, 0, ""},        {"n\n", false, 0, ""},
      {"N\n", false, 0, ""},    {"\n\ns\n", true, 0, ""},    {"xs\n", true, 1, ""},
      {"x\nn\n", false, 1, ""}, {"?!N 5\n", false, 2, " 5"},
  };
  for (const Case& c : cases) {
    TestPc pc(std::string("1\n") + c.keys);
    ProgramState& s = pc.s();
    s.OverlayRequested = !c.answer;
    SetTextColour(s.Console, 12);
    ReadWholeNumber(s.Console);  // the menu's choice; its line end stays pending
    AskOverlay(s);
    EXPECT_EQ(s.OverlayRequested, c.answer) << c.keys;
    EXPECT_EQ(pc.frontend.bells, c.bells) << c.keys;
    EXPECT_EQ(ReadText(s.Console, 255).View(), c.left) << c.keys;
  }

  // The question is written over a run of 32 blanks; the answer is typed after it.
  TestPc pc("1\nn\n");
  ReadWholeNumber(pc.console());
  MoveCursor(pc.console(), 1, 20);
  WriteText(pc.console(), std::string(40, '#'));
  AskOverlay(pc.s());
  EXPECT_EQ(RowText(pc.screen(), 20), "vuoi sovrapporre ? (s/n) n      ########");
}

TEST(Questions, AskCurveColourRepeatsUntilANumberFromZeroToFifteen) {
  struct Case {
    const char* keys;
    uint8_t colour;
    int bells;
    const char* row23;
  };
  const Case cases[] = {
      {"15\n", 15, 0, ""},
      {"0 9\n", 0, 0, ""},
      {"16\n-1\n256\n15\n", 15, 3, "...tra 0 e 15 ! ..."},
      {"abc\n7\n", 7, 1, "errore !, scrivi un numero ! 7"},
      {"\n\n3\n", 3, 0, ""},
  };
  for (const Case& c : cases) {
    TestPc pc(std::string("2\n") + c.keys);
    ProgramState& s = pc.s();
    uint8_t colour = 99;
    ReadWholeNumber(s.Console);
    AskCurveColour(s, colour);
    EXPECT_EQ(colour, c.colour) << c.keys;
    EXPECT_EQ(pc.frontend.bells, c.bells) << c.keys;
    EXPECT_EQ(RowText(pc.screen(), 23), c.row23) << c.keys;
    EXPECT_EQ(RowText(pc.screen(), 22).substr(0, 26), "scegli un colore (0-15)  =") << c.keys;
    // The rest of the answer's line is discarded.
    EXPECT_FALSE(pc.frontend.KeysLeft()) << c.keys;
    EXPECT_THROW(ReadChar(s.Console), pc::Halt) << c.keys;
  }
}

TEST(Questions, TheIntegrationConstantIsReadAgainAfterAWordThatIsNotANumber) {
  TestPc pc("4\nabc\n1e39\n-2.5 x\n");
  ProgramState& s = pc.s();
  SetTextColour(s.Console, 12);
  MoveCursor(s.Console, 31, 18);
  ReadWholeNumber(s.Console);
  AskIntegrationConstant(s);
  EXPECT_EQ(s.IntegrationConstant, -2.5);
  EXPECT_EQ(pc.frontend.bells, 2);
  EXPECT_EQ(RowText(pc.screen(), 19), "costante integrazione=abc");
  EXPECT_EQ(RowText(pc.screen(), 20), "Errore ! Scrivi un numero ! 1e39");
  EXPECT_EQ(RowText(pc.screen(), 21), "Errore ! Scrivi un numero ! -2.5 x");
  EXPECT_EQ(RowColours(pc.screen(), 20, 1, 28), std::string(28, 'c'));
  EXPECT_THROW(ReadChar(s.Console), pc::Halt);  // the rest of the line was discarded
}

TEST(TextBox, DrawsTheDoubleFrameOverWhatStandsThere) {
  TestPc pc;
  ProgramState& s = pc.s();
  MoveCursor(s.Console, 3, 3);
  WriteText(s.Console, "keep");
  DrawTextBox(s.Console, 2, 2, 8, 4, 14, 1);
  EXPECT_EQ(RowText(pc.screen(), 2), " ╔═════╗");
  EXPECT_EQ(RowText(pc.screen(), 3), " ║keep ║");
  EXPECT_EQ(RowText(pc.screen(), 4), " ╚═════╝");
  EXPECT_EQ(RowColours(pc.screen(), 3, 2, 8), "e77777e");
  EXPECT_EQ(pc.screen().cells[3][1].background, 1);
  // The box leaves its colours set.
  EXPECT_EQ(pc.screen().textColour, 14);
  EXPECT_EQ(pc.screen().background, 1);

  // With no room between the sides only the corners are drawn.
  DrawTextBox(s.Console, 10, 10, 11, 11, 7, 0);
  EXPECT_EQ(RowText(pc.screen(), 10), std::string(9, ' ') + "╔╗");
  EXPECT_EQ(RowText(pc.screen(), 11), std::string(9, ' ') + "╚╝");
}

TEST(Entries, TwelveBeforeAnyGraphSaysTheGraphPageIsEmpty) {
  MenuPc pc("12\n\n");
  ShowMainMenu(pc.s());
  CarryOutEntry(pc.s());
  ASSERT_EQ(pc.frontend.shots.size(), 2u);
  const ScreenShot& empty = pc.frontend.shots[1];
  EXPECT_EQ(empty.mode, pc::ScreenMode::Text);
  EXPECT_EQ(RowText(empty.text, 19).substr(0, 20), "Pagina grafica vuota");
  ExpectCursor(empty.text, 1, 20);
  EXPECT_FALSE(pc.frontend.KeysLeft());  // one Enter was taken, and nothing else
  EXPECT_FALSE(pc.s().ExitRequested);
}

TEST(Entries, FifteenShowsTheTitleInTheShorterBoxAndOneEnterReturns) {
  TestPc pc("\n15\nignored\n16\n");
  EXPECT_EQ(RunMainLoop(pc.s()), 0);
  ASSERT_EQ(pc.frontend.shots.size(), 4u);
  const ScreenShot& title = pc.frontend.shots[2];
  ExpectScreen(title.text, test::kTitleRows16, test::kTitleColours16);
  ExpectCursor(title.text, 1, 20);
}

TEST(Entries, ThirteenPutsBackTheDefaultFunctions) {
  // Entry 8 types x+1 in colour 4; entry 13 keeps the reference, style 1.
  TestPc pc("\n8\nx+1\n4\n13\n1\n1\n16\n");
  ProgramState& s = pc.s();
  EXPECT_EQ(RunMainLoop(s), 0);
  const auto& shots = pc.frontend.shots;
  ASSERT_EQ(shots.size(), 8u);
  EXPECT_EQ(CellsText(shots[4].text, 4, 16, 20), "Funzione uno y=x+1  ");
  EXPECT_EQ(CellsText(shots[7].text, 4, 16, 22), "Funzione uno y=sin(x) ");
  EXPECT_EQ(CellsText(shots[7].text, 5, 16, 22), "Funzione due y=x*x-2  ");
  EXPECT_EQ(s.FunctionOneColour, 11);
  EXPECT_EQ(s.FunctionTwoColour, 12);
  EXPECT_EQ(s.Reference.FrameStyle, 1);
}

TEST(Entries, SixteenEndsTheProgramWithStatusZero) {
  TestPc pc("\n16\n");
  ProgramState& s = pc.s();
  EXPECT_EQ(RunMainLoop(s), 0);
  EXPECT_TRUE(s.ExitRequested);
  EXPECT_FALSE(s.Graphics.Initialised);  // closed
  EXPECT_EQ(pc.machine->mode, pc::ScreenMode::Text);
  // InitGraph showed the page, start-up returned to text mode.
  ASSERT_GE(pc.frontend.modeChanges.size(), 2u);
  EXPECT_EQ(pc.frontend.modeChanges[0], pc::ScreenMode::Graphics);
  EXPECT_EQ(pc.frontend.modeChanges[1], pc::ScreenMode::Text);
}

// The screen shots of a whole run, by why the program waited: 'L' a new line, 'K' a
// single key press (a results page).
std::string WaitKinds(const test::ScriptedFrontend& frontend) {
  std::string kinds;
  for (const ScreenShot& shot : frontend.shots) {
    kinds += shot.reason == pc::WaitReason::KeyPress ? 'K' : 'L';
  }
  return kinds;
}

TEST(GraphEntries, OnlyLaterGraphsAskTheOverlayQuestionBeforeTheColour) {
  // Title, entry 1, its results page; entry 2: overlay, colour, results page; 16.
  TestPc pc("\n1\nk2\ns\n5\nk16\n");
  ProgramState& s = pc.s();
  EXPECT_EQ(RunMainLoop(s), 0);
  EXPECT_EQ(WaitKinds(pc.frontend), "LLKLLLKL");
  const auto& shots = pc.frontend.shots;
  EXPECT_EQ(shots[2].mode, pc::ScreenMode::Graphics);
  EXPECT_EQ(shots[3].mode, pc::ScreenMode::Text);
  EXPECT_EQ(RowText(shots[4].text, 20).substr(0, 25), "vuoi sovrapporre ? (s/n) ");
  ExpectCursor(shots[4].text, 26, 20);
  EXPECT_EQ(RowText(shots[5].text, 22).substr(0, 26), "scegli un colore (0-15)  =");
  ExpectCursor(shots[5].text, 27, 22);
  EXPECT_EQ(shots[6].mode, pc::ScreenMode::Graphics);
  EXPECT_TRUE(s.GraphShown);
  EXPECT_TRUE(s.OverlayRequested);
  EXPECT_EQ(s.FirstDerivativeColour, 5);
  EXPECT_EQ(pc.frontend.bells, 0);
}

TEST(GraphEntries, TheIntegralAsksTheConstantAfterTheOverlayAndBeforeTheColour) {
  TestPc first("\n4\n1.5\n7\nk16\n");
  EXPECT_EQ(RunMainLoop(first.s()), 0);
  EXPECT_EQ(WaitKinds(first.frontend), "LLLLKL");
  // Typed right after the menu choice, on row 19.
  EXPECT_EQ(RowText(first.frontend.shots[2].text, 19).substr(0, 22), "costante integrazione=");
  ExpectCursor(first.frontend.shots[2].text, 23, 19);
  EXPECT_EQ(first.s().IntegrationConstant, 1.5);
  EXPECT_EQ(first.s().IntegralColour, 7);
  EXPECT_TRUE(first.s().GraphShown);

  TestPc later("\n3\n9\nk4\nn\n-2\n3\nk16\n");
  EXPECT_EQ(RunMainLoop(later.s()), 0);
  EXPECT_EQ(WaitKinds(later.frontend), "LLLKLLLLKL");
  const auto& shots = later.frontend.shots;
  EXPECT_EQ(RowText(shots[6].text, 20).substr(0, 27), "vuoi sovrapporre ? (s/n) n ");
  EXPECT_EQ(RowText(shots[6].text, 21).substr(0, 23), "costante integrazione= ");
  ExpectCursor(shots[6].text, 23, 21);
  EXPECT_EQ(RowText(shots[7].text, 22).substr(0, 26), "scegli un colore (0-15)  =");
  EXPECT_FALSE(later.s().OverlayRequested);
  EXPECT_EQ(later.s().IntegrationConstant, -2);
  EXPECT_EQ(later.s().IntegralColour, 3);
  EXPECT_EQ(later.s().SecondDerivativeColour, 9);
}

TEST(GraphEntries, TwoNumbersOnOneLineRunTwoEntriesWithoutFurtherTyping) {
  TestPc pc("\n5 7\nab16\n");
  EXPECT_EQ(RunMainLoop(pc.s()), 0);
  // Entry 5's results page, then entry 7's at once, then the menu.
  EXPECT_EQ(WaitKinds(pc.frontend), "LLKKL");
  EXPECT_EQ(pc.frontend.shots[2].mode, pc::ScreenMode::Graphics);
  EXPECT_EQ(pc.frontend.shots[3].mode, pc::ScreenMode::Graphics);
  EXPECT_FALSE(pc.s().GraphShown);  // analyses are no graphs
}

TEST(Entries, TwelveAfterAGraphShowsTheGraphPageAgain) {
  TestPc pc("\n9\nk12\nk16\n");
  EXPECT_EQ(RunMainLoop(pc.s()), 0);
  EXPECT_EQ(WaitKinds(pc.frontend), "LLKLKL");
  EXPECT_EQ(pc.frontend.shots[4].mode, pc::ScreenMode::Graphics);
}

TEST(GraphicsFailure, TheFirstGraphPageEndsTheRunWithStatusOne) {
  for (const char* entry : {"1", "5", "14"}) {
    TestPc pc(std::string("\n") + entry + "\n", /*canShowGraphics=*/false);
    try {
      RunMainLoop(pc.s());
      ADD_FAILURE() << entry << ": the run went on";
    } catch (const pc::Halt& halt) {
      EXPECT_EQ(halt.status, 1) << entry;
    }
    EXPECT_EQ(pc.machine->mode, pc::ScreenMode::Text);
    EXPECT_EQ(RowText(pc.screen(), 19).substr(0, 52),
              "BGI Error: Graphics not initialized (use InitGraph) ");
    ExpectCursor(pc.screen(), 1, 20);
  }

  // Text entries work as usual.
  TestPc text("\n12\n\n15\n\n16\n", /*canShowGraphics=*/false);
  EXPECT_EQ(RunMainLoop(text.s()), 0);
}

}  // namespace
}  // namespace curvatel
