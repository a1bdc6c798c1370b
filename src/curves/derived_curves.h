// The curves derived from function one's table: first and second derivative and the
// integral function with a constant.
#pragma once

#include "expr/real.h"

namespace curvatel {

struct ProgramState;

void ComputeFirstDerivative(ProgramState& s);
void ComputeSecondDerivative(ProgramState& s);
void ComputeIntegralFunction(ProgramState& s, Real integrationConstant);

}  // namespace curvatel
