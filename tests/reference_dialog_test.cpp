// The reference dialog of menu entry 13: its rows for each choice, the replies held in
// 8 bits, and the answers to a reply that is not a number and to an interval that
// cannot be drawn.
#include "shell/reference_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/reference_frame.h"
#include "platform/console.h"
#include "support/expected_page.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::TestPc;

// Each interval end is written with two decimals in six columns, so 7 becomes "  7.00" and lines
// up with " -7.00".
const char kCurrentDefaults[] = "1) riferimento attuale [-10.00; 10.00] e [ -7.00;  7.00]";

// Runs the dialog on the default frame, in the menu's text colours, with keys typed.
struct Dialog {
  // The whole conversation is typed in advance, one reply per newline, so a dialog that asks one
  // question too many runs out of keys.
  explicit Dialog(std::string keys) : m(std::move(keys)) {
    m.s().Reference = DefaultReference();
    SetTextColour(m.console(), 12);
    SetBackgroundColour(m.console(), 0);
  }
  void Run() { ChangeReference(m.s()); }
  // Rows are counted from 1, as on the screen, while text.cells counts from 0: row 14 here is
  // cells[13] there.
  std::vector<std::string> Rows(int count) const {
    std::vector<std::string> rows;
    for (int r = 1; r <= count; ++r) rows.push_back(test::RowText(m.machine->text, r));
    return rows;
  }
  TestPc m;
};

TEST(ReferenceDialog, ANewIntervalTakesFourRowsAndChangesTheFrame) {
  // Choice 2, then x from 0 to 8, y from -1 to 1, and style 1, in the order the rows ask for them.
  Dialog d("2\n0\n8\n-1\n1\n1\n");
  d.Run();
  const std::vector<std::string> expected = {
      kCurrentDefaults,
      "2) riferimento a scelta",
      "--------> scegli--->2",
      "ascissa minima 0",
      "ascissa massima 8",
      "ordinata minima -1",
      "ordinata massima 1",
      "",
      "",
      "1)schermo tarato",
      "2)schermo quadrettato",
      "3)riferimento non disegnato",
      "",
      "scegli 1",
      "",
  };
  EXPECT_EQ(d.Rows(15), expected);
  const ReferenceFrame& f = d.m.s().Reference;
  EXPECT_EQ(f.XMin, 0);
  EXPECT_EQ(f.XMax, 8);
  EXPECT_EQ(f.YMin, -1);
  EXPECT_EQ(f.YMax, 1);
  // 300 pixels over 8 units give 37.5, which rounds up to 38, and 200 pixels over 2 units give
  // 100. Zero then falls on column 300 - 0 * 38 = 300 and on row 10 + 1 * 100 = 110.
  EXPECT_EQ(f.PixelsPerUnitX, 38);
  EXPECT_EQ(f.PixelsPerUnitY, 100);
  EXPECT_EQ(f.OriginX, 300);
  EXPECT_EQ(f.OriginY, 110);
  EXPECT_EQ(f.FrameStyle, kCalibrated);
  EXPECT_EQ(d.m.frontend.bells, 0);
  // It sets no colours: it writes in those the menu left.
  EXPECT_EQ(d.m.machine->text.cells[0][0].colour, 12);
  EXPECT_EQ(d.m.machine->text.cells[13][0].colour, 12);
}

TEST(ReferenceDialog, ChoiceOneKeepsTheFrameAndAsksOnlyTheStyle) {
  // With choice 1 the second reply already belongs to the style question, so the style menu starts
  // on row 6 instead of row 10.
  Dialog d("1\n3\n");
  d.Run();
  const std::vector<std::string> expected = {
      kCurrentDefaults,
      "2) riferimento a scelta",
      "--------> scegli--->1",
      "",
      "",
      "1)schermo tarato",
      "2)schermo quadrettato",
      "3)riferimento non disegnato",
      "",
      "scegli 3",
      "",
  };
  EXPECT_EQ(d.Rows(11), expected);
  const ReferenceFrame& f = d.m.s().Reference;
  EXPECT_EQ(f.XMin, -10);
  EXPECT_EQ(f.YMax, 7);
  // Units and origin must survive along with the intervals; only the style differs from the
  // default frame.
  EXPECT_EQ(f.PixelsPerUnitX, 15);
  EXPECT_EQ(f.OriginY, 108);
  EXPECT_EQ(f.FrameStyle, kHidden);
}

