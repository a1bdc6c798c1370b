// Test support: decoders, written for the tests, of the image data the terminal
// front-end sends (sixel, kitty graphics, iTerm2's inline PNG), so a test can compare
// what a terminal would show with the page, pixel by pixel.
#pragma once

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace curvatel::test {

// Turns captured terminal output back into pixels, with one independent decoder per image
// protocol. Each takes the raw bytes, finds its own escape sequence among whatever else was sent,
// unpacks the payload and fills a DecodedImage of width times height pixels. The kitty and iTerm2
// paths go through Base64Decode first, while sixel reads its numbers with ReadNumber. A failure
// comes back through Failed with no pixels at all, so look at error before calling At, which
// expects x and y inside the image.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::array<uint8_t, 4>> pixels;  // RGBA, row-major
  std::string error;                           // why decoding failed; empty when it worked
  const std::array<uint8_t, 4>& At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

// Starts from a fresh image, so a size or pixels already decoded when the error turns up are
// dropped and the result has width and height 0.
inline DecodedImage Failed(std::string why) {
  DecodedImage image;
  image.error = std::move(why);
  return image;
}

// Collects six bits per character and emits a byte once eight are waiting. For "TQ==", T is 19 and
// Q is 16, so bits is 19 * 64 + 16 = 1232 with count 12; shifting right by 4 gives 77, the letter
// M, and the last four bits are dropped.
inline std::string Base64Decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int v = value(c);
    // Padding and line breaks are skipped like any other character outside the alphabet, so bad
    // input shows up as wrong or short data, not as an error here.
    if (v < 0) continue;
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// Reads a number at text[at], advancing at; -1 when there is none.
inline int ReadNumber(std::string_view text, size_t& at) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return -1;
  int n = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') n = n * 10 + (text[at++] - '0');
  return n;
}

// The first sixel image (DCS ... q ... ST) in the output. Colours are given in percent;
// they are turned back into 0-255 by rounding.
inline DecodedImage DecodeSixel(std::string_view output) {
  DecodedImage image;
  const size_t dcs = output.find("\x1bP");
  if (dcs == std::string_view::npos) return Failed("no DCS");
  const size_t q = output.find('q', dcs);
  const size_t st = output.find("\x1b\\", dcs);
  if (q == std::string_view::npos || st == std::string_view::npos || st < q) {
    return Failed("no sixel body");
  }
  const std::string_view body = output.substr(q + 1, st - q - 1);
  size_t at = 0;
  if (at < body.size() && body[at] == '"') {
    ++at;
    int numbers[4] = {};
    // Separators are required after the first three numbers only. With "1;1;10;6 the image is 10
    // wide and 6 high; a missing number reads as -1 and, for either size, is refused below.
    for (int i = 0; i < 4; ++i) {
      numbers[i] = ReadNumber(body, at);
      if (i < 3 && (at >= body.size() || body[at++] != ';')) return Failed("bad raster");
    }
    image.width = numbers[2];
    image.height = numbers[3];
  }
  if (image.width <= 0 || image.height <= 0) return Failed("no raster size");
  // Pixels start fully transparent and defined colours have alpha 255, so a spot never drawn
  // differs from one drawn black.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, {0, 0, 0, 0});
  std::array<std::array<uint8_t, 4>, 256> registers{};
  int current = 0;
  int x = 0;
  int band = 0;
  while (at < body.size()) {
    const char c = body[at];
    if (c == '#') {
      ++at;
      current = ReadNumber(body, at);
      if (current < 0 || current > 255) return Failed("bad colour register");
      // A register number alone just selects the colour; with a definition after it, the register
      // is set and stays selected.
      if (at < body.size() && body[at] == ';') {
        ++at;
        const int model = ReadNumber(body, at);
        int v[3] = {};
        for (int i = 0; i < 3; ++i) {
          if (at >= body.size() || body[at++] != ';') return Failed("bad colour");
          v[i] = ReadNumber(body, at);
        }
        if (model != 2) return Failed("colour model is not RGB");
        // Adding 50 before dividing by 100 rounds to nearest: 67 percent gives (17085 + 50) / 100
        // = 171, where plain division would give 170.
        registers[static_cast<size_t>(current)] = {static_cast<uint8_t>((v[0] * 255 + 50) / 100),
                                                   static_cast<uint8_t>((v[1] * 255 + 50) / 100),
                                                   static_cast<uint8_t>((v[2] * 255 + 50) / 100),
                                                   255};
      }
      continue;
    }
    // Goes back to the left edge of the same band, so a further colour can be laid over it; bits
    // that are 0 leave earlier pixels alone.
    if (c == '$') {
      x = 0;
      ++at;
      continue;
    }
    if (c == '-') {
      x = 0;
      ++band;
      ++at;
      continue;
    }
    int repeat = 1;
    // The count applies to the one sixel character that follows, so !5~ draws five full columns
    // and a count of 0 draws none.
    if (c == '!') {
      ++at;
      repeat = ReadNumber(body, at);
      if (repeat < 0 || at >= body.size()) return Failed("bad repeat");
    }
    const char sixel = body[at++];
    if (sixel < '?' || sixel > '~') return Failed(std::string("stray byte in sixels: ") + sixel);
    // Six bits, the lowest being the top row of the band. 'A' is 65 - 63 = 2, so only bit 1 is
    // set, which in band 2 is row 2 * 6 + 1 = 13.
    const int bits = sixel - '?';
    for (int r = 0; r < repeat; ++r, ++x) {
      for (int b = 0; b < 6; ++b) {
        const int y = band * 6 + b;
        // The last band may reach below a height that is not a multiple of six, so what falls
        // outside the image is ignored.
        if ((bits >> b & 1) != 0 && x < image.width && y < image.height) {
          image.pixels[static_cast<size_t>(y) * image.width + x] =
              registers[static_cast<size_t>(current)];
        }
      }
    }
  }
  return image;
}

