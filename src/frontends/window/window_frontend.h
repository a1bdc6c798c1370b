// The window front-end: shows the simulated PC's screen in a window of its own, scaled
// to the window (see picture_scaling.h), with the blinking text cursor while a line is
// typed, and delivers the keys typed into it. Closing the window ends the run with
// status 0, as menu entry 16 does.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "frontends/picture/picture_scaling.h"
#include "frontends/picture/screen_picture.h"
#include "frontends/window/bell_sound.h"
#include "frontends/window/window_input.h"
#include "pc/frontend.h"

namespace curvatel::window {

// The window shows the shared screen picture (frontends/picture/).
using picture::FitPicture;
using picture::Font8x16;
using picture::Picture;
using picture::Rect;
using picture::RenderScreen;
using picture::ScalePicture;

// The VGA cursor blinks at a sixteenth of its 70 Hz frame rate: 8 frames on, 8 off.
inline constexpr Uint32 kCursorBlinkMilliseconds = 114;

class WindowFrontend final : public pc::Frontend {
 public:
  // Opens the window (SDL's video must be initialised); nullptr, with SDL's reason in
  // `error`, when none can be opened.
  static std::unique_ptr<WindowFrontend> Open(const Font8x16& font, std::string& error);
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;
  // Leaves the window open; it goes with the process.
  ~WindowFrontend() override;

  void ScreenModeChanged(const pc::Machine& machine) override;
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override;
  void Bell() override;
  bool CanShowGraphics() const override { return true; }

 private:
  WindowFrontend(SDL_Window* window, const Font8x16& font);
  // Takes every event SDL has without waiting.
  void PollEvents();
  void Handle(const SDL_Event& event);
  void ApplyFullScreenToggle();
  // Draws the machine's screen: everything when `everything` or the window's surface
  // changed, otherwise only the rows of the picture that differ from what is shown.
  void Show(const pc::Machine& machine, bool cursorShown, bool everything);

  SDL_Window* window_;
  const Font8x16& font_;
  WindowInput input_;
  BellSound bell_;
  bool fullScreen_ = false;
  Picture picture_;
  Picture shown_;  // what the window shows now; empty before the first draw
  SDL_Surface* shownSurface_ = nullptr;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  std::vector<uint32_t> scratch_;  // for window surfaces in other pixel formats
};

}  // namespace curvatel::window
