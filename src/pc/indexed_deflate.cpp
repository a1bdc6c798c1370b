// Deflate for pictures of colour numbers. One block with the fixed codes of RFC 1951
// 3.2.6, and copies from two distances only:
// - a row equal to the row above is one copy of the whole row (filter byte included)
//   from one row back;
// - any other row is its filter byte, then copies from the row above where it agrees,
//   copies from one pixel back where a run of one colour goes on, and single pixels.
// A row back is too far for deflate in rows of more than 32 KB; such rows are runs.
// The Adler-32 of the stream is summed a run at a time in closed form, and a repeated
// row adds the same sums as the row it repeats. Colour numbers are compared eight at a
// time.
#include "pc/indexed_deflate.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/whole_numbers.h"

namespace pc {
namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxDistance = 32768;
constexpr uint64_t kAdlerModulus = 65521;

// A code as it is written: its bits in writing order, and how many there are.
struct Code {
  uint32_t bits = 0;
  int count = 0;
};

constexpr uint32_t Reversed(uint32_t code, int count) {
  uint32_t reversed = 0;
  for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1U) << (count - 1 - i);
  return reversed;
}

// The fixed literal/length code of a symbol. Huffman codes are packed from their most
// significant bit, the reverse of every other field.
constexpr Code FixedSymbol(int symbol) {
  if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
  return {Reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<Code, 256> kLiteralCodes = [] {
  std::array<Code, 256> codes{};
  for (int byte = 0; byte < 256; ++byte) codes[byte] = FixedSymbol(byte);
  return codes;
}();

constexpr Code kEndOfBlock = FixedSymbol(256);

// Length symbols 257 to 285: the first length of each and its number of extra bits.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// Every match length with its symbol and extra bits in one code.
constexpr std::array<Code, kMaxMatch + 1> kLengthCodes = [] {
  std::array<Code, kMaxMatch + 1> codes{};
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    int i = static_cast<int>(kLengthBase.size()) - 1;
    while (kLengthBase[i] > length) --i;
    const Code symbol = FixedSymbol(257 + i);
    codes[length] = {symbol.bits | static_cast<uint32_t>(length - kLengthBase[i]) << symbol.count,
                     symbol.count + kLengthExtraBits[i]};
  }
  return codes;
}();

// Distance symbols 0 to 29; their fixed codes are the 5-bit symbol numbers.
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtraBits = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// 1 <= distance <= kMaxDistance.
Code DistanceCode(int distance) {
  int i = static_cast<int>(kDistanceBase.size()) - 1;
  while (kDistanceBase[i] > distance) --i;
  return {Reversed(i, 5) | static_cast<uint32_t>(distance - kDistanceBase[i]) << 5,
          5 + kDistanceExtraBits[i]};
}

// Deflate packs its bits from the least significant bit of each byte.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}

  void Put(Code code) {
    pending_ |= static_cast<uint64_t>(code.bits) << count_;
    count_ += code.count;
    if (count_ >= 32) {
      const char bytes[4] = {static_cast<char>(pending_), static_cast<char>(pending_ >> 8),
                             static_cast<char>(pending_ >> 16), static_cast<char>(pending_ >> 24)};
      out_.append(bytes, 4);
      pending_ >>= 32;
      count_ -= 32;
    }
  }

  // Writes out what is pending, the last byte padded with zero bits.
  void Flush() {
    for (; count_ > 0; count_ -= 8) {
      out_ += static_cast<char>(pending_);
      pending_ >>= 8;
    }
    count_ = 0;
    pending_ = 0;
  }

 private:
  std::string& out_;
  uint64_t pending_ = 0;
  int count_ = 0;
};

// `count` bytes (at least kMinMatch) copied from `distance` back, in matches of at most
// kMaxMatch, none left shorter than kMinMatch.
void PutCopy(BitWriter& bits, int64_t count, Code distance) {
  while (count > 0) {
    int length = static_cast<int>(std::min<int64_t>(count, kMaxMatch));
    if (count - length != 0 && count - length < kMinMatch)
      length = static_cast<int>(count) - kMinMatch;
    bits.Put(kLengthCodes[length]);
    bits.Put(distance);
    count -= length;
  }
}

// How many colour numbers from `start` on (before `end`) equal `colour`.
int RunLength(const uint8_t* row, int start, int end, uint8_t colour) {
  int at = start;
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t pattern = kEveryByte * colour;
    for (; at + 8 <= end; at += 8) {
      uint64_t eight;
      std::memcpy(&eight, row + at, sizeof eight);
      eight ^= pattern;
      if (eight != 0) return at + std::countr_zero(eight) / 8 - start;
    }
  }
  while (at < end && row[at] == colour) ++at;
  return at - start;
}

// How many colour numbers from `start` on (before `end`) equal those of the row above.
int SameAsAbove(const uint8_t* row, const uint8_t* above, int start, int end) {
  int at = start;
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= end; at += 8) {
      uint64_t here, there;
      std::memcpy(&here, row + at, sizeof here);
      std::memcpy(&there, above + at, sizeof there);
      if (here != there) return at + std::countr_zero(here ^ there) / 8 - start;
    }
  }
  while (at < end && row[at] == above[at]) ++at;
  return at - start;
}

