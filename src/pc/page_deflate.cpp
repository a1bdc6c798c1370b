// Deflate for the page's scanlines. One block with the fixed codes of RFC 1951 3.2.6,
// and copies from two distances only:
// - a row equal to the row above is one copy of 641 bytes (its filter byte and pixels)
//   from 641 bytes back, in three matches;
// - any other row is its filter byte, then copies from the row above where it agrees,
//   copies from one byte back where a run of one colour goes on, and single pixels.
// The Adler-32 of the scanlines is summed a run at a time, and a repeated row adds the
// same sums as the row it repeats. Pixels are compared eight at a time.
#include "pc/page_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace pc {
namespace {

constexpr int kRowBytes = kPageWidth + 1;  // the filter byte, then the pixels
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr uint64_t kAdlerModulus = 65521;
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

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

// Distance 1 is symbol 0; a row back, 641, is symbol 18 (513 to 768, 8 extra bits). The
// fixed distance codes are the 5-bit symbol numbers.
static_assert(kRowBytes >= 513 && kRowBytes <= 768);
constexpr Code kOneBack = {Reversed(0, 5), 5};
constexpr Code kRowBack = {Reversed(18, 5) | static_cast<uint32_t>(kRowBytes - 513) << 5, 13};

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
void PutCopy(BitWriter& bits, int count, Code distance) {
  while (count > 0) {
    int length = std::min(count, kMaxMatch);
    if (count - length != 0 && count - length < kMinMatch) length = count - kMinMatch;
    bits.Put(kLengthCodes[length]);
    bits.Put(distance);
    count -= length;
  }
}

// How many pixels from `start` on equal `colour`.
int RunLength(const uint8_t* row, int start, uint8_t colour) {
  int end = start;
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t pattern = kEveryByte * colour;
    for (; end + 8 <= kPageWidth; end += 8) {
      uint64_t eight;
      std::memcpy(&eight, row + end, sizeof eight);
      eight ^= pattern;
      if (eight != 0) return end + std::countr_zero(eight) / 8 - start;
    }
  }
  while (end < kPageWidth && row[end] == colour) ++end;
  return end - start;
}

// How many pixels from `start` on equal those of the row above.
int SameAsAbove(const uint8_t* row, const uint8_t* above, int start) {
  int end = start;
  if constexpr (std::endian::native == std::endian::little) {
    for (; end + 8 <= kPageWidth; end += 8) {
      uint64_t here, there;
      std::memcpy(&here, row + end, sizeof here);
      std::memcpy(&there, above + end, sizeof there);
      if (here != there) return end + std::countr_zero(here ^ there) / 8 - start;
    }
  }
  while (end < kPageWidth && row[end] == above[end]) ++end;
  return end - start;
}

// What one scanline adds to the Adler-32 sums: with a = 1 + the sum of the bytes so far
// and b = the sum of the successive a, a row of n bytes x1..xn adds S = sum xj to a and
// n * a + W to b, where W = sum (n - j + 1) xj.
struct RowSums {
  uint64_t sum = 0;       // S
  uint64_t weighted = 0;  // W
};

RowSums SumsOf(const uint8_t* row) {
  RowSums sums;
  for (int start = 0; start < kPageWidth;) {
    const uint8_t colour = row[start];
    const auto length = static_cast<uint64_t>(RunLength(row, start, colour));
    // Pixel column c is byte c + 2 of the scanline, of weight 640 - c; the weights of a
    // run add up to length * 640 - (first + last) * length / 2.
    const uint64_t last = start + length - 1;
    sums.sum += length * colour;
    sums.weighted += colour * (length * kPageWidth - (start + last) * length / 2);
    start += static_cast<int>(length);
  }
  return sums;
}

// A scanline that differs from the one above (or has none): its filter byte, then at
// each pixel the longer of a copy from the row above and a copy of the byte before
// (which continues a run), or the pixel itself when neither reaches kMinMatch.
void PutRow(BitWriter& bits, const uint8_t* row, const uint8_t* above) {
  bits.Put(kLiteralCodes[0]);  // filter: none
  for (int x = 0; x < kPageWidth;) {
    const uint8_t before = x == 0 ? 0 : row[x - 1];  // the filter byte before pixel 0
    const int run = RunLength(row, x, before);
    const int fromAbove = above != nullptr ? SameAsAbove(row, above, x) : 0;
    if (fromAbove >= kMinMatch && fromAbove >= run) {
      PutCopy(bits, fromAbove, kRowBack);
      x += fromAbove;
    } else if (run >= kMinMatch) {
      PutCopy(bits, run, kOneBack);
      x += run;
    } else {
      bits.Put(kLiteralCodes[row[x]]);
      ++x;
    }
  }
}

}  // namespace

void AppendPageZlibStream(std::string& out, const GraphicsPage& page) {
  out += '\x78';  // deflate, 32 KB window
  out += '\x01';  // no dictionary; header check bits
  BitWriter bits(out);
  bits.Put({3, 3});  // the last block, fixed codes

  uint64_t a = 1;
  uint64_t b = 0;
  RowSums sums;
  const uint8_t* above = nullptr;
  for (int y = 0; y < kPageHeight; ++y) {
    const uint8_t* row = page.pixels.data() + static_cast<size_t>(y) * kPageWidth;
    if (above != nullptr && std::memcmp(row, above, kPageWidth) == 0) {
      PutCopy(bits, kRowBytes, kRowBack);  // and the sums of the row above, again
    } else {
      PutRow(bits, row, above);
      sums = SumsOf(row);
    }
    b = (b + kRowBytes * a + sums.weighted) % kAdlerModulus;
    a = (a + sums.sum) % kAdlerModulus;
    above = row;
  }
  bits.Put(kEndOfBlock);
  bits.Flush();

  const auto adler = static_cast<uint32_t>(b << 16 | a);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(adler >> shift);
}

}  // namespace pc
