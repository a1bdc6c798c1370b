// Writes the graphics page as an indexed PNG: the format needs only four chunks, and the
// image data comes from the deflate for colour numbers (indexed_deflate.h), in one pass over the
// pixels. zlib gives the chunks' CRC-32.
#include "pc/page_png.h"

#include <zlib.h>

#include <cstdint>

#include "pc/indexed_deflate.h"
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
  AppendZlibStream(out, {page.pixels.data(), kPageWidth, kPageHeight},
                   {.bytesPerPixel = 1, .colourBytes = &IndexBytes(), .filterBytes = true});
  EndChunk(out, start);

  start = BeginChunk(out, "IEND");
  EndChunk(out, start);
  return out;
}

}  // namespace pc
