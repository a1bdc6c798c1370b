// Base64 as the kitty and iTerm2 images carry their data (standard alphabet, '='
// padding).
#pragma once

#include <string>
#include <string_view>

namespace curvatel::terminal {

std::string EncodeBase64(std::string_view bytes);

}  // namespace curvatel::terminal
