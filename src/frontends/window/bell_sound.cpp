// Generates and plays the beep. The samples are queued on the device (SDL's push mode),
// so nothing runs on SDL's audio thread but SDL itself.
#include "frontends/window/bell_sound.h"

#include "frontends/window/quiet_stderr.h"

namespace curvatel::window {

std::vector<int16_t> MakeBeep(int sampleRate) {
  constexpr int16_t kAmplitude = 6000;  // about a fifth of full scale
  const size_t count = static_cast<size_t>(sampleRate) * kBeepMilliseconds / 1000;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    // Which half of its period sample i falls in, counted in whole numbers.
    const bool high = (i * 2 * kBeepFrequency / static_cast<size_t>(sampleRate)) % 2 == 0;
    samples[i] = high ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
  return samples;
}

BellSound::~BellSound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void BellSound::Open() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  audioStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return;
  beep_ = MakeBeep(obtained.freq);
  SDL_PauseAudioDevice(device_, 0);
}

void BellSound::Ring() {
  if (device_ == 0 || beep_.empty()) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  SDL_QueueAudio(device_, beep_.data(), static_cast<Uint32>(beep_.size() * sizeof(int16_t)));
}

}  // namespace curvatel::window
