// The web front-end: the simulated PC in a browser page. Each screen the program waits
// on is drawn as the shared screen picture (frontends/picture/) into a 640 x 480 frame,
// the text screen stretched to the page's 4:3 shape, and handed to the page's canvas,
// which the page scales to the browser window. While a line is typed the text cursor
// blinks. Keys come from the page (page_bridge.h); the program sleeps in the browser
// while it waits for one. Characters typed or pasted go through pc::TypedAs, so that
// look-alikes type the language's own spelling; one the program has no character for
// is reported to the page, which names it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/picture/screen_picture.h"
#include "pc/frontend.h"
#include "pc/keys.h"

namespace curvatel::web {

// The VGA cursor blinks at a sixteenth of its 70 Hz frame rate: 8 frames on, 8 off, as
// in the window front-end.
inline constexpr int kCursorBlinkMilliseconds = 114;
inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

// What a screen reader is to read of the screen, UTF-8, a line each: the 25 rows of the
// text screen without their trailing blanks, or the texts drawn on the graphics page
// (the list the headless snapshots hold), in the order drawn.
std::string ScreenText(const pc::Machine& machine);

class WebFrontend final : public pc::Frontend {
 public:
  explicit WebFrontend(const picture::Font8x16& font);

  void ScreenModeChanged(const pc::Machine&) override {}
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override;
  void Bell() override;
  bool CanShowGraphics() const override { return true; }

 private:
  // waitReason as for ShowFrame (page_bridge.h).
  void Show(const pc::Machine& machine, int waitReason, bool cursorShown);
  // The key a bridge code gives, counted in the line being typed; none for a code
  // that types nothing yet (a look-alike's spelling is queued in typed_) or nothing at
  // all (a character the program has no character for is reported to the page).
  std::optional<pc::Key> KeyFromCode(int code);
  pc::Key Counted(pc::Key key);

  const picture::Font8x16& font_;
  picture::Picture picture_;
  std::vector<uint32_t> frame_;  // kFrameWidth x kFrameHeight RGBA pixels
  std::string screenText_;       // ScreenText of the screen of the current wait
  std::string typed_;            // code page 437 bytes of a look-alike still to type
  char32_t lastCharacter_ = 0;   // the character typed before, for pc::TypedAs
  int lineLength_ = 0;           // characters typed into the line being read
};

}  // namespace curvatel::web
