// Writes the graphics page as an indexed PNG with zlib directly: the format needs only
// four chunks, and doing it here keeps a snapshot to one pass over the pixels.
#include "pc/page_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include "pc/palette.h"

namespace pc {
namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

// A chunk is written as BeginChunk (room for the length, then the type), its data
// appended to out, then EndChunk (fills in the length, appends the CRC). BeginChunk
// returns where the data starts.
size_t BeginChunk(std::string& out, const char* type) {
  AppendBigEndian(out, 0);
  out.append(type, 4);
  return out.size();
}

void EndChunk(std::string& out, size_t dataStart) {
  const uint32_t length = static_cast<uint32_t>(out.size() - dataStart);
  for (int i = 0; i < 4; ++i) out[dataStart - 8 + i] = static_cast<char>(length >> (24 - 8 * i));
  const auto* typeAndData = reinterpret_cast<const Bytef*>(out.data() + dataStart - 4);
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, typeAndData, length + 4)));
}

}  // namespace

std::string EncodePagePng(const GraphicsPage& page) {
  std::string out;
  out.reserve(16 * 1024);
  out.append("\x89PNG\r\n\x1a\n", 8);

  size_t start = BeginChunk(out, "IHDR");
  AppendBigEndian(out, kPageWidth);
  AppendBigEndian(out, kPageHeight);
  out.append("\x08\x03\x00\x00\x00", 5);  // 8 bits, indexed, deflate, no filter, no interlace
  EndChunk(out, start);

  start = BeginChunk(out, "PLTE");
  for (const Rgb& c : kPalette) {
    out += static_cast<char>(c.r);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.b);
  }
  EndChunk(out, start);

  start = BeginChunk(out, "IDAT");
  z_stream z{};
  // Run-length matching suits a page of long single-colour runs and is several times
  // faster than the general search.
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
  std::array<uint8_t, kPageWidth + 1> row{};  // filter byte 0 (none), then the pixels
  std::array<uint8_t, 32 * 1024> buffer;
  for (int y = 0; y < kPageHeight; ++y) {
    const uint8_t* pixels = page.pixels.data() + static_cast<size_t>(y) * kPageWidth;
    std::copy(pixels, pixels + kPageWidth, row.begin() + 1);
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == kPageHeight ? Z_FINISH : Z_NO_FLUSH;
    int result = Z_OK;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      result = deflate(&z, flush);
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }
  deflateEnd(&z);
  EndChunk(out, start);

  start = BeginChunk(out, "IEND");
  EndChunk(out, start);
  return out;
}

}  // namespace pc
