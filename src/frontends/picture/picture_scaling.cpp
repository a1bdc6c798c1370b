// Fits the 4:3 picture into the window and scales it there: nearest-neighbour where it
// is enlarged (rows that come from the same picture row are copied rather than mapped
// again, so a full redraw costs little more than writing the output once), averaged
// over each output pixel's area where it is reduced (a small window, a small terminal's
// images).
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

// The picture pixels an output pixel covers along one side, and their weights: picture
// pixel p spans [p * target, (p + 1) * target) and output pixel i spans [i * picture,
// (i + 1) * picture) in units of 1 / (picture * target) of the side, so each weight is
// a whole number, and an output pixel's weights add up to `picture`.
struct Span {
  int first = 0;
  std::vector<uint32_t> weights;
};

std::vector<Span> Spans(int targetSize, int pictureSize) {
  std::vector<Span> spans(static_cast<size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const int64_t begin = int64_t{i} * pictureSize;
    const int64_t end = begin + pictureSize;
    Span& span = spans[static_cast<size_t>(i)];
    span.first = static_cast<int>(begin / targetSize);
    for (int64_t p = span.first; p * targetSize < end; ++p) {
      const int64_t from = std::max(begin, p * targetSize);
      const int64_t to = std::min(end, (p + 1) * targetSize);
      span.weights.push_back(static_cast<uint32_t>(to - from));
    }
  }
  return spans;
}

}  // namespace

void AverageArea(const uint32_t* pixels, int width, int height, int targetWidth, int targetHeight,
                 std::vector<uint32_t>& out) {
  out.assign(static_cast<size_t>(std::max(targetWidth, 0)) * std::max(targetHeight, 0), 0);
  if (targetWidth <= 0 || targetHeight <= 0 || width <= 0 || height <= 0) return;
  targetWidth = std::min(targetWidth, width);
  targetHeight = std::min(targetHeight, height);
  const std::vector<Span> columns = Spans(targetWidth, width);
  const std::vector<Span> rows = Spans(targetHeight, height);
  // Each picture row reduced across first (sums up to 255 * width a byte), then the
  // rows of each output row weighted together (up to 255 * width * height, within 32
  // bits for any picture of up to 16 million pixels).
  std::vector<uint32_t> across(static_cast<size_t>(targetWidth) * 4 * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * width;
    uint32_t* sums = &across[static_cast<size_t>(y) * targetWidth * 4];
    for (int x = 0; x < targetWidth; ++x) {
      const Span& span = columns[static_cast<size_t>(x)];
      uint32_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const uint32_t v = in[span.first + static_cast<int>(k)];
        const uint32_t w = span.weights[k];
        b0 += (v & 0xFF) * w;
        b1 += (v >> 8 & 0xFF) * w;
        b2 += (v >> 16 & 0xFF) * w;
        b3 += (v >> 24) * w;
      }
      sums[4 * x] = b0;
      sums[4 * x + 1] = b1;
      sums[4 * x + 2] = b2;
      sums[4 * x + 3] = b3;
    }
  }
  const uint64_t whole = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
  std::vector<uint64_t> total(static_cast<size_t>(targetWidth) * 4);
  for (int y = 0; y < targetHeight; ++y) {
    std::fill(total.begin(), total.end(), 0);
    const Span& span = rows[static_cast<size_t>(y)];
    for (size_t k = 0; k < span.weights.size(); ++k) {
      const uint32_t* sums =
          &across[static_cast<size_t>(span.first + static_cast<int>(k)) * targetWidth * 4];
      const uint64_t w = span.weights[k];
      for (size_t i = 0; i < total.size(); ++i) total[i] += sums[i] * w;
    }
    uint32_t* line = out.data() + static_cast<size_t>(y) * targetWidth;
    for (int x = 0; x < targetWidth; ++x) {
      uint32_t v = 0;
      for (int b = 0; b < 4; ++b) {
        const uint64_t mean = (total[4 * static_cast<size_t>(x) + b] + whole / 2) / whole;
        v |= static_cast<uint32_t>(mean) << (8 * b);
      }
      line[x] = v;
    }
  }
}

void ScalePicture(const Picture& picture, Rect target, Rect region, uint32_t* output, int pitch) {
  const int x0 = std::max(target.x, region.x);
  const int x1 = std::min(target.x + target.w, region.x + region.w);
  const int y0 = std::max(target.y, region.y);
  const int y1 = std::min(target.y + target.h, region.y + region.h);
  if (x0 >= x1 || y0 >= y1 || picture.width <= 0 || picture.height <= 0) return;
  if (target.w < picture.width || target.h < picture.height) {
    std::vector<uint32_t> reduced;
    // A picture reduced one way and enlarged the other (the 640 x 400 text picture in a
    // wide short window) is first stretched to the target's height.
    Picture tall;
    const Picture* source = &picture;
    if (target.h > picture.height || target.w > picture.width) {
      tall.width = std::max(target.w, picture.width);
      tall.height = std::max(target.h, picture.height);
      tall.pixels.resize(static_cast<size_t>(tall.width) * tall.height);
      ScalePicture(picture, {0, 0, tall.width, tall.height}, {0, 0, tall.width, tall.height},
                   tall.pixels.data(), tall.width);
      source = &tall;
    }
    AverageArea(source->pixels.data(), source->width, source->height, target.w, target.h, reduced);
    for (int y = y0; y < y1; ++y) {
      std::memcpy(output + static_cast<size_t>(y) * pitch + x0,
                  &reduced[static_cast<size_t>(y - target.y) * target.w + (x0 - target.x)],
                  static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    }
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

}  // namespace curvatel::picture
