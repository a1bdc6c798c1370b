// The text console: writing with wrap and scroll, the bell, WriteReal, line collection
// with echo and editing, and the reads over PendingInput.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::RowText;
using test::TestPc;

TEST(ConsoleOutput, WritesWrapAtColumn80AndScrollBelowRow25) {
  TestPc pc;
  ConsoleState& s = pc.console();
  MoveCursor(s, 79, 1);
  WriteText(s, "abc");
  EXPECT_EQ(RowText(pc.screen(), 1), std::string(78, ' ') + "ab");
  EXPECT_EQ(RowText(pc.screen(), 2), "c");
  EXPECT_EQ(pc.screen().cursorColumn, 2);
  EXPECT_EQ(pc.screen().cursorRow, 2);

  // Writing the last cell of the screen scrolls at once; the cursor stays on row 25.
  MoveCursor(s, 80, 25);
  WriteChar(s, 'z');
  EXPECT_EQ(RowText(pc.screen(), 1), "c");
  EXPECT_EQ(RowText(pc.screen(), 24), std::string(79, ' ') + "z");
  EXPECT_EQ(RowText(pc.screen(), 25), "");
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 25);

  WriteText(s, "end");
  WriteLineEnd(s);
  EXPECT_EQ(RowText(pc.screen(), 24), "end");
  EXPECT_EQ(pc.screen().cursorRow, 25);
  EXPECT_EQ(pc.screen().cursorColumn, 1);
}

TEST(ConsoleOutput, UsesTheCurrentColoursAndIgnoresPositionsOffTheScreen) {
  TestPc pc;
  ConsoleState& s = pc.console();
  SetTextColour(s, 14);
  SetBackgroundColour(s, 1);
  MoveCursor(s, 5, 3);
  for (auto [column, row] : {std::pair{0, 3}, {81, 3}, {5, 0}, {5, 26}, {-1, -1}}) {
    MoveCursor(s, column, row);
  }
  WriteChar(s, 'Q');
  const pc::TextCell& cell = pc.screen().cells[2][4];
  EXPECT_EQ(cell.ch, 'Q');
  EXPECT_EQ(cell.colour, 14);
  EXPECT_EQ(cell.background, 1);

  ClearScreen(s);
  EXPECT_EQ(RowText(pc.screen(), 3), "");
  EXPECT_EQ(pc.screen().cells[2][4].background, 1);
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 1);
}

TEST(ConsoleOutput, CharacterSevenRingsTheBellAndWritesNothing) {
  TestPc pc;
  ConsoleState& s = pc.console();
  WriteText(s,
            "a\x07"
            "b");
  WriteChar(s, 7);
  EXPECT_EQ(RowText(pc.screen(), 1), "ab");
  EXPECT_EQ(pc.screen().cursorColumn, 3);
  EXPECT_EQ(pc.frontend.bells, 2);
}

TEST(ConsoleOutput, WriteRealIsRightAlignedAndWiderWhenNeeded) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {-10, 6, 2, "-10.00"},    {7, 6, 2, "  7.00"},     {-0.0, 6, 2, "  0.00"},
      {-0.004, 6, 2, " -0.00"}, {0.125, 6, 2, "  0.13"}, {123456.789, 6, 2, "123456.79"},
      {2.5, 1, 0, "3"},
  };
  for (const Case& c : cases) {
    TestPc pc;
    MoveCursor(pc.console(), 3, 2);
    WriteReal(pc.console(), c.value, c.width, c.decimals);
    EXPECT_EQ(RowText(pc.screen(), 2), std::string("  ") + c.text) << c.value;
  }
}

TEST(ConsoleInput, SkipLineAfterANumberTakesTheRestOfItsLineWithoutWaiting) {
  TestPc pc("12\n");
  ConsoleState& s = pc.console();
  WholeNumberRead n = ReadWholeNumber(s);
  EXPECT_EQ(n.value, 12);
  EXPECT_FALSE(n.inputError);
  EXPECT_NO_THROW(SkipLine(s));
  EXPECT_EQ(pc.frontend.waits, 3);  // "1", "2", Enter: no further line was collected

  TestPc again("12\n");
  ReadWholeNumber(again.console());
  EXPECT_EQ(ReadChar(again.console()), 13);
  EXPECT_EQ(ReadChar(again.console()), 10);
}

