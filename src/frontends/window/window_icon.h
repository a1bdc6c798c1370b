// The window's own icon, drawn here in the program's colours like data/curvatel.svg: a
// curve and a parabola on axes and a grid, on the dark screen.
#pragma once

#include "frontends/picture/screen_picture.h"

namespace curvatel::window {

using picture::PaletteColour;
using picture::Picture;

inline constexpr int kIconSize = 48;

Picture DrawWindowIcon();

}  // namespace curvatel::window
