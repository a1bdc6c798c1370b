// Local estimates of f' and f'' from a few evaluations, and the bisection on their sign
// that refines zeros, extrema and inflection points on the evaluator itself.
#pragma once

#include "expr/text.h"
#include "study/engine/probe.h"

namespace curvatel::study {

// The sign of f' (or f'') at x from a centred difference of half-step h: +1, -1 or 0
// when the difference is below the rounding noise of the values. Gives 0 also where a
// neighbour has no value.
int SlopeSign(const Text& f, Real x, Real h);
int CurvatureSign(const Text& f, Real x, Real h);
// The same from one plain second difference, which a corner inside the stencil does not
// turn over as it may turn Richardson's combination.
int PlainCurvatureSign(const Text& f, Real x, Real h);

// f' from Richardson's combination of the centred differences of half-steps h and 2h,
// for a smooth f: a larger h than SlopeSign's, its error in h² cancelled.
int FineSlopeSign(const Text& f, Real x, Real h);

// Which quantity a bisection follows.
enum class Follow { kValue, kSlope, kCurvature, kFineSlope };

// Bisects [l; r], whose ends have opposite signs of the followed quantity, until it is
// narrower than tol; gives its middle.
Real BisectSign(const Text& f, Follow follow, Real l, Real r, Real h, Real tol);

// The same with how far the place found may be off: at least tol, more where the
// followed quantity is 0 within its noise over a stretch.
struct Bisection {
  Real x = 0;
  Real halfWidth = 0;
};
Bisection BisectSignRange(const Text& f, Follow follow, Real l, Real r, Real h, Real tol);

// f'' from a centred second difference of half-step h (0 where a neighbour has none).
Real SecondDerivative(const Text& f, Real x, Real h);

// True when f has a corner at x: the one-sided slopes differ and keep differing as the
// step shrinks (for a smooth f their difference shrinks with the step).
bool IsCorner(const Text& f, Real x, Real width);

}  // namespace curvatel::study

namespace curvatel::study {

// The one-sided derivative of f at x towards side (+1 right, -1 left), from the slopes
// of chords ever shorter: defined when f has a value at x and beside it, infinite when
// the slopes grow without bound as the chords shrink (√ at its border), else finite.
struct SideSlope {
  bool defined = false;
  bool infinite = false;
  int sign = 0;  // of an infinite slope
  Real value = 0;
};
SideSlope OneSidedSlope(const Text& f, Real x, int side, Real width);

// What the tangent of f does at x, from both one-sided derivatives.
enum class Tangent {
  kSmooth,    // the same finite derivative on both sides
  kCorner,    // different derivatives, at least one finite: a punto angoloso
  kCusp,      // +∞ on one side, -∞ on the other: a cuspide
  kVertical,  // infinite with the same sign on both sides: a vertical tangent
};
Tangent TangentAt(const Text& f, Real x, Real width);

}  // namespace curvatel::study
