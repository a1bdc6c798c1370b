// The number type of every computation of the program, and the limits of its range.
//
// Real is a double, but the program's numbers are held to a narrower range, from
// kRealMinPositive to kRealMax in magnitude (about 2.9e-39 to 1.7e38): a number typed
// beyond kRealMax is an input error, a result beyond it becomes kErrorValue where it
// arises, and a magnitude below kRealMinPositive is 0. Why: the evaluator reads x as
// a number text with a two-digit exponent, which this range always fits, and every
// table, list and snapshot shows where the program's numbers stop, so the range is a
// fixed rule of the program rather than the double's own.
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
