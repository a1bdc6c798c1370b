// Candidates and their scores. A candidate is rejected when it meets an obstacle; of the
// rest, the nearest wins, with a small price for the side a textbook would not choose
// and a larger one for lying across an axis.
#include "study/report/label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace curvatel::study {
namespace {

// Liang-Barsky clipping of the segment to the box: whether anything of it remains.
bool Clips(double x0, double y0, double x1, double y1, const PixelBox& b) {
  double t0 = 0;
  double t1 = 1;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - b.x0, b.x1 - x0, y0 - b.y0, b.y1 - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

bool Inside(const PixelBox& inner, const PixelBox& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
         inner.y1 <= outer.y1;
}

}  // namespace

bool SegmentMeetsBox(const PixelSegment& s, const PixelBox& b) {
  return Clips(s.x0, s.y0, s.x1, s.y1, b);
}

double DistanceToBox(double px, double py, const PixelBox& b) {
  const double dx = std::max({b.x0 - px, 0.0, px - b.x1});
  const double dy = std::max({b.y0 - py, 0.0, py - b.y1});
  return std::hypot(dx, dy);
}

std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& labels, Obstacles obstacles) {
  static constexpr double kDistances[] = {4, 9, 15, 24, 34, 46, 60};
  static constexpr int kDirections[8][2] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1},
                                            {0, -1}, {0, 1},   {1, 0}, {-1, 0}};
  constexpr double kGap = 1.5;  // kept free around a label
  std::vector<LabelPlace> places;
  for (const LabelRequest& l : labels) {
    LabelPlace best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const double r : kDistances) {
      for (const auto& d : kDirections) {
        // The box's near side or corner at distance r from the point in direction d.
        const double w = l.width;
        const double h = l.height;
        const double x0 = d[0] > 0 ? l.px + r : d[0] < 0 ? l.px - r - w : l.px - w / 2;
        const double y0 = d[1] > 0 ? l.py + r : d[1] < 0 ? l.py - r - h : l.py - h / 2;
        const PixelBox box{x0, y0, x0 + w, y0 + h};
        if (DistanceToBox(l.px, l.py, box) > kFarthestLabel) continue;
        if (!Inside(box, obstacles.area)) continue;
        const PixelBox padded{box.x0 - kGap, box.y0 - kGap, box.x1 + kGap, box.y1 + kGap};
        bool blocked = false;
        for (const PixelBox& o : obstacles.boxes) blocked = blocked || padded.Meets(o);
        for (size_t i = 0; i < obstacles.segments.size() && !blocked; ++i) {
          blocked = SegmentMeetsBox(obstacles.segments[i], padded);
        }
        if (blocked) continue;
        double score = r;
        for (const PixelSegment& s : obstacles.soft) score += SegmentMeetsBox(s, padded) ? 40 : 0;
        if (l.preferUp > 0 && d[1] > 0) score += 12;
        if (l.preferUp < 0 && d[1] < 0) score += 12;
        if (d[0] == 0 || d[1] == 0) score += 2;  // corners first: the point stays visible
        if (score < bestScore) {
          bestScore = score;
          best = {true, box, r >= kLeaderFrom};
        }
      }
    }
    places.push_back(best);
    if (best.placed) obstacles.boxes.push_back(best.box);
  }
  return places;
}

}  // namespace curvatel::study
