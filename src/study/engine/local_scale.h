// The size of f around a place, for the tolerances that decide whether a value or a
// slope there is 0. The typical size of f over the whole interval misleads where f
// spans many orders of magnitude: (2x + 1)·e^(x²) reaches 10³⁸ on [-10; 10], so that
// its value 0,67 and its slope 1,8 at the inflection -0,17 are tiny beside it, and no 0.
#pragma once

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel::study {

// The largest |f| at x ± width/100 and x ± width/20 where f has a value there (0 where
// it has none), never above typical: a value below a fraction of it is 0 only where it
// is that small beside f nearby too.
Real LocalScale(const Text& f, Real x, Real width, Real typical);

// The largest |f(x ± width/20) - f(x)| over width/20, never above typical: the slope
// against which a tangent counts as horizontal.
Real LocalSlope(const Text& f, Real x, Real width, Real typical);

}  // namespace curvatel::study
