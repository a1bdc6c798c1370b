// The one switch for rewriting committed goldens: CURVATEL_UPDATE_GOLDENS=1 makes the
// golden tests write what the program gives instead of comparing with it.
#pragma once

#include <cstdlib>
#include <string_view>

namespace curvatel::test {

inline bool UpdatingGoldens() {
  const char* update = std::getenv("CURVATEL_UPDATE_GOLDENS");
  return update != nullptr && std::string_view(update) == "1";
}

}  // namespace curvatel::test