// What one row of the stream adds to the Adler-32 sums: with a = 1 + the sum of the
// bytes so far and b = the sum of the successive a, a row of n bytes x1..xn adds
// S = sum xj to a and n * a + W to b, where W = sum (n - j + 1) xj.
struct RowSums {
  uint64_t sum = 0;       // S
  uint64_t weighted = 0;  // W
};

class Encoder {
 public:
  Encoder(std::string& out, const IndexedPicture& picture, const StreamFormat& format)
      : bits_(out),
        picture_(picture),
        pixelBytes_(format.bytesPerPixel),
        colours_(*format.colourBytes),
        filter_(format.filterBytes ? 1 : 0),
        rowBytes_(filter_ + static_cast<int64_t>(picture.width) * pixelBytes_),
        rowsCopied_(rowBytes_ <= kMaxDistance),
        rowBack_(rowsCopied_ ? DistanceCode(static_cast<int>(rowBytes_)) : Code{}),
        pixelBack_(DistanceCode(pixelBytes_)) {}

  // The deflate block and the Adler-32 of what it holds.
  uint32_t PutPicture() {
    bits_.Put({3, 3});  // the last block, fixed codes
    uint64_t a = 1;
    uint64_t b = 0;
    RowSums sums;
    const uint8_t* above = nullptr;
    for (int y = 0; y < picture_.height; ++y) {
      const uint8_t* row = picture_.pixels + static_cast<size_t>(y) * picture_.width;
      if (rowsCopied_ && above != nullptr && std::memcmp(row, above, picture_.width) == 0) {
        PutCopy(bits_, rowBytes_, rowBack_);  // and the sums of the row above, again
      } else {
        PutRow(row, rowsCopied_ ? above : nullptr);
        sums = SumsOf(row);
      }
      b = (b + (rowBytes_ % kAdlerModulus) * a + sums.weighted % kAdlerModulus) % kAdlerModulus;
      a = (a + sums.sum) % kAdlerModulus;
      above = row;
    }
    bits_.Put(kEndOfBlock);
    bits_.Flush();
    return static_cast<uint32_t>(b << 16 | a);
  }

 private:
  void PutPixel(uint8_t colour) {
    const uint8_t* bytes = colours_.data() + static_cast<size_t>(colour) * 4;
    for (int i = 0; i < pixelBytes_; ++i) bits_.Put(kLiteralCodes[bytes[i]]);
  }

  // At each pixel, the longer of a copy from the row above and a copy of the pixel
  // before (which continues a run), or the pixel itself when neither reaches kMinMatch
  // bytes.
  void PutRow(const uint8_t* row, const uint8_t* above) {
    if (filter_ != 0) bits_.Put(kLiteralCodes[0]);  // filter: none
    const int width = picture_.width;
    for (int x = 0; x < width;) {
      const int run = x > 0 ? RunLength(row, x, width, row[x - 1]) : 0;
      const int fromAbove = above != nullptr ? SameAsAbove(row, above, x, width) : 0;
      if (fromAbove * pixelBytes_ >= kMinMatch && fromAbove >= run) {
        PutCopy(bits_, static_cast<int64_t>(fromAbove) * pixelBytes_, rowBack_);
        x += fromAbove;
      } else if (run * pixelBytes_ >= kMinMatch) {
        PutCopy(bits_, static_cast<int64_t>(run) * pixelBytes_, pixelBack_);
        x += run;
      } else {
        PutPixel(row[x]);
        ++x;
      }
    }
  }

  // The sums of a row, a run of one colour at a time: for a run of n pixels from byte
  // offset o of the row, byte c of the pixel (value v) has the weights
  // rowBytes - o - c - k * bytesPerPixel for k = 0 .. n - 1.
  RowSums SumsOf(const uint8_t* row) const {
    RowSums sums;
    const auto step = static_cast<uint64_t>(pixelBytes_);
    for (int x = 0; x < picture_.width;) {
      const uint8_t colour = row[x];
      const auto n = static_cast<uint64_t>(RunLength(row, x, picture_.width, colour));
      const uint64_t offset = filter_ + static_cast<uint64_t>(x) * step;
      const uint8_t* bytes = colours_.data() + static_cast<size_t>(colour) * 4;
      for (uint64_t c = 0; c < step; ++c) {
        const uint64_t v = bytes[c];
        sums.sum += n * v;
        sums.weighted +=
            v * (n * (static_cast<uint64_t>(rowBytes_) - offset - c) - step * n * (n - 1) / 2);
      }
      x += static_cast<int>(n);
    }
    sums.sum %= kAdlerModulus;
    sums.weighted %= kAdlerModulus;
    return sums;
  }

  BitWriter bits_;
  const IndexedPicture& picture_;
  const int pixelBytes_;
  const ColourBytes& colours_;
  const int filter_;
  const int64_t rowBytes_;
  const bool rowsCopied_;
  const Code rowBack_;
  const Code pixelBack_;
};

}  // namespace

const ColourBytes& IndexBytes() {
  static constexpr ColourBytes bytes = [] {
    ColourBytes table{};
    for (int n = 0; n < 256; ++n) table[static_cast<size_t>(n) * 4] = static_cast<uint8_t>(n);
    return table;
  }();
  return bytes;
}

void AppendZlibStream(std::string& out, const IndexedPicture& picture, const StreamFormat& format) {
  out += '\x78';  // deflate, 32 KB window
  out += '\x01';  // no dictionary; header check bits
  const uint32_t adler = Encoder(out, picture, format).PutPicture();
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(adler >> shift);
}

}  // namespace pc
