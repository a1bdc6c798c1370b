// The graphics screen adapter: initialisation, the switches between the two screens,
// and the failure of the first graph page when graphics could not start.
#include "graphics/graphics_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "scripted_frontend.h"
#include "shell/console.h"

namespace curvatel {
namespace {

using testing::RowText;
using testing::ScriptedPc;
using Mode = pc::ScreenMode;

TEST(GraphicsScreen, InitGraphShowsThePageAndTextModeComesBackBlank) {
  ScriptedPc pc;
  ProgramState& s = pc.s();
  InitGraph(s);
  EXPECT_TRUE(s.Graphics.Initialised);
  EXPECT_EQ(pc.machine->mode, Mode::Graphics);

  SetTextColour(s, 12);
  MoveCursor(s, 10, 10);
  WriteText(s, "old");
  ReturnToTextMode(s);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  EXPECT_EQ(RowText(pc.screen(), 10), "");
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 1);
  EXPECT_EQ(pc.screen().textColour, 12);  // the console's colours stay

  EnterGraphicsMode(s);
  EXPECT_EQ(pc.machine->mode, Mode::Graphics);
  ReturnToTextMode(s);
  CloseGraph(s);
  EXPECT_FALSE(s.Graphics.Initialised);
  EXPECT_EQ(pc.frontend.modeChanges,
            (std::vector<Mode>{Mode::Graphics, Mode::Text, Mode::Graphics, Mode::Text}));
}

TEST(GraphicsScreen, CloseGraphLeavesGraphicsModeWhenStillIn) {
  ScriptedPc pc;
  InitGraph(pc.s());
  CloseGraph(pc.s());
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  EXPECT_EQ(pc.frontend.modeChanges, (std::vector<Mode>{Mode::Graphics, Mode::Text}));
}

TEST(GraphicsScreen, WithoutAPageTheFirstGraphPageEndsTheRunWithStatusOne) {
  ScriptedPc pc("", /*canShowGraphics=*/false);
  ProgramState& s = pc.s();
  InitGraph(s);
  EXPECT_FALSE(s.Graphics.Initialised);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  ReturnToTextMode(s);  // as start-up does; the text screens work as usual

  MoveCursor(s, 5, 7);
  try {
    EnterGraphicsMode(s);
    ADD_FAILURE() << "graphics mode was entered";
  } catch (const pc::Halt& halt) {
    EXPECT_EQ(halt.status, 1);
  }
  EXPECT_EQ(RowText(pc.screen(), 7), "    BGI Error: Graphics not initialized (use InitGraph)");
  EXPECT_EQ(pc.screen().cursorColumn, 1);
  EXPECT_EQ(pc.screen().cursorRow, 8);
  EXPECT_EQ(pc.machine->mode, Mode::Text);
  EXPECT_TRUE(pc.frontend.modeChanges.empty());
}

}  // namespace
}  // namespace curvatel