TEST(ConsoleInput, NumberReadsPassOverEmptyLinesAndBlanksAndLeaveTheRestPending) {
  TestPc pc("\n  \n   5  7 x\n");
  ConsoleState& s = pc.console();
  EXPECT_EQ(ReadWholeNumber(s).value, 5);
  EXPECT_EQ(pc.frontend.shots.size(), 3u);  // three lines were started
  EXPECT_EQ(ReadChar(s), ' ');
  EXPECT_EQ(ReadWholeNumber(s).value, 7);
  EXPECT_EQ(ReadText(s, 255).View(), " x");
  EXPECT_EQ(ReadChar(s), 13);
}

TEST(ConsoleInput, WholeNumberWords) {
  struct Case {
    const char* word;
    int32_t value;
    bool error;
  };
  const Case cases[] = {
      {"0", 0, false},
      {"+5", 5, false},
      {"007", 7, false},
      {"-3", -3, false},
      {"65537", 65537, false},
      {"2147483647", 2147483647, false},
      {"-2147483648", INT32_MIN, false},
      {"2147483648", 0, true},
      {"-2147483649", 0, true},
      {"99999999999999999999", 0, true},
      {"abc", 0, true},
      {"5a", 0, true},
      {"-", 0, true},
      {"+", 0, true},
      {"1.0", 0, true},
      {"--1", 0, true},
  };
  for (const Case& c : cases) {
    TestPc pc(std::string(c.word) + "\n");
    const WholeNumberRead n = ReadWholeNumber(pc.console());
    EXPECT_EQ(n.value, c.value) << c.word;
    EXPECT_EQ(n.inputError, c.error) << c.word;
    EXPECT_EQ(ReadChar(pc.console()), 13) << c.word;  // the whole word was taken
  }
}

TEST(ConsoleInput, RealNumberWords) {
  struct Case {
    const char* word;
    double value;
    bool error;
  };
  const Case cases[] = {
      {"3.5", 3.5, false}, {"-2e3", -2000, false},    {".5", 0.5, false},
      {"5.", 5, false},    {"1.7e38", 1.7e38, false}, {"-1.7E38", -1.7e38, false},
      {"1e-40", 0, false}, {"1e39", 0, true},         {"-2e38", 0, true},
      {"abc", 0, true},    {"1.2.3", 0, true},        {"e5", 0, true},
      {"1e", 0, true},     {"inf", 0, true},          {"0x10", 0, true},
  };
  for (const Case& c : cases) {
    TestPc pc(std::string(c.word) + " \n");
    const RealNumberRead n = ReadRealNumber(pc.console());
    EXPECT_EQ(n.value, c.value) << c.word;
    EXPECT_EQ(n.inputError, c.error) << c.word;
    EXPECT_EQ(ReadChar(pc.console()), ' ') << c.word;
  }
}

TEST(ConsoleInput, TypedCharactersAreEchoedAtTheCursorInTheCurrentColours) {
  TestPc pc("ab\n");
  ConsoleState& s = pc.console();
  SetTextColour(s, 12);
  MoveCursor(s, 31, 18);
  EXPECT_EQ(ReadText(s, 255).View(), "ab");
  EXPECT_EQ(RowText(pc.screen(), 18), std::string(30, ' ') + "ab");
  EXPECT_EQ(pc.screen().cells[17][30].colour, 12);
  EXPECT_EQ(pc.screen().cells[17][31].colour, 12);
  // Enter is echoed as a line end.
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 19);
}

TEST(ConsoleInput, BackspaceAndEscEditTheLineAndItsEcho) {
  struct Case {
    const char* keys;
    const char* line;
    const char* echo;  // row 1 after the line
  };
  const Case cases[] = {
      {"12\b3\n", "13", "13"},
      {"999\x1b"
       "4\n",
       "4", "4"},
      {"\b\bab\n", "ab", "ab"},
      {"ab\b\b\b\n", "", ""},
      {"x\x1b\x1b\n", "", ""},
  };
  for (const Case& c : cases) {
    TestPc pc(c.keys);
    EXPECT_EQ(ReadText(pc.console(), 255).View(), c.line) << c.keys;
    EXPECT_EQ(RowText(pc.screen(), 1), c.echo) << c.keys;
  }

  // Backspace goes back over an echo that wrapped onto the next row.
  TestPc wrapped("abc\b\b\n");
  MoveCursor(wrapped.console(), 79, 1);
  EXPECT_EQ(ReadText(wrapped.console(), 255).View(), "a");
  EXPECT_EQ(RowText(wrapped.screen(), 1), std::string(78, ' ') + "a");
  EXPECT_EQ(RowText(wrapped.screen(), 2), "");
  EXPECT_EQ(wrapped.screen().cursorRow, 2);
}

