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

// The picture pixels the output pixels cover along one side, and their weights: picture
// pixel p spans [p * target, (p + 1) * target) and output pixel i spans [i * picture,
// (i + 1) * picture) in units of 1 / (picture * target) of the side, so each weight is
// a whole number, and an output pixel's weights add up to `picture`. Output pixel i
// takes weights [start[i], start[i + 1]), for the picture pixels from first[i] on.
struct Spans {
  std::vector<int> first;
  std::vector<int> start;
  std::vector<uint32_t> weights;
};

Spans SpansOf(int targetSize, int pictureSize) {
  Spans spans;
  spans.first.resize(static_cast<size_t>(targetSize));
  spans.start.resize(static_cast<size_t>(targetSize) + 1);
  for (int i = 0; i < targetSize; ++i) {
    const int64_t begin = int64_t{i} * pictureSize;
    const int64_t end = begin + pictureSize;
    spans.first[i] = static_cast<int>(begin / targetSize);
    spans.start[i] = static_cast<int>(spans.weights.size());
    for (int64_t p = spans.first[i]; p * targetSize < end; ++p) {
      const int64_t from = std::max(begin, p * targetSize);
      const int64_t to = std::min(end, (p + 1) * targetSize);
      spans.weights.push_back(static_cast<uint32_t>(to - from));
    }
  }
  spans.start[targetSize] = static_cast<int>(spans.weights.size());
  return spans;
}

// A pixel value's four bytes in two words of two 32-bit lanes each, bytes 0 and 2 in
// `even`, 1 and 3 in `odd`, so that weighted sums of up to 2^24 take one multiplication
// and one addition for two bytes.
struct Lanes {
  uint64_t even = 0;
  uint64_t odd = 0;
};

constexpr uint64_t kLaneBytes = 0x000000FF000000FFull;

Lanes Spread(uint32_t v) {
  const uint64_t w = v;
  return {(w | w << 16) & kLaneBytes, (w >> 8 | w << 8) & kLaneBytes};
}

}  // namespace

void AverageArea(const uint32_t* pixels, int width, int height, int targetWidth, int targetHeight,
                 std::vector<uint32_t>& out) {
  out.assign(static_cast<size_t>(std::max(targetWidth, 0)) * std::max(targetHeight, 0), 0);
  if (targetWidth <= 0 || targetHeight <= 0 || width <= 0 || height <= 0) return;
  if (targetWidth > width || targetHeight > height || int64_t{width} * height > (1 << 24)) return;
  const Spans columns = SpansOf(targetWidth, width);
  const Spans rows = SpansOf(targetHeight, height);
  // Each picture row reduced across first (sums of up to 255 * width a byte), then the
  // rows of each output row weighted together (up to 255 * width * height, which a
  // lane of 32 bits holds for any picture of up to 16 million pixels; the pictures
  // reduced here have at most 640 x 480).
  std::vector<Lanes> across(static_cast<size_t>(targetWidth) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * width;
    Lanes* sums = &across[static_cast<size_t>(y) * targetWidth];
    for (int x = 0; x < targetWidth; ++x) {
      const uint32_t* from = in + columns.first[x];
      Lanes sum;
      for (int k = columns.start[x], j = 0; k < columns.start[x + 1]; ++k, ++j) {
        const Lanes v = Spread(from[j]);
        sum.even += v.even * columns.weights[k];
        sum.odd += v.odd * columns.weights[k];
      }
      sums[x] = sum;
    }
  }
  // The sums are over width * height units; a multiplication by the inverse rounds as
  // well as a division for these sums (below 2^32, in a double's 53 bits), at a tenth of
  // the time.
  const double inverse = 1.0 / (static_cast<double>(width) * height);
  std::vector<Lanes> total(static_cast<size_t>(targetWidth));
  for (int y = 0; y < targetHeight; ++y) {
    std::fill(total.begin(), total.end(), Lanes{});
    for (int k = rows.start[y], j = rows.first[y]; k < rows.start[y + 1]; ++k, ++j) {
      const Lanes* sums = &across[static_cast<size_t>(j) * targetWidth];
      const uint64_t w = rows.weights[k];
      for (int x = 0; x < targetWidth; ++x) {
        total[x].even += sums[x].even * w;
        total[x].odd += sums[x].odd * w;
      }
    }
    uint32_t* line = out.data() + static_cast<size_t>(y) * targetWidth;
    for (int x = 0; x < targetWidth; ++x) {
      const auto mean = [&](uint64_t lanes, int lane) {
        const double sum = static_cast<double>((lanes >> (32 * lane)) & 0xFFFFFFFFu);
        return static_cast<uint32_t>(sum * inverse + 0.5);
      };
      line[x] = mean(total[x].even, 0) | mean(total[x].odd, 0) << 8 | mean(total[x].even, 1) << 16 |
                mean(total[x].odd, 1) << 24;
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
