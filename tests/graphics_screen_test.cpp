// The graphics screen adapter: initialisation, the switches between the two screens,
// and the failure of the first graph page when graphics could not start.
#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::RowText;
using test::TestPc;
using Mode = pc::ScreenMode;

// Goes through a whole graphics session and checks that each real switch reaches the front-end
// once, in order.
TEST(GraphicsScreen, InitGraphShowsThePageAndTextModeComesBackBlank) {
  TestPc pc;
  ProgramState& s = pc.s();
  InitGraph(*pc.machine, s.Graphics);
  EXPECT_TRUE(s.Graphics.Initialised);
  EXPECT_EQ(pc.machine->mode, Mode::Graphics);

  // The text is written while the graphics page is showing, so the blank row 10 below proves that
  // the return to text mode cleared it.
  SetTextColour(s.Console, 12);
  MoveCursor(s.Console, 10, 10);
  WriteText(s.Console, "old");
  ReturnToTextMode(*pc.machine);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  EXPECT_EQ(RowText(pc.screen(), 10), "");
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 1);
  EXPECT_EQ(pc.screen().textColour, 12);  // the console's colours stay

  EnterGraphicsMode(s.Console, s.Graphics);
  EXPECT_EQ(pc.machine->mode, Mode::Graphics);
  ReturnToTextMode(*pc.machine);
  // The machine is already in text mode here, so closing adds no fifth entry to the mode changes.
  CloseGraph(*pc.machine, s.Graphics);
  EXPECT_FALSE(s.Graphics.Initialised);
  EXPECT_EQ(pc.frontend.modeChanges,
            (std::vector<Mode>{Mode::Graphics, Mode::Text, Mode::Graphics, Mode::Text}));
}

TEST(GraphicsScreen, EnteringGraphicsModeClearsThePageAndItsTexts) {
  TestPc pc;
  ProgramState& s = pc.s();
  InitGraph(*pc.machine, s.Graphics);
  SetDrawColour(pc.page(), 4);
  // The line includes its end point, which is why the bottom right corner pixel is tested below.
  Line(pc.page(), 0, 0, 639, 479);
  Rectangle(pc.page(), 10, 10, 20, 20);
  curvatel::PutPixel(pc.page(), 5, 6, 9);
  OutTextXY(pc.page(), 100, 100, "abc");
  EXPECT_EQ(pc.machine->page.Pixel(639, 479), 4);
  EXPECT_EQ(pc.machine->page.Pixel(5, 6), 9);
  EXPECT_EQ(pc.page().drawColour, 4);
  // Text on the page is also recorded in a list, which has to be emptied along with the pixels.
  ASSERT_EQ(pc.machine->page.texts.size(), 1u);

  // The saved-image round trip the results page and the overlay rely on.
  std::vector<uint8_t> image(ImageSize(5, 6, 25, 30));
  // Saved before the page is cleared. Both corners are included, so the image covers 21 by 25
  // pixels.
  curvatel::GetImage(pc.page(), 5, 6, 25, 30, image.data());

  EnterGraphicsMode(s.Console, s.Graphics);
  // Checks the packed storage directly, so a leftover pixel anywhere on the page fails the test.
  for (uint8_t pair : pc.machine->page.packed) ASSERT_EQ(pair, 0);
  EXPECT_EQ(pc.page().drawColour, 15);
  EXPECT_TRUE(pc.machine->page.texts.empty());

  // The three probes are the image's top left corner, a point on the rectangle's top edge, and
  // column 26, one past the image's right edge, which must stay 0.
  curvatel::PutImage(pc.page(), 5, 6, image.data());
  EXPECT_EQ(pc.machine->page.Pixel(5, 6), 9);
  EXPECT_EQ(pc.machine->page.Pixel(15, 10), 4);
  EXPECT_EQ(pc.machine->page.Pixel(26, 30), 0);
}

// Unlike the first test, nothing returns to text mode beforehand, so CloseGraph has to make the
// switch itself.
TEST(GraphicsScreen, CloseGraphLeavesGraphicsModeWhenStillIn) {
  TestPc pc;
  InitGraph(*pc.machine, pc.s().Graphics);
  CloseGraph(*pc.machine, pc.s().Graphics);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  EXPECT_EQ(pc.frontend.modeChanges, (std::vector<Mode>{Mode::Graphics, Mode::Text}));
}

TEST(GraphicsScreen, WithoutAPageTheFirstGraphPageEndsTheRunWithStatusOne) {
  TestPc pc("", /*canShowGraphics=*/false);
  ProgramState& s = pc.s();
  // A failed start is silent: it only leaves Initialised false. The error appears when graphics
  // mode is first entered.
  InitGraph(*pc.machine, s.Graphics);
  EXPECT_FALSE(s.Graphics.Initialised);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  ReturnToTextMode(*pc.machine);  // as start-up does; the text screens work as usual

  // The message starts at the cursor, so column 5 puts four blanks before it on row 7, and the
  // line end leaves the cursor at column 1 of row 8.
  MoveCursor(s.Console, 5, 7);
  // Caught by hand rather than with EXPECT_THROW so that the exit status can be checked too.
  try {
    EnterGraphicsMode(s.Console, s.Graphics);
    ADD_FAILURE() << "graphics mode was entered";
  } catch (const pc::Halt& halt) {
    EXPECT_EQ(halt.status, 1);
  }
  EXPECT_EQ(RowText(pc.screen(), 7), "    BGI Error: Graphics not initialized (use InitGraph)");
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 8);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  // ReturnToTextMode was called while already in text mode, and that must not be announced as a
  // change either.
  EXPECT_TRUE(pc.frontend.modeChanges.empty());
}

}  // namespace
}  // namespace curvatel