TEST(ConsoleInput, ALineHoldsAtMost126Characters) {
  TestPc pc(std::string(130, 'a') + "\n");
  const Text line = ReadText(pc.console(), 255);
  EXPECT_EQ(line.Length(), 126);
  EXPECT_EQ(RowText(pc.screen(), 1), std::string(80, 'a'));
  EXPECT_EQ(RowText(pc.screen(), 2), std::string(46, 'a'));
  EXPECT_EQ(pc.screen().cursorRow, 3);

  // Characters freed by Backspace can be typed again.
  TestPc edited(std::string(126, 'a') + "b\bcd\n");
  const Text edit = ReadText(edited.console(), 255);
  EXPECT_EQ(edit.Length(), 126);
  EXPECT_EQ(edit.At(125), 'c');
}

TEST(ConsoleInput, ReadTextStopsAtTheLineEndOrTheCapacity) {
  TestPc pc("hello world\n");
  ConsoleState& s = pc.console();
  EXPECT_EQ(ReadText(s, 5).View(), "hello");
  EXPECT_EQ(ReadText(s, 255).View(), " world");
  EXPECT_EQ(ReadText(s, 255).View(), "");  // the line end stays pending
  SkipLine(s);
  EXPECT_FALSE(pc.frontend.KeysLeft());
  EXPECT_THROW(ReadChar(s), pc::Halt);  // nothing pending: a new line is awaited
}

// Codes 13 and 10 are characters of code page 437 (♪ and ◙) that can be typed like any
// other: only Enter ends a line, and only the line end reads as 13, 10.
TEST(ConsoleInput, TypedCodes13And10AreCharactersOfTheLine) {
  // A text with both; a number, then SkipLine; ReadChar, then SkipLine.
  TestPc pc("a♪◙b\n7◙9\nx♪y\nz\n");
  ConsoleState& s = pc.console();

  EXPECT_EQ(ReadText(s, 255).View(), "a\r\nb");
  EXPECT_EQ(pc.screen().cells[0][1].ch, 13);  // echoed as characters, not as a line end
  EXPECT_EQ(pc.screen().cells[0][2].ch, 10);
  EXPECT_EQ(pc.screen().cells[0][3].ch, 'b');
  EXPECT_EQ(pc.screen().cursorRow, 2);
  EXPECT_EQ(ReadChar(s), 13);
  EXPECT_EQ(ReadChar(s), 10);

  EXPECT_EQ(ReadWholeNumber(s).value, 7);  // a control character ends the word
  SkipLine(s);                             // through the line end, past the typed 10
  EXPECT_EQ(pc.frontend.waits, 9);

  EXPECT_EQ(ReadChar(s), 'x');
  EXPECT_EQ(ReadChar(s), 13);
  SkipLine(s);
  EXPECT_EQ(ReadText(s, 255).View(), "z");
}

TEST(ConsoleInput, ARunEndedWhileTypingLeavesNoHalfLinePending) {
  TestPc pc("12");
  EXPECT_THROW(ReadWholeNumber(pc.console()), pc::Halt);
  pc.frontend.AddKeys("7\n");
  EXPECT_EQ(ReadWholeNumber(pc.console()).value, 7);
}

TEST(ConsoleInput, SingleKeyPressesComeBeforeAnyLine) {
  TestPc pc("x5\n");
  ConsoleState& s = pc.console();
  TakeKey(s);
  EXPECT_EQ(RowText(pc.screen(), 1), "");  // no echo
  // The key left waiting becomes the first key of the next line.
  EXPECT_EQ(ReadWholeNumber(s).value, 5);
  EXPECT_FALSE(pc.frontend.KeysLeft());
  ASSERT_EQ(pc.frontend.shots.size(), 2u);
  EXPECT_EQ(pc.frontend.shots[0].reason, pc::WaitReason::KeyPress);
  EXPECT_EQ(pc.frontend.shots[1].reason, pc::WaitReason::LineStart);
}

}  // namespace
}  // namespace curvatel
