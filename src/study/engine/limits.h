// Limiti e asintoti: the limits where f has no value inside [a; b] (from each side of
// a point without value, at the open borders of the gaps), vertical asymptotes where
// |f| grows without bound there, holes where the limit is finite, and the behaviour
// for x → -∞ and x → +∞, found by probing the evaluator far outside the interval:
// horizontal asymptotes y = q and oblique ones y = m x + q.
#pragma once

#include "expr/text.h"
#include "study/engine/domain.h"
#include "study/engine/study.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

void StudyLimits(const Text& f, const Domain& d, const symbolic::SymbolicStudy& exact,
                 Study& study);

// For a periodic f, which has no limit at ±∞: whether it is bounded, and the bounds of
// its values, its least and greatest value over a period. Needs the extrema already
// found.
void OscillationBounds(const Text& f, const Domain& d, Study& study);

}  // namespace curvatel::study
