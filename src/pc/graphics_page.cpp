// The drawing operations of the graphics page. Everything is clipped at the page edges.
// A page holds 4 bits a pixel, so colours are taken modulo 16.
//
// Lines follow Bresenham's algorithm along the major axis from (x1, y1) to (x2, y2).
// Its minor coordinate at step k has the closed form m(k) = ceil((2 dy k - dx) / 2 dx),
// which lets a line be clipped to the page before it is walked: only the steps that
// land on the page are visited, with exactly the pixels the full walk would set, so a
// line far off the page costs nothing. A line whose two ends are on the page (every
// segment of a plotted curve) is walked directly, without the clipping arithmetic.
//
// Glyph rows and image rows are written eight pixels at a time through 64-bit masks:
// a page is drawn many times a second, and its texts are most of the work.
#include "pc/graphics_page.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "pc/fonts.h"
#include "pc/whole_numbers.h"

namespace pc {
namespace {

inline bool OnPage(int x, int y) {
  return x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight;
}

inline void Plot(GraphicsPage& page, int x, int y, uint8_t colour) {
  if (OnPage(x, y)) page.pixels[static_cast<size_t>(y) * kPageWidth + x] = colour & 15;
}

// For each glyph row byte, the mask of the eight pixels it sets: 0xFF in the byte of
// each set bit, bit 7 (the leftmost pixel) first in memory.
constexpr std::array<uint64_t, 256> kGlyphRowMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<uint8_t, 8> bytes{};
    for (int i = 0; i < 8; ++i) bytes[i] = (bits & (0x80 >> i)) != 0 ? 0xFF : 0;
    masks[bits] = std::bit_cast<uint64_t>(bytes);
  }
  return masks;
}();

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store8(uint8_t* p, uint64_t v) {
  std::memcpy(p, &v, sizeof v);
}

// Both ends on the page: the plain Bresenham walk, which then stays on the page.
void DrawLineOnPage(GraphicsPage& page, int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const ptrdiff_t stepX = x2 >= x1 ? 1 : -1;
  const ptrdiff_t stepY = y2 >= y1 ? kPageWidth : -kPageWidth;
  const bool xMajor = dx >= dy;
  const int dMajor = xMajor ? dx : dy;
  const int dMinor = xMajor ? dy : dx;
  const ptrdiff_t majorStep = xMajor ? stepX : stepY;
  const ptrdiff_t minorStep = xMajor ? stepY : stepX;
  uint8_t* pixels = page.pixels.data();
  ptrdiff_t at = static_cast<ptrdiff_t>(y1) * kPageWidth + x1;
  if (dy == 0) {  // the frame, the axes and the grid's rows
    std::fill_n(pixels + at - (stepX > 0 ? 0 : dx), dx + 1, static_cast<uint8_t>(colour & 15));
    return;
  }
  int error = 2 * dMinor - dMajor;
  for (int k = 0;; ++k) {
    pixels[at] = colour & 15;
    if (k == dMajor) break;
    if (error > 0) {
      at += minorStep;
      error -= 2 * dMajor;
    }
    error += 2 * dMinor;
    at += majorStep;
  }
}

// The steps k in [lo, hi] whose coordinate start + step * k lies in [0, limit).
void ClipMajor(int start, int step, int limit, int64_t& lo, int64_t& hi) {
  if (step > 0) {
    lo = std::max<int64_t>(lo, -static_cast<int64_t>(start));
    hi = std::min<int64_t>(hi, static_cast<int64_t>(limit) - 1 - start);
  } else {
    lo = std::max<int64_t>(lo, static_cast<int64_t>(start) - (limit - 1));
    hi = std::min<int64_t>(hi, start);
  }
}

// A Bresenham walk of `length` steps along the major axis: `major` moves by majorStep
// every step, `minor` by minorStep when the error term says so. dMajor >= dMinor >= 0.
struct Walk {
  int majorStart, minorStart;
  int majorStep, minorStep;
  int64_t dMajor, dMinor;
  int majorLimit, minorLimit;  // page extent along each axis
  bool xMajor;
};

