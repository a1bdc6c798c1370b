// The working of parity: f(-x) written out, simplified, and compared with f(x) and -f(x)
// (f(-x) = -x³/(x² - 4) = -f(x): f is odd). The parity is decided by the algebra (the
// canonical forms, or the reduced quotients of a rational function, equal) and confirmed
// at points; "neither" by a point where f(-x) is neither f(x) nor -f(x), or a domain that
// is not symmetric. Every step checked.
#pragma once

#include <optional>
#include <vector>

#include "symbolic/steps.h"

namespace curvatel::symbolic {

struct ParityWorking {
  std::vector<Step> steps;       // kSubstituteMinusX, kCollect, kCompareWithF
  std::optional<Parity> parity;  // where the comparison was shown
  bool symmetricDomain = true;   // false: f is neither, whatever f(-x) is
};

ParityWorking ParitySteps(const Expr& f);

}  // namespace curvatel::symbolic
