// The tolerances of the study, as shares of the interval's width, each with what it
// guards. Other thresholds (the rounding noise of values and differences) are relative
// to the values and stand beside the code that uses them.
#pragma once

#include "expr/real.h"

namespace curvatel::study {

// The precision the report states for every notable point's x.
inline constexpr Real kStatedPrecision = 1e-9;
// A notable point is bisected until its x is known within this: a thousand times finer
// than stated, so that its rounding to a short decimal (kRounding) keeps the precision.
inline constexpr Real kRefine = 1e-12;
// The borders of the domain and the places found with the finer estimates go ten times
// finer still, where the evaluator's 11 digits allow it.
inline constexpr Real kFineRefine = 1e-13;
// A refined x is written at the coarsest decimal within this of it (2, not
// 1.99999999998): ten times finer than stated.
inline constexpr Real kRounding = 1e-10;
// Two places nearer than this are one: a gap this narrow is a point without value, a
// second zero this near the first is the same one.
inline constexpr Real kSamePlace = 1e-8;

}  // namespace curvatel::study