TEST(ReferenceDialog, RepliesAreHeldInTheirLowEightBits) {
  struct Case {
    const char* keys;
    bool asksInterval;
    uint8_t style;
  };
  // Only a held value of 1 keeps the current frame; 0, 3 and 99 lead to the interval questions
  // just as 2 does. The style reply is stored without a range check: 257 - 256 = 1, -1 + 256 =
  // 255, and 4 and 0 stay as typed.
  const Case cases[] = {
      {"0\n-1\n1\n-1\n1\n2\n", true, 2},
      {"3\n-1\n1\n-1\n1\n2\n", true, 2},
      {"99\n-1\n1\n-1\n1\n2\n", true, 2},
      {"257\n2\n", false, 2},  // 257 is held as 1
      {"1\n257\n", false, 1},
      {"1\n-1\n", false, 255},
      {"1\n4\n", false, 4},
      {"1\n0\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Dialog d(c.keys);
    d.Run();
    // Row 4 tells the two paths apart: it holds the first interval question, or stays blank when
    // the dialog goes straight to the style menu.
    EXPECT_EQ(test::RowText(d.m.machine->text, 4), c.asksInterval ? "ascissa minima -1" : "");
    EXPECT_EQ(d.m.s().Reference.XMin, c.asksInterval ? -1 : -10);
    EXPECT_EQ(d.m.s().Reference.FrameStyle, c.style);
  }
}

TEST(ReferenceDialog, AReplyThatIsNotANumberIsAnsweredAndReadAgain) {
  struct Case {
    const char* keys;
    std::vector<std::string> rows;  // from row 3 on
  };
  // The message takes the row below the bad reply, and the new reply is read on that same row, so
  // everything after it moves down by one. "2e" starts like a number but is refused as a whole.
  const Case cases[] = {
      {"abc\n1\n2\n",
       {"--------> scegli--->abc", "Errore ! Scrivi un numero ! 1", "", "", "1)schermo tarato"}},
      {"2\nx\n-1\n1\n-1\n1\n2\n",
       {"--------> scegli--->2", "ascissa minima x", "Errore ! Scrivi un numero ! -1",
        "ascissa massima 1"}},
      {"1\n2e\n2\n",
       {"--------> scegli--->1", "", "", "1)schermo tarato", "2)schermo quadrettato",
        "3)riferimento non disegnato", "", "scegli 2e", "Errore ! Scrivi un numero ! 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Dialog d(c.keys);
    d.Run();
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(test::RowText(d.m.machine->text, 3 + static_cast<int>(i)), c.rows[i]);
    // One bad reply rings once; the good replies stay silent.
    EXPECT_EQ(d.m.frontend.bells, 1);
    EXPECT_EQ(d.m.s().Reference.FrameStyle, kGridded);
  }
}

TEST(ReferenceDialog, AnIntervalThatCannotBeDrawnIsRefusedAndAskedAgain) {
  // The first interval has zero width, 3 to 3. The check comes only after all four ends are read,
  // and then all four are asked again, not just the wrong pair.
  Dialog d("2\n3\n3\n-1\n1\n0\n8\n-1\n1\n2\n");
  d.Run();
  const std::vector<std::string> expected = {
      "ascissa minima 3",
      "ascissa massima 3",
      "ordinata minima -1",
      "ordinata massima 1",
      "Intervallo non valido !",
      "ascissa minima 0",
      "ascissa massima 8",
      "ordinata minima -1",
      "ordinata massima 1",
      "",
      "",
      "1)schermo tarato",
  };
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(test::RowText(d.m.machine->text, 4 + static_cast<int>(i)), expected[i]);
  // The refusal adds five rows, the message and four new questions, so the style reply lands on
  // row 19 instead of row 14.
  EXPECT_EQ(test::RowText(d.m.machine->text, 19), "scegli 2");
  EXPECT_EQ(d.m.frontend.bells, 1);
  EXPECT_EQ(d.m.s().Reference.PixelsPerUnitX, 38);
}

TEST(ReferenceDialog, TheFrameInForceStaysUntilAUsableOneIsTyped) {
  // Units of 0 (a width above 600), then the keys run out.
  Dialog d("2\n-400\n400\n-1\n1\n");
  // After the refusal the dialog asks again and finds no key, so Halt leaves Run in the middle of
  // the questions. The typed -400 and 400 must not have reached the state by then.
  EXPECT_THROW(d.Run(), pc::Halt);
  const ReferenceFrame& f = d.m.s().Reference;
  EXPECT_EQ(f.XMin, -10);
  EXPECT_EQ(f.XMax, 10);
  EXPECT_EQ(f.YMin, -7);
  EXPECT_EQ(f.YMax, 7);
  EXPECT_EQ(f.PixelsPerUnitX, 15);
  EXPECT_EQ(f.OriginX, 450);
  EXPECT_EQ(test::RowText(d.m.machine->text, 8), "Intervallo non valido !");
}

}  // namespace
}  // namespace curvatel
