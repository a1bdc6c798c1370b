// Maxima, minima and inflection points of function one, found column by column on its
// samples and reported at the x of the column with the value stored there.
#include "analysis/analyses.h"
#include "analysis/results_layout.h"
#include "curves/sampling.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

Text PointLine(std::string_view label, Real x, Real y) {
  return Text(label) + ResultNumber(x) + "   y=" + ResultNumber(y);
}

}  // namespace

void ListExtrema(ProgramState& s) {
  WriteAnalysisHeading(s, 10, "max e min della 1^ funzione");
  const SampleTable& t = s.FunctionOneTable;
  // Strict comparisons: a flat top or bottom gives no line; the end columns have one
  // neighbour only and are never reported.
  for (int i = 2; i <= kSampleColumns - 1; ++i) {
    if (t[i - 1] > t[i] && t[i + 1] > t[i]) {
      WriteResultLine(s, PointLine("min: x=", ColumnX(s.Reference, i), t[i]));
    }
    if (t[i - 1] < t[i] && t[i + 1] < t[i]) {
      WriteResultLine(s, PointLine("max: x=", ColumnX(s.Reference, i), t[i]));
    }
  }
}

void ListInflectionPoints(ProgramState& s) {
  WriteAnalysisHeading(s, 12, "flessi della 1^ funzione");
  const SampleTable& t = s.FunctionOneTable;
  // An inflection is where the slope per column has a strict local minimum (concavity
  // turning upwards) or maximum. The slopes are plain differences of the samples, with
  // no scale factor.
  for (int i = 3; i <= kSampleColumns - 2; ++i) {
    const Real slopeLeft = (t[i] - t[i - 2]) / 2;
    const Real slope = (t[i + 1] - t[i - 1]) / 2;
    const Real slopeRight = (t[i + 2] - t[i]) / 2;
    if (slope < slopeLeft && slope < slopeRight) {
      WriteResultLine(s, PointLine("fles.asc.: x=", ColumnX(s.Reference, i), t[i]));
    }
    if (slope > slopeLeft && slope > slopeRight) {
      WriteResultLine(s, PointLine("fles.dis.: x=", ColumnX(s.Reference, i), t[i]));
    }
  }
}

}  // namespace curvatel
