// Test support for the window tests: a private Xvfb server and a small X client that
// takes screenshots of a window, reads its class and asks it to close as a window
// manager's close button does (WM_DELETE_WINDOW).
//
// libX11 is loaded at run time, so the test suite links nothing beyond its usual
// libraries; its headers come with SDL's development package.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/processes.h"

namespace curvatel::test {

// Xvfb on a display number it chooses itself (-displayfd), stopped when this goes.
class XvfbServer {
 public:
  XvfbServer(const std::string& xvfb, const std::filesystem::path& logDir) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    server_ =
        std::make_unique<Process>(Logged({xvfb, "-displayfd", std::to_string(fds[1]), "-screen",
                                          "0", "1600x1200x24", "-nolisten", "tcp", "-noreset"},
                                         EnvironmentChanges{}, logDir, "xvfb", fds[1]));
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[32];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) throw std::runtime_error("Xvfb did not start: " + server_->Stderr());
    display_ = ":" + number;
  }
  ~XvfbServer() { server_->Stop(); }

  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<Process> server_;
  std::string display_;
};

// A screenshot: 0xRRGGBB pixels, row-major.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class XClient {
 public:
  explicit XClient(const std::string& display) {
    library_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) throw std::runtime_error("cannot load libX11.so.6");
    Load(openDisplay_, "XOpenDisplay");
    Load(closeDisplay_, "XCloseDisplay");
    Load(getImage_, "XGetImage");
    Load(getWindowAttributes_, "XGetWindowAttributes");
    Load(internAtom_, "XInternAtom");
    Load(sendEvent_, "XSendEvent");
    Load(sync_, "XSync");
    Load(destroyWindow_, "XDestroyWindow");
    Load(getClassHint_, "XGetClassHint");
    Load(free_, "XFree");
    Load(setErrorHandler_, "XSetErrorHandler");
    setErrorHandler_(&XClient::IgnoreError);
    display_ = openDisplay_(display.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  ~XClient() {
    if (display_ != nullptr) closeDisplay_(display_);
    // The library stays loaded: Xlib keeps handlers registered for the process.
  }

  // The window's size, or 0 x 0 when it is gone or not there yet.
  std::pair<int, int> Size(unsigned long window) {
    XWindowAttributes attributes{};
    if (getWindowAttributes_(display_, window, &attributes) == 0) return {0, 0};
    return {attributes.width, attributes.height};
  }

  // The window's contents as the X server holds them; empty when it cannot be read
  // (not mapped yet, or gone).
  Screenshot Take(unsigned long window) {
    Screenshot shot;
    XWindowAttributes attributes{};
    if (getWindowAttributes_(display_, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      return shot;
    }
    XImage* image = getImage_(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return shot;
    shot.width = image->width;
    shot.height = image->height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    const int redShift = Shift(image->red_mask);
    const int greenShift = Shift(image->green_mask);
    const int blueShift = Shift(image->blue_mask);
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        const uint32_t r = (p & image->red_mask) >> redShift;
        const uint32_t g = (p & image->green_mask) >> greenShift;
        const uint32_t b = (p & image->blue_mask) >> blueShift;
        shot.pixels[static_cast<size_t>(y) * shot.width + x] = (r << 16) | (g << 8) | b;
      }
    }
    XDestroyImage(image);
    return shot;
  }

  // The window's WM_CLASS (instance name and class), empty when it has none.
  std::pair<std::string, std::string> ClassOf(unsigned long window) {
    XClassHint hint{};
    if (getClassHint_(display_, window, &hint) == 0) return {};
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "",
                                              hint.res_class ? hint.res_class : ""};
    if (hint.res_name != nullptr) free_(hint.res_name);
    if (hint.res_class != nullptr) free_(hint.res_class);
    return names;
  }

  // Destroys the window from outside, as another client may.
  void Destroy(unsigned long window) {
    destroyWindow_(display_, window);
    sync_(display_, False);
  }

  // What a window manager sends when the user clicks the close button.
  void RequestClose(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = internAtom_(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(internAtom_(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    sendEvent_(display_, window, False, NoEventMask, &event);
    sync_(display_, False);
  }

 private:
  template <typename F>
  void Load(F*& function, const char* name) {
    function = reinterpret_cast<F*>(::dlsym(library_, name));
    if (function == nullptr) throw std::runtime_error(std::string("libX11 lacks ") + name);
  }
  static int Shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return shift;
  }
  // A window that is gone or not mapped yet is an answer here, not a failure.
  static int IgnoreError(Display*, XErrorEvent*) { return 0; }

  void* library_ = nullptr;
  Display* display_ = nullptr;
  decltype(XOpenDisplay)* openDisplay_ = nullptr;
  decltype(XCloseDisplay)* closeDisplay_ = nullptr;
  decltype(XGetImage)* getImage_ = nullptr;
  decltype(XGetWindowAttributes)* getWindowAttributes_ = nullptr;
  decltype(XInternAtom)* internAtom_ = nullptr;
  decltype(XSendEvent)* sendEvent_ = nullptr;
  decltype(XSync)* sync_ = nullptr;
  decltype(XDestroyWindow)* destroyWindow_ = nullptr;
  decltype(XSetErrorHandler)* setErrorHandler_ = nullptr;
  decltype(XGetClassHint)* getClassHint_ = nullptr;
  decltype(XFree)* free_ = nullptr;
};

}  // namespace curvatel::test