void DrawWalk(GraphicsPage& page, const Walk& w, uint8_t colour) {
  int64_t lo = 0;
  int64_t hi = w.dMajor;
  ClipMajor(w.majorStart, w.majorStep, w.majorLimit, lo, hi);
  if (lo > hi) return;

  // Offsets m of the minor coordinate that are on the page.
  int64_t mLo = 0;
  int64_t mHi = 0;
  if (w.minorStep > 0) {
    mLo = -static_cast<int64_t>(w.minorStart);
    mHi = static_cast<int64_t>(w.minorLimit) - 1 - w.minorStart;
  } else {
    mLo = static_cast<int64_t>(w.minorStart) - (w.minorLimit - 1);
    mHi = w.minorStart;
  }
  const int64_t twoMajor = 2 * w.dMajor;
  const int64_t twoMinor = 2 * w.dMinor;
  if (w.dMinor == 0) {
    if (mLo > 0 || mHi < 0 || lo > hi) return;
    // Horizontal and vertical lines, the frame and grid, are runs of pixels.
    const int from = w.majorStart + w.majorStep * static_cast<int>(w.majorStep > 0 ? lo : hi);
    const int count = static_cast<int>(hi - lo) + 1;
    if (w.xMajor) {
      uint8_t* p = page.pixels.data() + static_cast<size_t>(w.minorStart) * kPageWidth + from;
      std::fill(p, p + count, static_cast<uint8_t>(colour & 15));
    } else {
      uint8_t* p = page.pixels.data() + static_cast<size_t>(from) * kPageWidth + w.minorStart;
      for (int i = 0; i < count; ++i, p += kPageWidth) *p = colour & 15;
    }
    return;
  } else {
    // m(k) >= t  <=>  k > (2 dMajor (t - 1) + dMajor) / (2 dMinor);
    // m(k) <= u  <=>  k <= (2 dMajor u + dMajor) / (2 dMinor).
    lo = std::max(lo, FloorDiv(twoMajor * (mLo - 1) + w.dMajor, twoMinor) + 1);
    hi = std::min(hi, FloorDiv(twoMajor * mHi + w.dMajor, twoMinor));
  }
  if (lo > hi) return;

  int64_t m = w.dMajor == 0 ? 0 : FloorDiv(twoMinor * lo - w.dMajor + twoMajor - 1, twoMajor);
  int64_t error = twoMinor * (lo + 1) - w.dMajor - twoMajor * m;
  int major = w.majorStart + w.majorStep * static_cast<int>(lo);
  int minor = w.minorStart + w.minorStep * static_cast<int>(m);
  for (int64_t k = lo; k <= hi; ++k) {
    if (w.xMajor) {
      Plot(page, major, minor, colour);
    } else {
      Plot(page, minor, major, colour);
    }
    if (error > 0) {
      minor += w.minorStep;
      error -= twoMajor;
    }
    error += twoMinor;
    major += w.majorStep;
  }
}

struct ImageRect {
  int left, top, width, height;
};

ImageRect Normalise(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return {std::min<int>(x1, x2), std::min<int>(y1, y2), std::abs(x2 - x1) + 1,
          std::abs(y2 - y1) + 1};
}

}  // namespace

void ResetPage(GraphicsPage& page) {
  page.pixels.fill(0);
  page.drawColour = 15;
  page.texts.clear();
}

void PutPixel(GraphicsPage& page, int16_t x, int16_t y, uint8_t colour) {
  Plot(page, x, y, colour);
}

