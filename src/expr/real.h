// The number type of every computation of the program, and the limits of its range.
//
// Real is a double. The program keeps the range of the classic 6-byte real it was
// made for: magnitudes above kRealMax are "beyond the range" and, where they would
// arise, are replaced as the evaluator and the number reads decide.
#pragma once

namespace curvatel {

using Real = double;

// Largest magnitude a Real may hold.
inline constexpr Real kRealMax = 1.7e38;
// Smallest non-zero magnitude a Real may hold.
inline constexpr Real kRealMinPositive = 2.9e-39;
// The value the evaluator gives for guarded domain errors (sqrt of a negative number,
// ln of a number not above 0, a term whose divisor is 0).
inline constexpr Real kErrorValue = 1000000.0;

}  // namespace curvatel
