// Draws the screens for the page and turns the page's keys into the simulated PC's.
#include "frontends/web/web_frontend.h"

#include "frontends/picture/picture_scaling.h"
#include "frontends/web/page_bridge.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/speaker.h"
#include "pc/typed_characters.h"

namespace curvatel::web {

std::string ScreenText(const pc::Machine& machine) {
  std::string text;
  if (machine.mode == pc::ScreenMode::Graphics) {
    for (const pc::DrawnText& drawn : machine.page.texts) {
      text += pc::Cp437ToUtf8(drawn.text);
      text += '\n';
    }
    return text;
  }
  std::string row;
  for (const auto& cells : machine.text.cells) {
    row.clear();
    for (const pc::TextCell& cell : cells) row += static_cast<char>(cell.ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += pc::Cp437ToUtf8(row);
    text += '\n';
  }
  return text;
}

WebFrontend::WebFrontend(const picture::Font8x16& font)
    : font_(font), frame_(static_cast<size_t>(kFrameWidth) * kFrameHeight) {}

std::optional<pc::Key> WebFrontend::KeyFromCode(int code) {
  switch (code) {
    case kEnterKey:
      return pc::Key{pc::KeyKind::Enter, 13};
    case kBackspaceKey:
      return pc::Key{pc::KeyKind::Backspace, 8};
    case kEscapeKey:
      return pc::Key{pc::KeyKind::Escape, 27};
    default:
      break;
  }
  if (code < 0 || code > 0x10FFFF || pc::IsControlCharacter(static_cast<char32_t>(code))) {
    return std::nullopt;
  }
  const char32_t c = static_cast<char32_t>(code);
  const std::optional<std::string> typed = pc::TypedAs(c, lastCharacter_);
  lastCharacter_ = c;
  if (!typed) {
    KeyRefused(code, lineLength_ + 1);
    return std::nullopt;
  }
  typed_ += *typed;
  return std::nullopt;
}

pc::Key WebFrontend::Counted(pc::Key key) {
  switch (key.kind) {
    case pc::KeyKind::Character:
      ++lineLength_;
      break;
    case pc::KeyKind::Backspace:
      if (lineLength_ > 0) --lineLength_;
      break;
    default:
      lineLength_ = 0;
      break;
  }
  if (key.kind != pc::KeyKind::Character) lastCharacter_ = 0;
  return key;
}

pc::Key WebFrontend::WaitKey(const pc::Machine& machine, pc::WaitReason reason) {
  if (reason == pc::WaitReason::LineStart) lineLength_ = 0;
  // A single key press takes one key: the rest of a look-alike's spelling is not typed
  // into what follows.
  if (reason == pc::WaitReason::KeyPress) typed_.clear();
  const bool lineInput = reason != pc::WaitReason::KeyPress && machine.mode == pc::ScreenMode::Text;
  bool cursorShown = lineInput;
  bool shown = false;
  // Keys typed ahead are taken without a redraw; the screen is shown once the program
  // has caught up and waits for real.
  for (;;) {
    if (!typed_.empty()) {
      const uint8_t byte = static_cast<uint8_t>(typed_.front());
      typed_.erase(0, 1);
      return Counted(pc::Key{pc::KeyKind::Character, byte});
    }
    int code = TakeTypedKey();
    if (code == kNoKey) {
      if (!shown) {
        Show(machine, static_cast<int>(reason), cursorShown);
        shown = true;
      }
      code = NextKey(lineInput ? kCursorBlinkMilliseconds : -1);
      if (code == kNoKey) {
        cursorShown = !cursorShown;
        Show(machine, kSameWait, cursorShown);
        continue;
      }
    }
    if (const std::optional<pc::Key> key = KeyFromCode(code)) return Counted(*key);
  }
}

void WebFrontend::Bell() {
  Beep(pc::kBeepFrequency, pc::kBeepMilliseconds);
}

void WebFrontend::Show(const pc::Machine& machine, int waitReason, bool cursorShown) {
  picture::RenderScreen(machine, font_, cursorShown, picture_, picture::RgbaBytesColours());
  // A graphics page is the frame as it is; the text picture is stretched to it.
  const uint32_t* frame = picture_.pixels.data();
  if (picture_.width != kFrameWidth || picture_.height != kFrameHeight) {
    const picture::Rect whole{0, 0, kFrameWidth, kFrameHeight};
    picture::ScalePicture(picture_, whole, whole, frame_.data(), kFrameWidth);
    frame = frame_.data();
  }
  // The text changes only with a new wait; a redraw within one (the cursor) keeps it.
  if (waitReason != kSameWait) screenText_ = ScreenText(machine);
  ShowFrame(reinterpret_cast<const uint8_t*>(frame), waitReason, cursorShown,
            machine.mode == pc::ScreenMode::Graphics, screenText_.c_str());
}

}  // namespace curvatel::web
