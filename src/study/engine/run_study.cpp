// The analyses run one after the other on the same domain: the symbolic study first, so
// that every value the doubles cannot decide (a cancellation, an underflow) is decided
// from the function's own expression at 50 digits before any analysis reads it, and a
// limit the rules decide is the limit; the limits before the extrema (an asymptote
// leaves f without absolute extrema), the extrema before the zeros (a zero where f
// touches the axis is an extremum of value 0).
#include "study/engine/run_study.h"

#include "study/engine/domain.h"
#include "study/engine/first_derivative.h"
#include "study/engine/high_precision.h"
#include "study/engine/limits.h"
#include "study/engine/one_period.h"
#include "study/engine/second_derivative.h"
#include "study/engine/symbolic_part.h"
#include "study/engine/symmetry.h"
#include "study/engine/tolerances.h"
#include "study/engine/zeros_sign.h"

namespace curvatel::study {
namespace {

// Cuts the range that holds x strictly inside it in two at x.
void SplitAt(std::vector<Range>& ranges, Real x) {
  for (size_t k = 0; k < ranges.size(); ++k) {
    if (ranges[k].from < x && x < ranges[k].to) {
      const Range right{x, ranges[k].to, false, ranges[k].toIncluded};
      ranges[k].to = x;
      ranges[k].toIncluded = false;
      ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(k) + 1, right);
      return;
    }
  }
}

}  // namespace

Study RunStudy(const Text& f, Real a, Real b, const Reading& reading) {
  Study study;
  study.function = f;
  study.warnings = reading.warnings;
  study.advised = reading.advised;
  Domain d = FindDomain(f, a, b);
  symbolic::SymbolicStudy exact = symbolic::StudySymbolically(
      reading.advised.empty() ? f.ToString() : reading.advised, f, d.a, d.b);
  DecideGrid(exact, d);
  study.zeroOn = ZeroStretches(f, exact, d);
  study.from = d.a;
  study.to = d.b;
  study.gaps = d.gaps;
  study.points = d.points;
  study.beyondRange = d.beyondRange;
  for (const Range& g : d.gaps) study.gapReasons.push_back(NoValueAt(f, (g.from + g.to) / 2));
  for (const Real x : d.points) study.pointReasons.push_back(NoValueAt(f, x));
  for (const Segment& s : d.segments)
    study.domainPieces.push_back({s.from, s.to, s.fromIncluded, s.toIncluded});
  StudySymmetry(f, d, study);
  StudyLimits(f, d, exact, study);
  StudyFirstDerivative(f, d, exact, study);
  OscillationBounds(f, d, study);
  StudyZerosAndSign(f, d, exact, study);
  StudySecondDerivative(f, d, exact, study);
  // A vertical tangent, found with the concavity, is a point without derivative: the
  // intervals of monotony stop there as well.
  for (const Inflection& i : study.inflections) {
    if (i.kind != InflectionKind::kVerticalTangent) continue;
    for (auto* list : {&study.increasing, &study.decreasing}) SplitAt(*list, i.x);
  }
  FindSymbolicPart(std::move(exact), study);
  study.samples = kSampleIntervals + 1;
  study.grid = d.grid;
  study.xTolerance = kStatedPrecision * d.width;
  study.onePeriod = StudyOnePeriod(study);
  return study;
}

}  // namespace curvatel::study
