// Fits the 4:3 picture into the window and scales it there: nearest-neighbour where it
// is enlarged (rows that come from the same picture row are copied rather than mapped
// again, so a full redraw costs little more than writing the output once), keeping its
// thin lines where it is reduced (a small window, a small terminal's images).
#include "frontends/picture/picture_scaling.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "pc/graphics_page.h"

namespace curvatel::picture {

Rect FitPicture(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int scale = std::min(outputWidth / pc::kPageWidth, outputHeight / pc::kPageHeight);
  int w = 0;
  int h = 0;
  if (scale >= 1) {
    w = scale * pc::kPageWidth;
    h = scale * pc::kPageHeight;
  } else if (int64_t{outputWidth} * 3 <= int64_t{outputHeight} * 4) {
    w = outputWidth;
    h = outputWidth * 3 / 4;
  } else {
    h = outputHeight;
    w = outputHeight * 4 / 3;
  }
  if (w <= 0 || h <= 0) return {};
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

namespace {

// A reduction of a picture of few pixel values (at most 256, as every picture of the 16
// colours) by way of their numbers, so that it keeps thin lines as the colour numbers'
// reduction does; false, with nothing written, for a picture of more values.
bool ReducePicture(const Picture& picture, Rect target, int x0, int x1, int y0, int y1,
                   uint32_t* output, int pitch) {
  std::vector<uint32_t> values;
  std::vector<uint8_t> numbers(picture.pixels.size());
  // Each value's number, found through an open-addressed table four times the largest
  // number of values, so that a lookup stays a probe or two.
  constexpr size_t kSlots = 1024;
  std::array<uint32_t, kSlots> slotValue{};
  std::array<int16_t, kSlots> slotNumber;
  slotNumber.fill(-1);
  const auto numberOf = [&](uint32_t v) -> int {
    for (size_t slot = (v * 0x9E3779B1u) >> 22;; slot = (slot + 1) % kSlots) {
      if (slotNumber[slot] >= 0 && slotValue[slot] == v) return slotNumber[slot];
      if (slotNumber[slot] >= 0) continue;
      if (values.size() == 256) return -1;
      slotValue[slot] = v;
      slotNumber[slot] = static_cast<int16_t>(values.size());
      values.push_back(v);
      return slotNumber[slot];
    }
  };
  uint32_t last = 0;
  int lastNumber = -1;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t v = picture.pixels[i];
    if (lastNumber < 0 || v != last) {
      lastNumber = numberOf(v);
      if (lastNumber < 0) return false;
      last = v;
    }
    numbers[i] = static_cast<uint8_t>(lastNumber);
  }
  std::vector<uint8_t> reduced;
  ScaleColourNumbers(numbers.data(), picture.width, picture.height, target.w, target.h, reduced);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* in = &reduced[static_cast<size_t>(y - target.y) * target.w - target.x];
    uint32_t* out = output + static_cast<size_t>(y) * pitch;
    for (int x = x0; x < x1; ++x) out[x] = values[in[x]];
  }
  return true;
}

}  // namespace

void ScalePicture(const Picture& picture, Rect target, Rect region, uint32_t* output, int pitch) {
  const int x0 = std::max(target.x, region.x);
  const int x1 = std::min(target.x + target.w, region.x + region.w);
  const int y0 = std::max(target.y, region.y);
  const int y1 = std::min(target.y + target.h, region.y + region.h);
  if (x0 >= x1 || y0 >= y1 || picture.width <= 0 || picture.height <= 0) return;
  if ((target.w < picture.width || target.h < picture.height) &&
      ReducePicture(picture, target, x0, x1, y0, y1, output, pitch)) {
    return;
  }

  std::vector<int> sourceX(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    sourceX[x - x0] = SourceIndex(x - target.x, target.w, picture.width);
  }
  const size_t rowBytes = sourceX.size() * sizeof(uint32_t);
  int previousSourceY = -1;
  const uint32_t* previousRow = nullptr;
  for (int y = y0; y < y1; ++y) {
    uint32_t* out = output + static_cast<size_t>(y) * pitch + x0;
    const int sourceY = SourceIndex(y - target.y, target.h, picture.height);
    if (sourceY == previousSourceY) {
      std::memcpy(out, previousRow, rowBytes);
    } else {
      const uint32_t* in = &picture.pixels[static_cast<size_t>(sourceY) * picture.width];
      for (size_t i = 0; i < sourceX.size(); ++i) out[i] = in[sourceX[i]];
    }
    previousSourceY = sourceY;
    previousRow = out;
  }
}

