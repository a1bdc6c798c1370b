// The keys of a headless run: UTF-8 text in which each character is one key press.
// LF is Enter; CR is Enter and CR LF one Enter; BS (8) and DEL (127) are Backspace;
// ESC (27) is Esc; every other character is typed as its code page 437 byte, and a
// character without one (other control characters included) is dropped.
#pragma once

#include <string_view>
#include <vector>

#include "pc/frontend.h"

namespace curvatel {

std::vector<pc::Key> DecodeKeyScript(std::string_view utf8);

}  // namespace curvatel
