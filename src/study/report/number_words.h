// Numbers as the report writes them for a student: Italian decimal comma, at most six
// significant digits, no trailing zeros; and the few phrases shared by the analyses'
// "how it was found" lines.
#pragma once

#include <string>

#include "expr/real.h"

namespace curvatel::study {

// 1,41421; -3; 0,000125; 1,5·10⁸ for large or small magnitudes.
std::string Num(Real v);
// "y = x + 1", "y = -2x", "y = 3": the line y = m x + q.
std::string LineEquation(Real m, Real q);
// "+∞" or "-∞" for the sign s.
std::string Infinity(int s);
// "2⁺" / "2⁻": x approached from the right (side +1) or the left (side -1).
std::string Side(Real x, int side);

}  // namespace curvatel::study
