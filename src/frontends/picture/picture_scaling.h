// Placing the screen picture in an output (a window, a canvas): always the 4:3 shape of
// the 640 x 480 page (the 640 x 400 text picture is stretched to it as a VGA monitor
// does), at the largest whole-number scale that fits, centred with black bars around it;
// in an output smaller than the page, the largest 4:3 rectangle that fits. Enlarging is
// nearest-neighbour; reducing averages the picture over each output pixel's area
// (AverageArea), so that texts stay legible, as a page of fine print does in a
// photograph of it.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/picture/screen_picture.h"

namespace curvatel::picture {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle of an output of that many pixels that shows the picture; empty (w or h
// 0) when the output has no room at all.
Rect FitPicture(int outputWidth, int outputHeight);

// Pixel x of the picture shown at column x - target.x of the target rectangle, for a
// picture of `pictureSize` pixels stretched over `targetSize`: the nearest-neighbour
// mapping every scaling here uses (exact replication at whole-number scales).
inline int SourceIndex(int targetOffset, int targetSize, int pictureSize) {
  return static_cast<int>(int64_t{targetOffset} * pictureSize / targetSize);
}

// Writes the picture scaled to `target` into an output of 0xRRGGBB pixels whose rows are
// `pitch` pixels apart, but only the output pixels that lie in both `target` and
// `region` (all in output coordinates). A reduction is AverageArea's, byte by byte of
// each pixel value (any layout of one byte a channel: 0xRRGGBB, the bytes R, G, B, A).
void ScalePicture(const Picture& picture, Rect target, Rect region, uint32_t* output, int pitch);

// Area averaging: the width x height pixels (at most 16 million) reduced to targetWidth x
// targetHeight (each at most the picture's; out is left black otherwise), each output pixel the
// mean of the picture over the rectangle it covers, every picture pixel weighted by how much of it
// lies inside, each of a pixel value's four bytes on its own, rounded to the nearest. Thin lines
// and the strokes of text become lighter or darker in proportion, never lost nor doubled.
void AverageArea(const uint32_t* pixels, int width, int height, int targetWidth, int targetHeight,
                 std::vector<uint32_t>& out);

}  // namespace curvatel::picture
