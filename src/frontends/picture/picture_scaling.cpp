// Fits the 4:3 picture into the window and scales it there, nearest-neighbour. Rows that
// come from the same picture row are copied rather than mapped again, so a full redraw
// costs little more than writing the output once.
#include "frontends/picture/picture_scaling.h"

#include <algorithm>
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

void ScalePicture(const Picture& picture, Rect target, Rect region, uint32_t* output, int pitch) {
  const int x0 = std::max(target.x, region.x);
  const int x1 = std::min(target.x + target.w, region.x + region.w);
  const int y0 = std::max(target.y, region.y);
  const int y1 = std::min(target.y + target.h, region.y + region.h);
  if (x0 >= x1 || y0 >= y1 || picture.width <= 0 || picture.height <= 0) return;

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

void ScaleColourNumbers(const uint8_t* pixels, int width, int height, int targetWidth,
                        int targetHeight, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(std::max(targetWidth, 0)) * std::max(targetHeight, 0));
  if (targetWidth <= 0 || targetHeight <= 0 || width <= 0 || height <= 0) return;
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