namespace {

// The first picture pixel of each output pixel's box along one side, plus the end: box i
// is [first[i], max(first[i + 1], first[i] + 1)), whose first pixel is SourceIndex(i).
std::vector<int> BoxStarts(int targetSize, int pictureSize) {
  std::vector<int> first(static_cast<size_t>(targetSize) + 1);
  for (int i = 0; i <= targetSize; ++i) first[i] = SourceIndex(i, targetSize, pictureSize);
  return first;
}

// Reduction: each output pixel takes the rarest colour of its box.
void ReduceColourNumbers(const uint8_t* pixels, int width, int height, int targetWidth,
                         int targetHeight, uint8_t* out) {
  // Four tallies taken in turn, so that a run of one colour (the background) does not
  // make every count wait for the one before.
  std::array<std::array<uint32_t, 256>, 4> tallies{};
  const size_t n = static_cast<size_t>(width) * height;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    ++tallies[0][pixels[i]];
    ++tallies[1][pixels[i + 1]];
    ++tallies[2][pixels[i + 2]];
    ++tallies[3][pixels[i + 3]];
  }
  for (; i < n; ++i) ++tallies[0][pixels[i]];
  std::array<uint32_t, 256> count{};
  for (int c = 0; c < 256; ++c) {
    count[c] = tallies[0][c] + tallies[1][c] + tallies[2][c] + tallies[3][c];
  }
  // rank[c]: 0 for the rarest colour; colour[r] undoes it.
  std::array<uint8_t, 256> colour{};
  for (int c = 0; c < 256; ++c) colour[c] = static_cast<uint8_t>(c);
  std::stable_sort(colour.begin(), colour.end(),
                   [&](uint8_t a, uint8_t b) { return count[a] < count[b]; });
  std::array<uint8_t, 256> rank{};
  for (int r = 0; r < 256; ++r) rank[colour[r]] = static_cast<uint8_t>(r);

  // A box's rank is the least of its columns' ranks over the box's rows: each picture
  // row is looked up once, and a box one or two pixels wide (every reduction to half the
  // picture or more) is read at its first and last column, without a loop whose length
  // changes from pixel to pixel.
  const std::vector<int> columns = BoxStarts(targetWidth, width);
  const std::vector<int> rows = BoxStarts(targetHeight, height);
  std::vector<int> lastColumn(static_cast<size_t>(targetWidth));
  bool narrow = true;
  for (int x = 0; x < targetWidth; ++x) {
    lastColumn[x] = std::max(columns[x + 1], columns[x] + 1) - 1;
    narrow = narrow && lastColumn[x] - columns[x] <= 1;
  }
  std::vector<uint8_t> least(static_cast<size_t>(width));
  for (int y = 0; y < targetHeight; ++y) {
    const uint8_t* in = pixels + static_cast<size_t>(rows[y]) * width;
    for (int sx = 0; sx < width; ++sx) least[sx] = rank[in[sx]];
    for (int sy = rows[y] + 1; sy < rows[y + 1]; ++sy) {
      in = pixels + static_cast<size_t>(sy) * width;
      for (int sx = 0; sx < width; ++sx) least[sx] = std::min(least[sx], rank[in[sx]]);
    }
    uint8_t* line = out + static_cast<size_t>(y) * targetWidth;
    if (narrow) {
      for (int x = 0; x < targetWidth; ++x) {
        line[x] = colour[std::min(least[columns[x]], least[lastColumn[x]])];
      }
      continue;
    }
    for (int x = 0; x < targetWidth; ++x) {
      uint8_t r = least[columns[x]];
      for (int sx = columns[x] + 1; sx <= lastColumn[x]; ++sx) r = std::min(r, least[sx]);
      line[x] = colour[r];
    }
  }
}

}  // namespace

void ScaleColourNumbers(const uint8_t* pixels, int width, int height, int targetWidth,
                        int targetHeight, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(std::max(targetWidth, 0)) * std::max(targetHeight, 0));
  if (targetWidth <= 0 || targetHeight <= 0 || width <= 0 || height <= 0) return;
  if (targetWidth < width || targetHeight < height) {
    ReduceColourNumbers(pixels, width, height, targetWidth, targetHeight, out.data());
    return;
  }
  std::vector<int> sourceX(static_cast<size_t>(targetWidth));
  for (int x = 0; x < targetWidth; ++x) sourceX[x] = SourceIndex(x, targetWidth, width);
  int previousSourceY = -1;
  for (int y = 0; y < targetHeight; ++y) {
    uint8_t* row = out.data() + static_cast<size_t>(y) * targetWidth;
    const int sourceY = SourceIndex(y, targetHeight, height);
    if (sourceY == previousSourceY) {
      std::memcpy(row, row - targetWidth, static_cast<size_t>(targetWidth));
    } else {
      const uint8_t* in = pixels + static_cast<size_t>(sourceY) * width;
      for (int x = 0; x < targetWidth; ++x) row[x] = in[sourceX[x]];
    }
    previousSourceY = sourceY;
  }
}

}  // namespace curvatel::picture
