// The expansion of a function for x → +∞ or x → -∞, with t = |x|: the tree walked from
// the leaves up, each part an expansion (series_arithmetic.h). Sums and products as they
// are; quotients through the inverse of the leading term; rational powers by the binomial
// series; e^u with u tending to a finite value, to -∞ faster than λ·t (smaller than every
// scale: e^(-x²)), or as λ·t + c·ln t + a finite part (the scale e^(λt), beside which every
// part of a smaller scale is dropped: e^x - x⁵ is e^x·(1 + a rest smaller than every
// power)); ln of a positive leading term (ln(c·e^(λt)·t^p·(1 + u)) = λ·t + p·ln t + ln c +
// ln(1 + u)); arctan, sin and cos of a part tending to a finite value, and arctan of a
// part tending to ±∞ (±π/2 - arctan(1/u)). Anything else (sin x, e^(x²), e^(√x)) gives no
// expansion.
//
// The indeterminate forms met on the way are kept, the one at the top first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "symbolic/expression.h"
#include "symbolic/series_arithmetic.h"

namespace curvatel::symbolic {

enum class LimitForm : uint8_t {
  kNone,
  kInfinityMinusInfinity,  // ∞ - ∞
  kInfinityOverInfinity,   // ∞/∞
  kZeroTimesInfinity,      // 0·∞
  kZeroOverZero,           // 0/0
  kOneToInfinity,          // 1^∞
};

// The form in the notation the rules of limits.h use ("∞/∞"); empty for kNone.
const char* FormSymbol(LimitForm form);

struct SeriesExpansion {
  Series series;
  LimitForm top = LimitForm::kNone;  // the form of the whole function, if any
  std::vector<LimitForm> forms;      // every form met, once each, the top one included
  bool binomial = false;             // a non-whole power of a sum was expanded
  bool scalesCompared = false;       // an exponential's growth beat a part beside it
};

// side: -1 for x → -∞, +1 for x → +∞; depth as in SeriesDepth. Without an expansion,
// tooShallow (when given) tells whether a deeper one may exist.
std::optional<SeriesExpansion> ExpandAtInfinity(const Expr& f, int side, int depth,
                                                bool* tooShallow = nullptr);

}  // namespace curvatel::symbolic
