// The domain of the studied function inside [a; b]: where the evaluator gives a value.
//
// The interval is sampled at many more points than the menu's 300; each change between
// value and no value is bisected down to the border. A point without value that no
// sample meets (a hole such as (x*x-4)/(x-2) at 2, a pole) is found by following the
// guarded operations: where a divisor, or the base of a power with an exponent not
// above 0, changes sign or comes near 0 between two samples, the place where it
// reaches 0 is sought.
#pragma once

#include <vector>

#include "expr/text.h"
#include "study/engine/probe.h"
#include "study/engine/study.h"

namespace curvatel::study {

// A piece of the domain: f has a value everywhere strictly inside it.
struct Segment {
  Real from = 0;
  Real to = 0;
  bool fromIncluded = true;  // f has a value at from
  bool toIncluded = true;
  bool fromFinite = true;  // an end of the interval where f is not beyond the range
  bool toFinite = true;
  bool fromIsEnd = false;  // from is the interval's end a, not a border of the domain
  bool toIsEnd = false;
  Real fromValue = 0;  // f at from and to, where included
  Real toValue = 0;
};

struct Domain {
  Real a = 0;
  Real b = 0;
  Real width = 0;
  std::vector<Point> grid;  // the samples, in increasing x
  std::vector<Range> gaps;
  std::vector<Real> points;
  std::vector<Segment> segments;
  std::vector<Range> beyondRange;  // where f is beyond the range of Real, ends included
  Real scale = 1;                  // a typical magnitude of f on [a; b], for tolerances
  // The samples (indices into grid) whose values may have lost their digits (LostDigits).
  std::vector<size_t> doubtful;
};

// Samples taken across [a; b].
inline constexpr int kSampleIntervals = 2000;

Domain FindDomain(const Text& f, Real a, Real b);

// The guarded operation that leaves f without value at x, from the evaluation's trace.
NoValue NoValueAt(const Text& f, Real x);

// The grid samples that lie strictly inside the segment, with a value (finite).
std::vector<Point> SamplesInside(const Domain& d, const Segment& s);

}  // namespace curvatel::study
