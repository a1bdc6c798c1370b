// The curves derived from a function's table over its frame: first and second
// derivative and the integral function with a constant.
#pragma once

#include "expr/real.h"
#include "state/sample_table.h"

namespace curvatel {

struct ReferenceFrame;

SampleTable ComputeFirstDerivative(const SampleTable& t, const ReferenceFrame& frame);
SampleTable ComputeSecondDerivative(const SampleTable& t, const ReferenceFrame& frame);
SampleTable ComputeIntegralFunction(const SampleTable& t, const ReferenceFrame& frame,
                                    Real integrationConstant);

}  // namespace curvatel
