// The simulated PC's speaker: the one sound the machine makes, the bell. Every
// front-end that plays it plays this beep.
#pragma once

namespace pc {

// The BIOS's beep: 896 Hz (timer divisor 1331), a plain square wave, 150 ms.
inline constexpr int kBeepFrequency = 896;
inline constexpr int kBeepMilliseconds = 150;

}  // namespace pc
