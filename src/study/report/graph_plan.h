// The geometry of the study's graph, before it is written as SVG: the frame chosen from
// the study's notable points (the interval itself, where the user chose one), the
// ticks (exact where the study is: multiples of π/2 for a trigonometric function), the
// curve in pixels, the asymptotes, the markers of the points with their kinds and
// coordinates (exact and decimal), and the labels placed beside them. GraphSvg draws
// exactly this; the tests check it.
#pragma once

#include <string>
#include <vector>

#include "expr/text.h"
#include "study/engine/study.h"
#include "study/report/label_placement.h"

namespace curvatel::study {

constexpr double kGraphWidth = 640;
constexpr double kGraphHeight = 540;
constexpr double kGraphFontSize = 12;  // ticks and labels, in the drawing's units

struct GraphView {
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // the frame, in the function's units
  PixelBox plot;                          // where it is drawn, in pixels
  double Px(double x) const { return plot.x0 + (x - x0) / (x1 - x0) * (plot.x1 - plot.x0); }
  double Py(double y) const { return plot.y0 + (y1 - y) / (y1 - y0) * (plot.y1 - plot.y0); }
};

struct GraphTick {
  double value = 0;
  std::string text;  // "π/2", "−1,5"
};

enum class MarkerKind {
  kMaximum,
  kMinimum,
  kInflection,
  kZero,
  kYIntercept,
  kDomainEnd,  // an end of the domain that belongs to it
  kHole,       // a removable discontinuity: no value, a finite limit
  kOpenEnd,    // an end of the domain that does not belong to it, with a finite limit
};

// Whether the point belongs to the graph (a filled dot) or not (a hollow circle).
bool MarkerFilled(MarkerKind kind);
// "max", "min", "flesso", "zero", "asse-y", "estremo", "buco", "estremo-escluso".
const char* MarkerClass(MarkerKind kind);

struct GraphMarker {
  MarkerKind kind = MarkerKind::kZero;
  double x = 0, y = 0;         // the function's units
  double px = 0, py = 0;       // pixels
  std::string exactX, exactY;  // the closed forms, where the study confirmed them
  std::string label;           // "M (π/2; 1)"; the marker's label index below, or none
  int labelIndex = -1;
};

struct GraphLabel {
  std::string text;
  PixelBox box;        // the text's box, in pixels
  double anchorX = 0;  // the point it names (a marker, or a point of an asymptote)
  double anchorY = 0;
  bool leader = false;
  bool ofAsymptote = false;
};

struct GraphLine {
  PixelSegment segment;
  std::string equation;  // "x = √3", "y = x − π"
};

struct GraphCurve {
  std::vector<Point> points;  // the function's units, in increasing x, all finite
};

struct GraphPlan {
  GraphView view;
  std::vector<GraphTick> xTicks, yTicks;
  double axisX = 0, axisY = 0;  // where the axes cross, in the function's units
  std::vector<GraphCurve> curves;
  std::vector<GraphLine> asymptotes;
  std::vector<GraphMarker> markers;
  std::vector<GraphLabel> labels;
};

GraphPlan PlanGraph(const Text& f, const Study& study);

// The width of a label's text in the drawing's units (DejaVu Sans at kGraphFontSize,
// estimated from above).
double LabelWidth(const std::string& utf8);

// The curve's polylines in pixels, as drawn: a point far beyond the frame is brought
// back towards it, so that lines stay lines.
std::vector<std::vector<std::pair<double, double>>> CurvePixels(const GraphPlan& plan);

}  // namespace curvatel::study
