// The sixel, kitty and iTerm2 images of a picture's colour numbers, taken modulo the
// palette's size (16 for the page, as the page holds them).
#include "frontends/terminal/direct_images.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frontends/terminal/image_payloads.h"
#include "frontends/terminal/terminal_sequences.h"
#include "pc/indexed_deflate.h"
#include "pc/page_png.h"
#include "pc/palette.h"
#include "pc/whole_numbers.h"

namespace curvatel::terminal {
namespace {

constexpr int kSixelRows = 6;  // a band of sixels
// Repeat counts are kept to what every sixel terminal reads.
constexpr int kLongestRepeat = 255;
constexpr size_t kKittyChunk = 4096;
using pc::kEveryByte;

// The end of the run of `colour` that starts at `start`.
int RunEnd(const uint8_t* row, int start, int width) {
  const uint8_t colour = row[start];
  int end = start + 1;
  while (end + 8 <= width) {
    uint64_t eight;
    std::memcpy(&eight, row + end, sizeof eight);
    if (eight != kEveryByte * colour) break;
    end += 8;
  }
  while (end < width && row[end] == colour) ++end;
  return end;
}

// Sets `bits` in line[start, end).
void MarkColumns(uint8_t* line, int start, int end, uint8_t bits) {
  int x = start;
  for (; x + 8 <= end; x += 8) {
    uint64_t eight;
    std::memcpy(&eight, line + x, sizeof eight);
    eight |= kEveryByte * bits;
    std::memcpy(line + x, &eight, sizeof eight);
  }
  for (; x < end; ++x) line[x] |= bits;
}

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int i = 0;
  do {
    digits[i++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (i > 0) out += digits[--i];
}

// A colour channel in the whole percent sixels take, rounded.
int Percent(uint8_t channel) {
  return (channel * 100 + 127) / 255;
}

// `count` sixels of the same bits.
void AppendSixels(std::string& out, uint8_t bits, int count) {
  const char sixel = static_cast<char>('?' + bits);
  while (count > 0) {
    const int n = std::min(count, kLongestRepeat);
    if (n > 3) {
      out += '!';
      AppendNumber(out, n);
      out += sixel;
    } else {
      out.append(static_cast<size_t>(n), sixel);
    }
    count -= n;
  }
}

// Each colour number as the RGBA of its palette colour, opaque.
pc::ColourBytes OpaqueColours(std::span<const pc::Rgb> palette) {
  pc::ColourBytes table{};
  for (size_t n = 0; n < 256; ++n) {
    const pc::Rgb& c = palette[n % palette.size()];
    table[n * 4] = c.r;
    table[n * 4 + 1] = c.g;
    table[n * 4 + 2] = c.b;
    table[n * 4 + 3] = 0xFF;
  }
  return table;
}

// The colour numbers taken modulo the palette's size, where that is not 256.
const uint8_t* WithinPalette(const uint8_t* colours, size_t count, size_t paletteSize,
                             std::vector<uint8_t>& scratch) {
  if (paletteSize >= 256) return colours;
  bool within = true;
  size_t i = 0;
  if (paletteSize == 16) {  // the page's: eight numbers at a time
    for (; i + 8 <= count && within; i += 8) {
      uint64_t eight;
      std::memcpy(&eight, colours + i, sizeof eight);
      within = (eight & kEveryByte * 0xF0) == 0;
    }
  }
  for (; i < count && within; ++i) within = colours[i] < paletteSize;
  if (within) return colours;
  scratch.assign(colours, colours + count);
  for (uint8_t& c : scratch) c = static_cast<uint8_t>(c % paletteSize);
  return scratch.data();
}

}  // namespace

void EnlargeColours(const pc::GraphicsPage& page, int scale, std::vector<uint8_t>& out) {
  const size_t width = static_cast<size_t>(pc::kPageWidth) * scale;
  // Up to eight bytes are written for each page pixel, scale of them kept: the slack
  // at the end keeps the last pixel's write inside the buffer.
  out.resize(width * pc::kPageHeight * scale + sizeof(uint64_t));
  uint8_t* row = out.data();
  std::array<uint8_t, pc::kPageWidth> pageRow;
  const uint8_t* in = pageRow.data();
  for (int y = 0; y < pc::kPageHeight; ++y) {
    pc::UnpackRow(page, y, pageRow.data());
    if (scale == 1) {
      std::copy_n(in, pc::kPageWidth, row);
    } else if (scale <= 8) {
      uint8_t* o = row;
      for (int x = 0; x < pc::kPageWidth; ++x, o += scale) {
        const uint64_t eight = kEveryByte * in[x];
        std::memcpy(o, &eight, sizeof eight);
      }
    } else {
      for (int x = 0; x < pc::kPageWidth; ++x) std::fill_n(row + x * scale, scale, in[x]);
    }
    for (int i = 1; i < scale; ++i) std::memcpy(row + width * i, row, width);
    row += width * scale;
  }
}

std::string SixelImage(const uint8_t* colours, int width, int height,
                       std::span<const pc::Rgb> palette) {
  const int colourCount = static_cast<int>(palette.size());
  std::string out(seq::kSixelStart);
  out += "\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
  for (int n = 0; n < colourCount; ++n) {
    const pc::Rgb& c = palette[static_cast<size_t>(n)];
    out += '#';
    AppendNumber(out, n);
    out += ";2;";
    AppendNumber(out, Percent(c.r));
    out += ';';
    AppendNumber(out, Percent(c.g));
    out += ';';
    AppendNumber(out, Percent(c.b));
  }

  // For each colour, the sixel bits of every column of the band: bit r set where row r
  // of the band has that colour.
  std::vector<uint8_t> bits(static_cast<size_t>(colourCount) * width, 0);
  for (int top = 0; top < height; top += kSixelRows) {
    const int rows = std::min(kSixelRows, height - top);
    std::array<bool, 256> present{};
    // Rows equal to the one above (every row of an enlarged page but one in each
    // scale) are marked together, a run of one colour at a time.
    for (int r = 0; r < rows;) {
      const uint8_t* row = colours + static_cast<size_t>(top + r) * width;
      int last = r;
      while (last + 1 < rows && std::memcmp(row, row + static_cast<size_t>(last + 1 - r) * width,
                                            static_cast<size_t>(width)) == 0) {
        ++last;
      }
      const auto rowBits = static_cast<uint8_t>(((1U << (last + 1)) - 1) & ~((1U << r) - 1));
      for (int x = 0; x < width;) {
        const int end = RunEnd(row, x, width);
        const int colour = row[x] % colourCount;
        MarkColumns(bits.data() + static_cast<size_t>(colour) * width, x, end, rowBits);
        present[static_cast<size_t>(colour)] = true;
        x = end;
      }
      r = last + 1;
    }
    bool first = true;
    for (int colour = 0; colour < colourCount; ++colour) {
      if (!present[static_cast<size_t>(colour)]) continue;
      if (!first) out += '$';  // back to the band's first column
      first = false;
      out += '#';
      AppendNumber(out, colour);
      uint8_t* line = bits.data() + static_cast<size_t>(colour) * width;
      int end = width;
      while (end > 0 && line[end - 1] == 0) --end;  // nothing to paint at the end
      for (int x = 0; x < end;) {
        int next = x + 1;
        while (next < end && line[next] == line[x]) ++next;
        AppendSixels(out, line[x], next - x);
        x = next;
      }
      std::fill_n(line, width, 0);
    }
    out += '-';  // the next band
  }
  out += seq::kSt;
  return out;
}

std::string KittyImage(const uint8_t* colours, int width, int height,
                       std::span<const pc::Rgb> palette) {
  std::string packed;
  const pc::ColourBytes opaque = OpaqueColours(palette);
  pc::AppendZlibStream(packed, {colours, width, height},
                       {.bytesPerPixel = 4, .colourBytes = &opaque, .filterBytes = false});
  const std::string text = EncodeBase64(packed);

  std::string out(seq::kKittyStart);
  out += "a=T,f=32,o=z,s=";
  AppendNumber(out, width);
  out += ",v=";
  AppendNumber(out, height);
  out += ",w=";
  AppendNumber(out, width);
  out += ",h=";
  AppendNumber(out, height);
  out += ",C=1,q=2,m=1";
  out += seq::kSt;
  for (size_t i = 0; i < text.size(); i += kKittyChunk) {
    out += seq::kKittyStart;
    out += "m=1;";
    out.append(text, i, kKittyChunk);
    out += seq::kSt;
  }
  out += seq::kKittyStart;
  out += "m=0";
  out += seq::kSt;
  return out;
}

std::string Iterm2Image(const uint8_t* colours, int width, int height,
                        std::span<const pc::Rgb> palette) {
  std::vector<uint8_t> scratch;
  const uint8_t* within =
      WithinPalette(colours, static_cast<size_t>(width) * height, palette.size(), scratch);
  const std::string png = pc::EncodeIndexedPng({within, width, height}, palette);
  std::string out(seq::kIterm2Start);
  out += "inline=1;size=";
  AppendNumber(out, static_cast<int>(png.size()));
  out += ";width=";
  AppendNumber(out, width);
  out += "px;height=";
  AppendNumber(out, height);
  out += "px;preserveAspectRatio=0:";
  out += EncodeBase64(png);
  out += static_cast<char>(seq::kBell);
  return out;
}

}  // namespace curvatel::terminal
