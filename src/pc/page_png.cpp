// Writes the graphics page as an indexed PNG: the format needs only four chunks, and the
// image data comes from the deflate for colour numbers (indexed_deflate.h), in one pass over the
// pixels. The chunks' CRC-32 is computed here too, so that the page can be written
// wherever the program runs (the browser build has no zlib).
#include "pc/page_png.h"

#include <array>
#include <cstdint>
#include <memory>

#include "pc/indexed_deflate.h"
#include "pc/palette.h"

namespace pc {
namespace {

// CRC-32 as PNG defines it (polynomial 0xEDB88320, reflected), one table byte a step.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t Crc32(const char* data, size_t length) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    c = kCrcTable[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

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
  AppendBigEndian(out, Crc32(out.data() + dataStart - 4, length + 4));
}

}  // namespace

std::string EncodePagePng(const GraphicsPage& page) {
  // Left unset by new: UnpackPage writes every byte.
  const std::unique_ptr<PagePixels> pixels(new PagePixels);
  UnpackPage(page, *pixels);
  return EncodeIndexedPng({pixels->data(), kPageWidth, kPageHeight});
}

std::string EncodeIndexedPng(const IndexedPicture& picture) {
  return EncodeIndexedPng(picture, kPalette);
}

std::string EncodeIndexedPng(const IndexedPicture& picture, std::span<const Rgb> palette) {
  std::string out;
  out.reserve(16 * 1024);
  out.append("\x89PNG\r\n\x1a\n", 8);

  size_t start = BeginChunk(out, "IHDR");
  AppendBigEndian(out, static_cast<uint32_t>(picture.width));
  AppendBigEndian(out, static_cast<uint32_t>(picture.height));
  out.append("\x08\x03\x00\x00\x00", 5);  // 8 bits, indexed, deflate, no filter, no interlace
  EndChunk(out, start);

  start = BeginChunk(out, "PLTE");
  for (const Rgb& c : palette) {
    out += static_cast<char>(c.r);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.b);
  }
  EndChunk(out, start);

  start = BeginChunk(out, "IDAT");
  AppendZlibStream(out, picture,
                   {.bytesPerPixel = 1, .colourBytes = &IndexBytes(), .filterBytes = true});
  EndChunk(out, start);

  start = BeginChunk(out, "IEND");
  EndChunk(out, start);
  return out;
}

}  // namespace pc