// The first kitty graphics image: the header's f=, s=, v=, o= and the payload of the
// chunks that follow it, RGB or RGBA, raw or zlib-compressed (o=z).
inline DecodedImage DecodeKitty(std::string_view output) {
  DecodedImage image;
  std::string data;
  int format = 0;
  bool compressed = false;
  size_t at = 0;
  bool header = true;
  while (true) {
    const size_t start = output.find("\x1b_G", at);
    if (start == std::string_view::npos) break;
    const size_t end = output.find("\x1b\\", start);
    if (end == std::string_view::npos) return Failed("unterminated APC");
    const std::string_view body = output.substr(start + 3, end - start - 3);
    const size_t semicolon = body.find(';');
    const std::string_view control = body.substr(0, semicolon);
    // Only the first sequence's keys are read. Payloads of all later ones are appended, so the
    // output passed in should hold a single image.
    if (header) {
      header = false;
      size_t key = 0;
      while (key < control.size()) {
        const size_t comma = control.find(',', key);
        // At the last pair comma is npos and the length becomes huge; substr cuts it to what is
        // left.
        const std::string_view pair = control.substr(key, comma - key);
        const std::string value(pair.substr(pair.find('=') + 1));
        if (pair.starts_with("f=")) format = std::atoi(value.c_str());
        if (pair.starts_with("s=")) image.width = std::atoi(value.c_str());
        if (pair.starts_with("v=")) image.height = std::atoi(value.c_str());
        if (pair.starts_with("o=")) compressed = value == "z";
        if (comma == std::string_view::npos) break;
        key = comma + 1;
      }
    }
    if (semicolon != std::string_view::npos) data += Base64Decode(body.substr(semicolon + 1));
    at = end + 2;
  }
  // Output with no graphics sequence also ends here, because format is still 0.
  if (format != 24 && format != 32) return Failed("not RGB or RGBA");
  const size_t bytes = static_cast<size_t>(format / 8);
  if (compressed && image.width > 0 && image.height > 0) {
    // uncompress takes the buffer's capacity in size and leaves the real length there. Too much
    // data fails in the call; too little shrinks raw and fails the size check below.
    uLongf size = static_cast<uLongf>(bytes * static_cast<size_t>(image.width) * image.height);
    std::string raw(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                   reinterpret_cast<const Bytef*>(data.data()),
                   static_cast<uLong>(data.size())) != Z_OK) {
      return Failed("bad zlib data");
    }
    raw.resize(size);
    data = std::move(raw);
  }
  if (image.width <= 0 || image.height <= 0 ||
      data.size() != bytes * static_cast<size_t>(image.width) * image.height) {
    return Failed("image data of the wrong size");
  }
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    for (size_t k = 0; k < 4; ++k) {
      // RGB data has no fourth byte, so alpha is filled in as opaque.
      image.pixels[i][k] = k < bytes ? static_cast<uint8_t>(data[i * bytes + k]) : 255;
    }
  }
  return image;
}

// The iTerm2 inline file, a PNG read with libpng; the size given in the sequence must be
// the file's.
inline DecodedImage DecodeIterm2(std::string_view output) {
  const size_t start = output.find("\x1b]1337;File=");
  // Searching from npos yields npos again, so one check after the three searches is enough.
  const size_t colon = output.find(':', start);
  const size_t bel = output.find('\x07', start);
  if (start == std::string_view::npos || colon == std::string_view::npos ||
      bel == std::string_view::npos) {
    return Failed("no iTerm2 file");
  }
  const std::string file = Base64Decode(output.substr(colon + 1, bel - colon - 1));
  const std::string_view arguments = output.substr(start, colon - start);
  // The semicolons on both sides keep 12 from matching 123; they also mean size= must be neither
  // the first nor the last argument.
  if (arguments.find(";size=" + std::to_string(file.size()) + ";") == std::string_view::npos) {
    return Failed("size= is not the file's size");
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
    return Failed("not a PNG file");
  }
  // Must be set after the header is read, which fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it.
  png.format = PNG_FORMAT_RGBA;
  DecodedImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return Failed("bad PNG data");
  }
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    for (size_t k = 0; k < 4; ++k) image.pixels[i][k] = rgba[i * 4 + k];
  }
  return image;
}

}  // namespace curvatel::test
