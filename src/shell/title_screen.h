// The title screen and the colour legend of the menu screen.
#pragma once

namespace curvatel {

struct ConsoleState;

// Writes the title texts, then one SkipLine.
void ShowTitleScreen(ConsoleState& c);
// Writes the legend texts at the bottom right; reads nothing.
void ShowColourLegend(ConsoleState& c);

}  // namespace curvatel
