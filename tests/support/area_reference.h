// Test support: area averaging computed the plain way, in doubles, as the reference the
// program's reductions are compared with. Each output pixel covers the rectangle
// [x W / w, (x + 1) W / w) x [y H / h, (y + 1) H / h) of the picture; every picture
// pixel counts by the area of it inside.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace curvatel::test {

using Channels = std::array<double, 3>;  // red, green, blue, 0 to 255

// `rgb(x, y)` is picture pixel (x, y) as 0xRRGGBB.
inline std::vector<Channels> ReferenceAreaAverage(const std::function<uint32_t(int, int)>& rgb,
                                                  int width, int height, int targetWidth,
                                                  int targetHeight) {
  std::vector<Channels> out(static_cast<size_t>(targetWidth) * targetHeight);
  const double sx = static_cast<double>(width) / targetWidth;
  const double sy = static_cast<double>(height) / targetHeight;
  for (int y = 0; y < targetHeight; ++y) {
    const double top = y * sy, bottom = (y + 1) * sy;
    for (int x = 0; x < targetWidth; ++x) {
      const double left = x * sx, right = (x + 1) * sx;
      Channels sum{};
      for (int py = static_cast<int>(top); py < height && py < bottom; ++py) {
        const double dy = std::min<double>(py + 1, bottom) - std::max<double>(py, top);
        for (int px = static_cast<int>(left); px < width && px < right; ++px) {
          const double dx = std::min<double>(px + 1, right) - std::max<double>(px, left);
          const uint32_t v = rgb(px, py);
          sum[0] += dx * dy * (v >> 16 & 0xFF);
          sum[1] += dx * dy * (v >> 8 & 0xFF);
          sum[2] += dx * dy * (v & 0xFF);
        }
      }
      for (double& c : sum) c /= sx * sy;
      out[static_cast<size_t>(y) * targetWidth + x] = sum;
    }
  }
  return out;
}

// The largest difference of any channel between a pixel and the reference.
inline double ChannelError(uint32_t rgb, const Channels& reference) {
  return std::max({std::abs((rgb >> 16 & 0xFF) - reference[0]),
                   std::abs((rgb >> 8 & 0xFF) - reference[1]),
                   std::abs((rgb & 0xFF) - reference[2])});
}

}  // namespace curvatel::test
