// Decoding of a headless key script into key presses.
#include "frontends/headless/key_script.h"

#include "pc/cp437.h"

namespace curvatel {

// Decodes the script one character at a time from the front of the view, which pc::DecodeUtf8
// shortens as it reads, and appends at most one key for each.
std::vector<pc::Key> DecodeKeyScript(std::string_view utf8) {
  std::vector<pc::Key> keys;
  keys.reserve(utf8.size());
  while (!utf8.empty()) {
    const char32_t c = pc::DecodeUtf8(utf8);
    switch (c) {
      case U'\r':
        // The LF of a CR LF is consumed here, so that CR LF LF gives two Enters, not three.
        if (!utf8.empty() && utf8.front() == '\n') utf8.remove_prefix(1);
        keys.push_back({pc::KeyKind::Enter, 0});
        break;
      case U'\n':
        keys.push_back({pc::KeyKind::Enter, 0});
        break;
      case 8:
      case 127:
        keys.push_back({pc::KeyKind::Backspace, 0});
        break;
      case 27:
        keys.push_back({pc::KeyKind::Escape, 0});
        break;
      default:
        if (const auto code = pc::UnicodeToCp437(c))
          keys.push_back({pc::KeyKind::Character, *code});
        break;
    }
  }
  return keys;
}

}  // namespace curvatel
