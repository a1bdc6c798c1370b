// Repacking of chafa's kitty and iTerm2 image data, and the base64 and zlib it needs.
#include "frontends/terminal/image_payloads.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "frontends/terminal/terminal_sequences.h"

namespace curvatel::terminal {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> DecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kDecode = DecodeTable();

uint32_t ReadLe16(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

uint32_t ReadLe32(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    const uint32_t v =
        static_cast<uint32_t>(in[i]) << 16 | static_cast<uint32_t>(in[i + 1]) << 8 | in[i + 2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(in[i]) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(in[i + 1]) << 8;
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

void AppendDecodedBase64(std::string_view text, std::string& out) {
  // Room for the most the text can hold (3 bytes for every 4 characters, and at most
  // 3 from a broken last group), trimmed at the end.
  const size_t before = out.size();
  out.resize(before + text.size() / 4 * 3 + 3);
  char* o = out.data() + before;
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  // Whole groups of four while they are plain alphabet, then one character at a time.
  while (i + 4 <= n) {
    const int a = kDecode[in[i]], b = kDecode[in[i + 1]], c = kDecode[in[i + 2]],
              d = kDecode[in[i + 3]];
    if ((a | b | c | d) < 0) break;
    const uint32_t v = static_cast<uint32_t>(a) << 18 | static_cast<uint32_t>(b) << 12 |
                       static_cast<uint32_t>(c) << 6 | static_cast<uint32_t>(d);
    *o++ = static_cast<char>(v >> 16);
    *o++ = static_cast<char>((v >> 8) & 0xFF);
    *o++ = static_cast<char>(v & 0xFF);
    i += 4;
  }
  uint32_t bits = 0;
  int count = 0;
  for (; i < n; ++i) {
    if (in[i] == '=') break;
    const int v = kDecode[in[i]];
    if (v < 0) continue;
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      *o++ = static_cast<char>((bits >> count) & 0xFF);
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  AppendDecodedBase64(text, out);
  return out;
}

std::string RepackKittyImage(std::string_view output) {
  // "ESC _ G a=T,f=32,...,m=1 ESC \", then "ESC _ G m=1;DATA ESC \" chunks, each DATA
  // a whole number of base64 groups, then "ESC _ G m=0 ESC \": what chafa makes of the
  // templates seq::kChafaKitty* (terminal_sequences.h).
  constexpr std::string_view kHeader = "\x1b_Ga=T,f=32,";
  constexpr std::string_view kChunk = seq::kChafaKittyChunkBegin;
  constexpr std::string_view kEnd = seq::kSt;
  constexpr size_t kChunkSize = 4096;
  const size_t header = output.find(kHeader);
  if (header == std::string_view::npos) return std::string(output);
  const size_t headerEnd = output.find(kEnd, header);
  if (headerEnd == std::string_view::npos) return std::string(output);

  std::string data;
  data.reserve((output.size() - headerEnd) / 4 * 3);
  size_t at = headerEnd + kEnd.size();
  while (output.substr(at, kChunk.size()) == kChunk) {
    const size_t dataStart = at + kChunk.size();
    const size_t dataEnd = output.find(kEnd, dataStart);
    if (dataEnd == std::string_view::npos) return std::string(output);
    AppendDecodedBase64(output.substr(dataStart, dataEnd - dataStart), data);
    at = dataEnd + kEnd.size();
  }
  constexpr std::string_view kClose = seq::kChafaKittyEnd;
  if (output.substr(at, kClose.size()) != kClose || data.size() % 4 != 0) {
    return std::string(output);
  }
  for (size_t i = 3; i < data.size(); i += 4) data[i] = static_cast<char>(0xFF);

  uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_SPEED) != Z_OK) {
    return std::string(output);
  }
  packed.resize(packedSize);
  const std::string text = EncodeBase64(packed);

  std::string result(output.substr(0, header + kHeader.size()));
  result += "o=z,";
  result.append(
      output.substr(header + kHeader.size(), headerEnd + kEnd.size() - header - kHeader.size()));
  for (size_t i = 0; i < text.size(); i += kChunkSize) {
    result += kChunk;
    result.append(text, i, kChunkSize);
    result += kEnd;
  }
  result.append(output.substr(at));
  return result;
}

std::string RepackIterm2Image(std::string_view output) {
  const size_t start = output.find(seq::kIterm2Start);
  if (start == std::string_view::npos) return std::string(output);
  const size_t colon = output.find(':', start);
  const size_t end = output.find(static_cast<char>(seq::kBell), start);
  if (colon == std::string_view::npos || end == std::string_view::npos || end < colon) {
    return std::string(output);
  }
  std::string file = DecodeBase64(output.substr(colon + 1, end - colon - 1));
  // A little-endian TIFF with one strip of 8-bit RGBA pixels; its directory says
  // where the strip is and how large.
  if (file.size() < 8 || std::memcmp(file.data(), "II*\0", 4) != 0) return std::string(output);
  const uint32_t directory = ReadLe32(file, 4);
  if (directory > file.size() || file.size() - directory < 2) return std::string(output);
  const uint32_t entries = ReadLe16(file, directory);
  if ((file.size() - directory - 2) / 12 < entries) return std::string(output);
  uint32_t width = 0, height = 0, samples = 0, strip = 0;
  for (uint32_t e = 0; e < entries; ++e) {
    const size_t entry = directory + 2 + static_cast<size_t>(e) * 12;
    const uint32_t tag = ReadLe16(file, entry);
    const uint32_t type = ReadLe16(file, entry + 2);
    const uint32_t value = type == 3 ? ReadLe16(file, entry + 8) : ReadLe32(file, entry + 8);
    if (tag == 256) width = value;
    if (tag == 257) height = value;
    if (tag == 273) strip = value;
    if (tag == 277) samples = value;
  }
  const uint64_t stripBytes = static_cast<uint64_t>(width) * height * 4;
  if (samples != 4 || strip > file.size() || stripBytes > file.size() - strip) {
    return std::string(output);
  }
  for (uint64_t i = strip + 3; i < strip + stripBytes; i += 4) file[i] = static_cast<char>(0xFF);
  std::string result(output.substr(0, colon + 1));
  result += EncodeBase64(file);
  result.append(output.substr(end));
  return result;
}

}  // namespace curvatel::terminal
