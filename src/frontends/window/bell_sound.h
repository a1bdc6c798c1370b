// The bell of the window front-end: a short square-wave beep through SDL's audio, or
// silence where no audio device can be opened.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "pc/speaker.h"

namespace curvatel::window {

using pc::kBeepFrequency;
using pc::kBeepMilliseconds;

// One beep as signed 16-bit mono samples at that sample rate.
std::vector<int16_t> MakeBeep(int sampleRate);

class BellSound {
 public:
  BellSound() = default;
  BellSound(const BellSound&) = delete;
  BellSound& operator=(const BellSound&) = delete;
  ~BellSound();

  // Opens the audio device; without one the bell stays silent.
  void Open();
  // Queues a beep; a bell that rings while a beep is still sounding adds nothing, so
  // a burst of bells does not pile up into a long tone.
  void Ring();

 private:
  SDL_AudioDeviceID device_ = 0;
  bool audioStarted_ = false;
  std::vector<int16_t> beep_;
};

}  // namespace curvatel::window
