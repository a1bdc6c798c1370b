// The menu screen: its text boxes, its texts and the reading of a choice.
#pragma once

namespace curvatel {

struct ConsoleState;
struct ProgramState;

// A double-line box from (left, top) to (right, bottom) in the colours given; its
// interior is left as it is.
void DrawTextBox(ConsoleState& console, int left, int top, int right, int bottom, int textColour,
                 int backgroundColour);
// Clears the screen and draws the two grey boxes, the legend and the yellow box.
void DrawMenuScreen(ProgramState& s);
// The menu's texts and the prompt; reads until a choice from 1 to 16 and keeps it in
// s.MenuChoice.
void ShowMainMenu(ProgramState& s);

}  // namespace curvatel
