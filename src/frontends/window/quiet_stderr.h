// Silences standard error for a moment: the system libraries SDL loads while it looks
// for a display or a sound card (Wayland's client library, ALSA) report every device
// they do not find there, though the program copes without them and says so itself.
#pragma once

namespace curvatel::window {

class QuietStderr {
 public:
  QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr();

 private:
  int saved_ = -1;
};

}  // namespace curvatel::window
