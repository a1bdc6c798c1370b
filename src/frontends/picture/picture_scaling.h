// Placing the screen picture in an output (a window, a canvas): always the 4:3 shape of
// the 640 x 480 page (the 640 x 400 text picture is stretched to it as a VGA monitor
// does), at the largest whole-number scale that fits, centred with black bars around it;
// in an output smaller than the page, the largest 4:3 rectangle that fits. Enlarging is
// nearest-neighbour; reducing keeps lines one pixel thin (ScaleColourNumbers).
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
// `region` (all in output coordinates). A reduction of a picture of at most 256 pixel
// values keeps its thin lines as ScaleColourNumbers does, and depends on the whole
// picture (which colour is rarest), so a caller that reduces redraws all of it; a
// picture of more values is reduced nearest-neighbour.
void ScalePicture(const Picture& picture, Rect target, Rect region, uint32_t* output, int pitch);

// A picture of one byte a pixel (the page's colour numbers), width x height, scaled to
// targetWidth x targetHeight, row by row, into out. Where the target is as large or
// larger, this is the nearest-neighbour mapping above. Where it is smaller, each output
// pixel covers a box of one or two picture pixels a side, and shows the colour of that
// box that is rarest in the whole picture: the background is the most common colour, so
// lines, dots and strokes of text one pixel thin are kept instead of falling between the
// output rows (a minus sign of a function's text, a frame's top line). Ties go to the
// lower colour number.
void ScaleColourNumbers(const uint8_t* pixels, int width, int height, int targetWidth,
                        int targetHeight, std::vector<uint8_t>& out);

}  // namespace curvatel::picture
