// The placement of the graph's labels: each label is tried at candidate places around
// its point (eight directions, several distances) and takes the best one that crosses
// nothing (no other label, no marker, no stretch of curve, no asymptote, nothing outside
// the drawing), scored by its distance and by the side a textbook prefers for it. Pure
// geometry in the drawing's pixels (y grows downwards).
#pragma once

#include <string>
#include <vector>

namespace curvatel::study {

struct PixelBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Meets(const PixelBox& b, double gap = 0) const {
    return !(b.x0 > x1 + gap || b.x1 < x0 - gap || b.y0 > y1 + gap || b.y1 < y0 - gap);
  }
};

struct PixelSegment {
  double x0, y0, x1, y1;
};

// Whether the segment passes through the box (an end inside it included).
bool SegmentMeetsBox(const PixelSegment& s, const PixelBox& b);

struct LabelRequest {
  double px = 0, py = 0;  // the point labelled
  double width = 0;       // the text's box
  double height = 0;
  int preferUp = 0;  // +1 above (a maximum), -1 below (a minimum), 0 either
};

struct LabelPlace {
  bool placed = false;  // false: no place free of everything within reach
  PixelBox box;
  bool leader = false;  // far from its point: a thin line joins them
};

struct Obstacles {
  PixelBox area;                       // the labels stay inside it
  std::vector<PixelBox> boxes;         // markers and anything else fixed
  std::vector<PixelSegment> segments;  // the curve and the asymptotes
  std::vector<PixelSegment> soft;      // the axes: crossed only when nothing else is free
};

// The candidate places farther than this from the point get a leader line.
constexpr double kLeaderFrom = 20;
// No label stands farther than this from its point (box to point, in pixels).
constexpr double kFarthestLabel = 64;

// The labels in the order given (the first have the first choice); each placed label is
// an obstacle for the next ones.
std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& labels, Obstacles obstacles);

// The distance from a point to a box (0 inside it).
double DistanceToBox(double px, double py, const PixelBox& b);

}  // namespace curvatel::study