void DrawLine(GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (OnPage(x1, y1) && OnPage(x2, y2)) {
    DrawLineOnPage(page, x1, y1, x2, y2, page.drawColour);
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const Walk walk = dx >= dy ? Walk{x1, y1, sx, sy, dx, dy, kPageWidth, kPageHeight, true}
                             : Walk{y1, x1, sy, sx, dy, dx, kPageHeight, kPageWidth, false};
  DrawWalk(page, walk, page.drawColour);
}

void DrawRectangle(GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawLine(page, x1, y1, x2, y1);
  DrawLine(page, x2, y1, x2, y2);
  DrawLine(page, x2, y2, x1, y2);
  DrawLine(page, x1, y2, x1, y1);
}

void DrawText(GraphicsPage& page, int16_t x, int16_t y, std::string_view cp437) {
  const uint8_t colour = page.drawColour;
  if (y > -8 && y < kPageHeight) {
    int left = x;
    for (char ch : cp437) {
      if (left >= kPageWidth) break;
      const auto& glyph = kFont8x8[static_cast<uint8_t>(ch)];
      if (left >= 0 && left <= kPageWidth - 8 && y >= 0 && y <= kPageHeight - 8) {
        uint8_t* p = page.pixels.data() + static_cast<size_t>(y) * kPageWidth + left;
        const uint64_t ink = kEveryByte * (colour & 15);
        for (int row = 0; row < 8; ++row, p += kPageWidth) {
          if (glyph[row] == 0) continue;
          const uint64_t mask = kGlyphRowMasks[glyph[row]];
          Store8(p, (Load8(p) & ~mask) | (ink & mask));
        }
      } else if (left > -8) {
        for (int row = 0; row < 8; ++row) {
          for (int bit = 0; bit < 8; ++bit) {
            if (glyph[row] & (0x80 >> bit)) Plot(page, left + bit, y + row, colour);
          }
        }
      }
      left += 8;
    }
  }
  page.texts.push_back({x, y, colour, std::string(cp437)});
}

uint32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const ImageRect r = Normalise(x1, y1, x2, y2);
  // A rectangle of the full 16-bit range would need 4 GB; such a size saturates.
  const uint64_t size = 4 + static_cast<uint64_t>(r.width) * static_cast<uint64_t>(r.height);
  return static_cast<uint32_t>(std::min<uint64_t>(size, std::numeric_limits<uint32_t>::max()));
}

void GetImage(const GraphicsPage& page, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
              uint8_t* buffer) {
  const ImageRect r = Normalise(x1, y1, x2, y2);
  buffer[0] = static_cast<uint8_t>(r.width - 1);
  buffer[1] = static_cast<uint8_t>((r.width - 1) >> 8);
  buffer[2] = static_cast<uint8_t>(r.height - 1);
  buffer[3] = static_cast<uint8_t>((r.height - 1) >> 8);
  uint8_t* out = buffer + 4;
  // Row by row: the part on the page is copied, the rest reads 0.
  const int left = std::clamp(r.left, 0, kPageWidth);
  const int right = std::clamp(r.left + r.width, 0, kPageWidth);
  for (int y = r.top; y < r.top + r.height; ++y, out += r.width) {
    if (y < 0 || y >= kPageHeight || left >= right) {
      std::fill(out, out + r.width, 0);
      continue;
    }
    std::fill(out, out + (left - r.left), 0);
    const uint8_t* row = page.pixels.data() + static_cast<size_t>(y) * kPageWidth;
    std::copy(row + left, row + right, out + (left - r.left));
    std::fill(out + (right - r.left), out + r.width, 0);
  }
}

void PutImage(GraphicsPage& page, int16_t x, int16_t y, const uint8_t* buffer) {
  const int width = (buffer[0] | buffer[1] << 8) + 1;
  const int height = (buffer[2] | buffer[3] << 8) + 1;
  const uint8_t* in = buffer + 4;
  // Row by row, only the part that lands on the page.
  const int left = std::clamp(static_cast<int>(x), 0, kPageWidth);
  const int right = std::clamp(x + width, 0, kPageWidth);
  for (int row = 0; row < height; ++row, in += width) {
    const int py = y + row;
    if (py < 0 || py >= kPageHeight || left >= right) continue;
    uint8_t* out = page.pixels.data() + static_cast<size_t>(py) * kPageWidth;
    int px = left;
    for (; px + 8 <= right; px += 8) Store8(out + px, Load8(in + (px - x)) & (kEveryByte * 15));
    for (; px < right; ++px) out[px] = in[px - x] & 15;
  }
}

}  // namespace pc
