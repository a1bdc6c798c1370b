// The title screen and the colour legend of the menu screen.
#pragma once

namespace curvatel {

struct ProgramState;

// Writes the title texts, then one SkipLine.
void ShowTitleScreen(ProgramState& s);
// Writes the legend texts at the bottom right; reads nothing.
void ShowColourLegend(ProgramState& s);

}  // namespace curvatel
