// The analyses run one after the other on the same domain: the limits before the
// extrema (an asymptote leaves f without absolute extrema), the extrema before the zeros
// (a zero where f touches the axis is an extremum of value 0).
#include "study/run_study.h"

#include "study/domain.h"
#include "study/first_derivative.h"
#include "study/limits.h"
#include "study/number_words.h"
#include "study/second_derivative.h"
#include "study/symmetry.h"
#include "study/zeros_sign.h"

namespace curvatel::study {

Study RunStudy(const Text& f, Real a, Real b, const Reading& reading) {
  Study study;
  study.function = f;
  study.warnings = reading.warnings;
  study.suggestedText = reading.advised;
  const Domain d = FindDomain(f, a, b);
  study.from = d.a;
  study.to = d.b;
  study.gaps = d.gaps;
  study.points = d.points;
  for (const Segment& s : d.segments)
    study.domainPieces.push_back({s.from, s.to, s.fromIncluded, s.toIncluded});
  StudySymmetry(f, d, study);
  StudyLimits(f, d, study);
  StudyFirstDerivative(f, d, study);
  StudyZerosAndSign(f, d, study);
  StudySecondDerivative(f, d, study);
  study.precision = "I risultati sono stime numeriche sull'intervallo [" + Num(d.a) + "; " +
                    Num(d.b) + "], calcolate valutando la funzione in " +
                    std::to_string(kSampleIntervals + 1) +
                    " punti e raffinando ogni punto notevole finché x è nota a meno di " +
                    Num(1e-9 * d.width) + " (un miliardesimo dell'ampiezza dell'intervallo); " +
                    "i limiti sono stimati valutando f sempre più vicino al punto o sempre più " +
                    "lontano dall'origine.";
  return study;
}

}  // namespace curvatel::study
