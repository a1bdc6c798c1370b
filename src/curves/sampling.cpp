// The x of each column and the sampling of a function text into its table.
//
// A table is filled only here; every graph and analysis reads the tables and never
// evaluates a text itself.
#include "curves/sampling.h"

#include <cstdint>

#include "expr/evaluate_at.h"
#include "state/reference_frame.h"

namespace curvatel {

Real ColumnX(const ReferenceFrame& frame, int i) {
  // The numerator is whole and exact: 64 bits hold it for any 32-bit OriginX. The frame
  // in force always has a unit other than 0 (the reference dialog refuses the others).
  const int64_t numerator = int64_t{300} + i - frame.OriginX;
  return static_cast<Real>(numerator) / static_cast<Real>(frame.PixelsPerUnitX);
}

SampleTable SampleFunction(const Text& text, const ReferenceFrame& frame) {
  // The value is kept as the evaluator gives it; its error flag is not a reason to
  // leave a column out or to stop.
  SampleTable table;
  for (int i = 1; i <= kSampleColumns; ++i) {
    table[i] = EvaluateAt(text, ColumnX(frame, i)).value;
  }
  return table;
}

}  // namespace curvatel
