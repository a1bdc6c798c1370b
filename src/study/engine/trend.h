// What a few values of f, taken ever closer to where a limit is taken, say of the
// limit: that it is finite (and which), that f grows without bound (and with which
// sign), or neither. Shared by the limits and the borders of the domain.
#pragma once

#include "expr/text.h"
#include "study/engine/probe.h"

namespace curvatel::study {

// The rounding noise of a value of f computed at x, as a share of |x|: where f is the
// difference of terms as large as x (x - (x - 1/11), far out), the doubles leave it
// this uncertain, a few hundred times their own precision. Changes of the values
// smaller than this are not growth, settling or oscillation of f but of the
// arithmetic.
inline constexpr Real kRoundingPerX = 1e-13;

struct Trend {
  bool defined = true;      // f has a value at all three points
  bool finite = false;      // the values settle on `value`
  int infinite = 0;         // or grow without bound, with this sign
  bool towardZero = false;  // or shrink towards 0, too slowly to settle (a square root)
  Real value = 0;
};

Trend TrendOf(const Point (&p)[3]);

// The three points at distances 10⁻³, 10⁻⁶ and 10⁻⁹ of width from x on the side
// (+1 right, -1 left), and what they say.
Trend TrendAt(const Text& f, Real x, int side, Real width, Point (&p)[3]);

}  // namespace curvatel::study
