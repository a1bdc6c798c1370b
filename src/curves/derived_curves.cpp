// The curves derived from function one's samples: the first derivative (central
// difference), the second derivative (second difference over two columns each side)
// and the integral function (cumulative trapezoids plus a constant).
//
// The arithmetic keeps the order of the formulas below exactly, so the tables agree
// to the last bit with the same sums done by hand in that order. Values of any size
// pass through; the plotting leaves out what lies beyond its limits.
#include "curves/derived_curves.h"

#include "state/reference_frame.h"

namespace curvatel {

SampleTable ComputeFirstDerivative(const SampleTable& t, const ReferenceFrame& frame) {
  SampleTable d1;
  const Real p = static_cast<Real>(frame.PixelsPerUnitX);
  // Columns 1 and 300 hold no computed value: they stay 0.
  for (int i = 2; i <= kSampleColumns - 1; ++i) {
    d1[i] = ((t[i + 1] - t[i - 1]) / 2) * p;
  }
  return d1;
}

SampleTable ComputeSecondDerivative(const SampleTable& t, const ReferenceFrame& frame) {
  SampleTable d2;
  const Real p = static_cast<Real>(frame.PixelsPerUnitX);
  // Columns 1, 2, 299 and 300 hold no computed value: they stay 0.
  for (int i = 3; i <= kSampleColumns - 2; ++i) {
    d2[i] = ((((t[i - 2] - 2 * t[i]) + t[i + 2]) / 4) * p) * p;
  }
  return d2;
}

SampleTable ComputeIntegralFunction(const SampleTable& t, const ReferenceFrame& frame,
                                    Real integrationConstant) {
  SampleTable f;
  const Real p = static_cast<Real>(frame.PixelsPerUnitX);
  // Column i holds the integral from ColumnX(1) to ColumnX(i + 1). Column 300 would
  // need a sample beyond the last column: it stays 0 and is never plotted.
  Real s1 = 0;
  Real s2 = 0;
  for (int i = 1; i <= kSampleColumns - 1; ++i) {
    s1 = s1 + t[i];
    s2 = s2 + t[i + 1];
    f[i] = (((s1 + s2) / p) / 2) + integrationConstant;
  }
  return f;
}

}  // namespace curvatel
