// SavedGraphImage: the copy of the GraphArea that each results page takes, put back by
// the next overlay and by menu entry 12. A fixed buffer: the GraphArea never changes
// size, so a capture cannot fail.
#pragma once

#include <array>
#include <cstdint>

namespace curvatel {

// The GraphArea, both corners included.
inline constexpr int kGraphAreaLeft = 300;
inline constexpr int kGraphAreaTop = 10;
inline constexpr int kGraphAreaRight = 600;
inline constexpr int kGraphAreaBottom = 210;
// A page copy of the GraphArea: 4 header bytes and 301 x 201 pixels.
inline constexpr int kGraphImageBytes = 4 + 301 * 201;

struct SavedGraphImage {
  std::array<uint8_t, kGraphImageBytes> Pixels{};
  uint16_t Size = 0;  // 0 while no image has been captured
};

}  // namespace curvatel
