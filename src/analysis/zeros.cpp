// The intersections of a function with the x axis and of two curves, found where a
// value (or the difference of two) is zero or changes sign between a column and the
// next; reported at the left column, with no interpolation.
#include "analysis/analyses.h"
#include "curves/sampling.h"
#include "state/reference_frame.h"

namespace curvatel {
namespace {

// A zero has no sign, so a step that starts or ends on one is no sign change.
bool SignChanges(Real left, Real right) {
  return (left < 0 && right > 0) || (left > 0 && right < 0);
}

}  // namespace

CurvePoints FindZeros(const SampleTable& t, const ReferenceFrame& frame) {
  CurvePoints points;
  // Column 300 is only looked at as a right neighbour: an exact zero there is not
  // reported.
  for (int i = 1; i <= kSampleColumns - 1; ++i) {
    if (t[i] == 0 || SignChanges(t[i], t[i + 1])) {
      points.push_back({PointKind::Zero, ColumnX(frame, i), t[i]});
    }
  }
  return points;
}

CurvePoints FindIntersections(const SampleTable& f, const SampleTable& g,
                              const ReferenceFrame& frame) {
  CurvePoints points;
  for (int i = 1; i <= kSampleColumns - 1; ++i) {
    if (f[i] == g[i]) {
      points.push_back({PointKind::Meeting, ColumnX(frame, i), f[i]});
    } else if ((f[i] < g[i] && f[i + 1] > g[i + 1]) || (f[i] > g[i] && f[i + 1] < g[i + 1])) {
      points.push_back({PointKind::Crossing, ColumnX(frame, i), f[i]});
    }
  }
  return points;
}

void ListZeros(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points) {
  WriteAnalysisHeading(page, column, 13, "Intersezioni asse x 1^funzione");
  for (const CurvePoint& p : points) {
    WriteResultLine(page, column, Text("x=") + ResultNumber(p.x));
  }
}

void ListIntersections(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points) {
  WriteAnalysisHeading(page, column, 15, "Intersezioni delle due curve");
  // An exact meeting and a crossing are told apart by the blanks before "y=".
  for (const CurvePoint& p : points) {
    const char* separator = p.kind == PointKind::Meeting ? "  y=" : "   y=";
    WriteResultLine(page, column, Text(" x=") + ResultNumber(p.x) + separator + ResultNumber(p.y));
  }
}

}  // namespace curvatel
