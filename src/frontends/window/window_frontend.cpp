// The window front-end over SDL: one window whose surface is written directly. Nothing
// is drawn while the program runs; the screen is shown when the program waits for a
// key, and again whenever the system asks (exposure, resize) or the cursor blinks,
// sending only the rows that changed.
#include "frontends/window/window_frontend.h"

#include <algorithm>
#include <cstring>

#include "frontends/window/window_icon.h"
#include "frontends/window/x_connection.h"
#include "pc/machine.h"

namespace curvatel::window {
namespace {

// The first output row showing picture row `pictureRow` (or the end, for the row past
// the last) in a target of `targetHeight` rows: the inverse of SourceIndex.
int FirstTargetRow(int pictureRow, int targetHeight, int pictureHeight) {
  return static_cast<int>((int64_t{pictureRow} * targetHeight + pictureHeight - 1) / pictureHeight);
}

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const Font8x16& font, std::string& error) {
  // On X11 the window surface is sent with X's shared memory, which needs no GPU and
  // keeps the pixels exact; elsewhere (Wayland) SDL's own way is the only one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Twice the page where the desktop has room for it, as the page itself otherwise.
  int scale = 2;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      (usable.w < 2 * pc::kPageWidth || usable.h < 2 * pc::kPageHeight)) {
    scale = 1;
  }
  SDL_Window* window = SDL_CreateWindow("Curvatel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        scale * pc::kPageWidth, scale * pc::kPageHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, pc::kPageWidth / 4, pc::kPageHeight / 4);
  Picture icon = DrawWindowIcon();
  if (SDL_Surface* surface =
          SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                             icon.width * 4, SDL_PIXELFORMAT_RGB888)) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  WatchXConnection(window);
  std::unique_ptr<WindowFrontend> frontend(new WindowFrontend(window, font));
  frontend->bell_.Open();
  SDL_StartTextInput();
  return frontend;
}

WindowFrontend::WindowFrontend(SDL_Window* window, const Font8x16& font)
    : window_(window), font_(font) {}

WindowFrontend::~WindowFrontend() {
  // The window is left to the end of the process, which follows at once. SDL (2.26, on
  // X11) wakes its event wait by sending a message to the window over a second
  // connection to the X server; when the window is destroyed before the server has
  // taken that message, Xlib ends the program with status 1 as SDL closes that
  // connection. The server removes the window with the process.
}

void WindowFrontend::ScreenModeChanged(const pc::Machine&) {
  // The new screen is shown at the next wait for a key, a moment later.
}

pc::Key WindowFrontend::WaitKey(const pc::Machine& machine, pc::WaitReason reason) {
  PollEvents();
  const bool lineInput = reason != pc::WaitReason::KeyPress && machine.mode == pc::ScreenMode::Text;
  // Keys typed ahead are taken without a redraw; the screen is shown once the program
  // has caught up and waits for real.
  if (input_.keys.empty() && !input_.closeRequested) {
    bool cursorOn = lineInput;
    Uint64 nextBlink = SDL_GetTicks64() + kCursorBlinkMilliseconds;
    Show(machine, cursorOn, input_.redrawNeeded);
    input_.redrawNeeded = false;
    while (input_.keys.empty() && !input_.closeRequested) {
      SDL_Event event;
      int timeout = -1;
      if (lineInput) {
        const Uint64 now = SDL_GetTicks64();
        timeout = now >= nextBlink ? 0 : static_cast<int>(nextBlink - now);
      }
      if (SDL_WaitEventTimeout(&event, timeout)) {
        Handle(event);
        PollEvents();
      }
      if (lineInput && SDL_GetTicks64() >= nextBlink) {
        cursorOn = !cursorOn;
        nextBlink = SDL_GetTicks64() + kCursorBlinkMilliseconds;
        Show(machine, cursorOn, false);
      }
      if (input_.redrawNeeded) {
        Show(machine, cursorOn, true);
        input_.redrawNeeded = false;
      }
    }
  }
  if (input_.closeRequested) throw pc::Halt{0};
  const pc::Key key = input_.keys.front();
  input_.keys.pop_front();
  return key;
}

void WindowFrontend::Bell() {
  bell_.Ring();
}

void WindowFrontend::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void WindowFrontend::Handle(const SDL_Event& event) {
  TranslateEvent(event, input_);
  if (input_.toggleFullScreen) ApplyFullScreenToggle();
  if (input_.bellWanted) {
    input_.bellWanted = false;
    Bell();
  }
}

void WindowFrontend::ApplyFullScreenToggle() {
  input_.toggleFullScreen = false;
  const bool wanted = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreen_ = wanted;
  }
  input_.redrawNeeded = true;
}

void WindowFrontend::Show(const pc::Machine& machine, bool cursorShown, bool everything) {
  RenderScreen(machine, font_, cursorShown, picture_);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (surface != shownSurface_ || surface->w != shownWidth_ || surface->h != shownHeight_ ||
      shown_.width != picture_.width || shown_.height != picture_.height) {
    everything = true;
  }
  const Rect target = FitPicture(surface->w, surface->h);
  // A reduced picture is drawn whole: each output row averages parts of several picture
  // rows, which the band of changed rows below does not follow.
  if (target.w < picture_.width || target.h < picture_.height) everything = true;

  // The picture rows to send: all, or the band between the first and last changed row.
  int firstRow = 0;
  int endRow = picture_.height;
  if (!everything) {
    const size_t rowPixels = static_cast<size_t>(picture_.width);
    auto rowDiffers = [&](int y) {
      return std::memcmp(&picture_.pixels[y * rowPixels], &shown_.pixels[y * rowPixels],
                         rowPixels * sizeof(uint32_t)) != 0;
    };
    while (firstRow < endRow && !rowDiffers(firstRow)) ++firstRow;
    while (endRow > firstRow && !rowDiffers(endRow - 1)) --endRow;
    if (firstRow == endRow) return;
  }
  Rect region{0, 0, surface->w, surface->h};
  if (!everything && target.h > 0) {
    region.y = target.y + FirstTargetRow(firstRow, target.h, picture_.height);
    region.h = target.y + FirstTargetRow(endRow, target.h, picture_.height) - region.y;
  }

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
  if (everything) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (direct) {
    ScalePicture(picture_, target, region, static_cast<uint32_t*>(surface->pixels),
                 surface->pitch / 4);
  } else if (target.w > 0) {
    scratch_.resize(static_cast<size_t>(surface->w) * surface->h);
    ScalePicture(picture_, target, region, scratch_.data(), surface->w);
    const int y0 = std::max(region.y, target.y);
    const int y1 = std::min(region.y + region.h, target.y + target.h);
    if (y1 > y0) {
      SDL_ConvertPixels(target.w, y1 - y0, SDL_PIXELFORMAT_RGB888,
                        &scratch_[static_cast<size_t>(y0) * surface->w + target.x], surface->w * 4,
                        surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) +
                            static_cast<size_t>(y0) * surface->pitch +
                            static_cast<size_t>(target.x) * surface->format->BytesPerPixel,
                        surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  if (everything) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect changed{region.x, region.y, region.w, region.h};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
  }
  std::swap(shown_, picture_);  // picture_ is drawn afresh every time
  shownSurface_ = surface;
  shownWidth_ = surface->w;
  shownHeight_ = surface->h;
}

}  // namespace curvatel::window
