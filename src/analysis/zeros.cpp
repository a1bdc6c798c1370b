// The intersections of function one with the x axis and of the two curves, found where
// a value (or the difference of two) is zero or changes sign between a column and the
// next; reported at the left column, with no interpolation.
#include "analysis/analyses.h"
#include "analysis/results_layout.h"
#include "curves/sampling.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

// A zero has no sign, so a step that starts or ends on one is no sign change.
bool SignChanges(Real left, Real right) {
  return (left < 0 && right > 0) || (left > 0 && right < 0);
}

}  // namespace

void ListZeros(ProgramState& s) {
  WriteAnalysisHeading(s, 13, "Intersezioni asse x 1^funzione");
  const SampleTable& t = s.FunctionOneTable;
  // Column 300 is only looked at as a right neighbour: an exact zero there is not
  // reported.
  for (int i = 1; i <= kSampleColumns - 1; ++i) {
    if (t[i] == 0 || SignChanges(t[i], t[i + 1])) {
      WriteResultLine(s, Text("x=") + ResultNumber(ColumnX(s.Reference, i)));
    }
  }
}

void ListIntersections(ProgramState& s) {
  WriteAnalysisHeading(s, 15, "Intersezioni delle due curve");
  const SampleTable& f = s.FunctionOneTable;
  const SampleTable& g = s.FunctionTwoTable;
  // An exact meeting and a crossing are told apart by the blanks before "y=".
  for (int i = 1; i <= kSampleColumns - 1; ++i) {
    const char* separator = nullptr;
    if (f[i] == g[i]) {
      separator = "  y=";
    } else if ((f[i] < g[i] && f[i + 1] > g[i + 1]) || (f[i] > g[i] && f[i + 1] < g[i + 1])) {
      separator = "   y=";
    }
    if (separator != nullptr) {
      WriteResultLine(
          s, Text(" x=") + ResultNumber(ColumnX(s.Reference, i)) + separator + ResultNumber(f[i]));
    }
  }
}

}  // namespace curvatel
