// Maxima, minima and inflection points of a function, found column by column on its
// samples and reported at the x of the column with the value stored there.
#include "analysis/analyses.h"
#include "curves/sampling.h"
#include "state/reference_frame.h"

namespace curvatel {
namespace {

Text PointLine(std::string_view label, const CurvePoint& p) {
  return Text(label) + ResultNumber(p.x) + "   y=" + ResultNumber(p.y);
}

}  // namespace

CurvePoints FindExtrema(const SampleTable& t, const ReferenceFrame& frame) {
  CurvePoints points;
  // Strict comparisons: a flat top or bottom gives no point; the end columns have one
  // neighbour only and are never reported.
  for (int i = 2; i <= kSampleColumns - 1; ++i) {
    if (t[i - 1] > t[i] && t[i + 1] > t[i]) {
      points.push_back({PointKind::Minimum, ColumnX(frame, i), t[i]});
    }
    if (t[i - 1] < t[i] && t[i + 1] < t[i]) {
      points.push_back({PointKind::Maximum, ColumnX(frame, i), t[i]});
    }
  }
  return points;
}

CurvePoints FindInflectionPoints(const SampleTable& t, const ReferenceFrame& frame) {
  CurvePoints points;
  // An inflection is where the slope per column has a strict local minimum (concavity
  // turning upwards) or maximum. The slopes are plain differences of the samples, with
  // no scale factor.
  for (int i = 3; i <= kSampleColumns - 2; ++i) {
    const Real slopeLeft = (t[i] - t[i - 2]) / 2;
    const Real slope = (t[i + 1] - t[i - 1]) / 2;
    const Real slopeRight = (t[i + 2] - t[i]) / 2;
    if (slope < slopeLeft && slope < slopeRight) {
      points.push_back({PointKind::InflectionRising, ColumnX(frame, i), t[i]});
    }
    if (slope > slopeLeft && slope > slopeRight) {
      points.push_back({PointKind::InflectionFalling, ColumnX(frame, i), t[i]});
    }
  }
  return points;
}

void ListExtrema(pc::GraphicsPage& page, ResultsColumn& column, const CurvePoints& points) {
  WriteAnalysisHeading(page, column, 10, "max e min della 1^ funzione");
  for (const CurvePoint& p : points) {
    WriteResultLine(page, column,
                    PointLine(p.kind == PointKind::Minimum ? "min: x=" : "max: x=", p));
  }
}

void ListInflectionPoints(pc::GraphicsPage& page, ResultsColumn& column,
                          const CurvePoints& points) {
  WriteAnalysisHeading(page, column, 12, "flessi della 1^ funzione");
  for (const CurvePoint& p : points) {
    WriteResultLine(
        page, column,
        PointLine(p.kind == PointKind::InflectionRising ? "fles.asc.: x=" : "fles.dis.: x=", p));
  }
}

}  // namespace curvatel
