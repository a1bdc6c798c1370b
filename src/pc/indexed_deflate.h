// zlib streams (RFC 1950, deflate of RFC 1951) of pictures made of colour numbers: the
// page's PNG scanlines, and the RGBA pixels of a kitty terminal image. Such a picture is
// long runs of one colour and many rows equal to the row above, so it is written as
// runs and row copies with deflate's fixed codes, in one pass over the colour numbers:
// many times faster than a general deflate, for output of similar size.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pc {

// A picture of colour numbers, `width` x `height`, row by row without gaps.
struct IndexedPicture {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// For each colour number n, the up to 4 bytes it stands for, from n * 4 on.
using ColourBytes = std::array<uint8_t, 256 * 4>;

// Colour n as the one byte n (the page's PNG).
const ColourBytes& IndexBytes();

// The bytes each colour number stands for in the stream, and whether each row starts
// with PNG's filter byte (0: none).
struct StreamFormat {
  int bytesPerPixel = 1;  // 1 to 4
  const ColourBytes* colourBytes = &IndexBytes();
  bool filterBytes = false;
};

// Appends the whole stream (header, one deflate block, Adler-32) to out.
void AppendZlibStream(std::string& out, const IndexedPicture& picture, const StreamFormat& format);

}  // namespace pc
