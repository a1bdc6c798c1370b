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
// The page holds two pixels a byte (graphics_page.h). Glyph rows are written eight
// pixels at a time through masks of their nibbles, runs of one colour a byte (two
// pixels) at a time, and image rows a pair of pixels at a time: a page is drawn many
// times a second, and its texts are most of the work.
#include "pc/graphics_page.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "pc/fonts.h"
#include "pc/whole_numbers.h"

namespace pc {
namespace {

inline bool OnPage(int x, int y) {
  return x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight;
}

// Pixel number `index` (y * kPageWidth + x) of the packed page set to colour (0 to 15).
inline void SetAt(uint8_t* packed, size_t index, uint8_t colour) {
  uint8_t& pair = packed[index >> 1];
  const unsigned shift = static_cast<unsigned>(index & 1) * 4;
  pair = static_cast<uint8_t>((pair & ~(0xFu << shift)) | (static_cast<unsigned>(colour) << shift));
}

// Eight pixels a byte each (their low four bits) to the four bytes that hold them: the
// pairs of bytes squeezed into one, then the bytes moved together.
inline uint32_t PackEight(uint64_t eight) {
  uint64_t v = eight & 0x0F0F0F0F0F0F0F0FULL;
  v = (v | (v >> 4)) & 0x00FF00FF00FF00FFULL;
  v = (v | (v >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<uint32_t>(v | (v >> 16));
}

// For each byte of the page, its two pixels a byte each, the first in the low byte.
constexpr std::array<uint16_t, 256> kPairBytes = [] {
  std::array<uint16_t, 256> pairs{};
  for (int b = 0; b < 256; ++b) pairs[b] = static_cast<uint16_t>((b & 15) | (b >> 4) << 8);
  return pairs;
}();

// `bytes` bytes of the page from `in` on, as 2 * bytes pixels a byte each at out. With
// SSE2 (every x86-64) sixteen bytes at a time: a capture of the graph area is 30 KB.
void UnpackBytes(const uint8_t* in, int bytes, uint8_t* out) {
  int i = 0;
#ifdef __SSE2__
  const __m128i low = _mm_set1_epi8(0x0F);
  for (; i + 16 <= bytes; i += 16, out += 32) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i first = _mm_and_si128(v, low);
    const __m128i second = _mm_and_si128(_mm_srli_epi16(v, 4), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(first, second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(first, second));
  }
#endif
  for (; i < bytes; ++i, out += 2) std::memcpy(out, &kPairBytes[in[i]], 2);
}

inline void Plot(GraphicsPage& page, int x, int y, uint8_t colour) {
  if (OnPage(x, y)) SetAt(page.packed.data(), static_cast<size_t>(y) * kPageWidth + x, colour & 15);
}

// `count` pixels from pixel number `from` on, in one colour (0 to 15).
void FillRun(uint8_t* packed, size_t from, int count, uint8_t colour) {
  size_t at = from;
  const size_t end = from + static_cast<size_t>(count);
  if (at < end && (at & 1) != 0) SetAt(packed, at++, colour);
  const size_t pairs = (end - at) / 2;
  std::memset(packed + at / 2, colour * 0x11, pairs);
  at += 2 * pairs;
  if (at < end) SetAt(packed, at, colour);
}

// For each glyph row byte, the mask of the eight pixels it sets: 0xF in the nibble of
// each set bit, bit 7 (the leftmost pixel) in the lowest nibble, as on the page.
constexpr std::array<uint32_t, 256> kGlyphRowMasks = [] {
  std::array<uint32_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint32_t mask = 0;
    for (int i = 0; i < 8; ++i) mask |= (bits & (0x80 >> i)) != 0 ? 0xFu << (4 * i) : 0;
    masks[bits] = mask;
  }
  return masks;
}();

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint32_t Load4(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store4(uint8_t* p, uint32_t v) {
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
  uint8_t* packed = page.packed.data();
  const auto ink = static_cast<uint8_t>(colour & 15);
  ptrdiff_t at = static_cast<ptrdiff_t>(y1) * kPageWidth + x1;
  if (dy == 0) {  // the frame, the axes and the grid's rows
    FillRun(packed, static_cast<size_t>(at - (stepX > 0 ? 0 : dx)), dx + 1, ink);
    return;
  }
  if (dx == 0) {  // the grid's columns: the same half of a byte in every row
    uint8_t* p = packed + static_cast<size_t>(std::min(y1, y2)) * kPageRowBytes + x1 / 2;
    const unsigned shift = static_cast<unsigned>(x1 & 1) * 4;
    const auto keep = static_cast<uint8_t>(~(0xFu << shift));
    const auto set = static_cast<uint8_t>(ink << shift);
    for (int i = 0; i <= dy; ++i, p += kPageRowBytes) *p = static_cast<uint8_t>((*p & keep) | set);
    return;
  }
  int error = 2 * dMinor - dMajor;
  for (int k = 0;; ++k) {
    SetAt(packed, static_cast<size_t>(at), ink);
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
    const auto ink = static_cast<uint8_t>(colour & 15);
    if (w.xMajor) {
      FillRun(page.packed.data(), static_cast<size_t>(w.minorStart) * kPageWidth + from, count,
              ink);
    } else {
      // One column: the same half of a byte in every row.
      uint8_t* p =
          page.packed.data() + static_cast<size_t>(from) * kPageRowBytes + w.minorStart / 2;
      const unsigned shift = static_cast<unsigned>(w.minorStart & 1) * 4;
      const auto keep = static_cast<uint8_t>(~(0xFu << shift));
      const auto set = static_cast<uint8_t>(ink << shift);
      for (int i = 0; i < count; ++i, p += kPageRowBytes)
        *p = static_cast<uint8_t>((*p & keep) | set);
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

void UnpackRow(const GraphicsPage& page, int y, uint8_t* out) {
  UnpackBytes(page.packed.data() + static_cast<size_t>(y) * kPageRowBytes, kPageRowBytes, out);
}

void UnpackPage(const GraphicsPage& page, PagePixels& out) {
  for (int y = 0; y < kPageHeight; ++y)
    UnpackRow(page, y, out.data() + static_cast<size_t>(y) * kPageWidth);
}

void ResetPage(GraphicsPage& page) {
  page.packed.fill(0);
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
        // Eight pixels are four bytes from an even x, five (the first and last half
        // used) from an odd one.
        uint8_t* p = page.packed.data() + static_cast<size_t>(y) * kPageRowBytes + left / 2;
        const uint32_t ink = 0x11111111u * (colour & 15);
        const bool odd = (left & 1) != 0;
        for (int row = 0; row < 8; ++row, p += kPageRowBytes) {
          if (glyph[row] == 0) continue;
          const uint32_t mask = kGlyphRowMasks[glyph[row]];
          if (!odd) {
            Store4(p, (Load4(p) & ~mask) | (ink & mask));
            continue;
          }
          const uint32_t low = mask << 4;  // the first seven pixels, from the high nibble on
          const auto high = static_cast<uint8_t>(mask >> 28);  // the eighth, a low nibble
          Store4(p, (Load4(p) & ~low) | (ink & low));
          p[4] = static_cast<uint8_t>((p[4] & ~high) | (ink & high));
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
    // Whole bytes from an even x on; an odd pixel at either end alone.
    const uint8_t* row = page.packed.data() + static_cast<size_t>(y) * kPageRowBytes;
    uint8_t* to = out + (left - r.left);
    int px = left;
    if (px < right && (px & 1) != 0) *to++ = page.Pixel(px++, y);
    const int pairs = (right - px) / 2;
    UnpackBytes(row + px / 2, pairs, to);
    to += 2 * pairs;
    px += 2 * pairs;
    if (px < right) *to = page.Pixel(px, y);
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
    uint8_t* packed = page.packed.data();
    const size_t rowStart = static_cast<size_t>(py) * kPageWidth;
    int px = left;
    if (px < right && (px & 1) != 0) {
      SetAt(packed, rowStart + px, in[px - x] & 15);
      ++px;
    }
    uint8_t* out = packed + (rowStart + px) / 2;
    for (; px + 8 <= right; px += 8, out += 4) Store4(out, PackEight(Load8(in + (px - x))));
    for (; px + 2 <= right; px += 2, ++out) {
      *out = static_cast<uint8_t>((in[px - x] & 15) | ((in[px + 1 - x] & 15) << 4));
    }
    if (px < right) SetAt(packed, rowStart + px, in[px - x] & 15);
  }
}

}  // namespace pc
