// The limit of a function at -∞ or +∞ and its asymptote on that side, read from its
// expansion there (series_at_infinity.h): a finite limit c₀ with the horizontal asymptote
// y = c₀; an infinite one by the sign of the leading term, with the oblique asymptote
// y = m·x + q when the only growing term is m·x (q the constant term); every result
// confirmed at 50 digits far out (|x| = 10⁶, 10⁹, 10¹²) before it is given, so that an
// expansion that went wrong never reaches a report. Where the expansion does not exist or
// does not decide, there is no result and the rules of limits.h stand.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "symbolic/expression.h"
#include "symbolic/series_at_infinity.h"

namespace curvatel::symbolic {

// How the limit was found.
enum class LimitMethod : uint8_t {
  kSeries,             // the expansion in powers of 1/x
  kBinomialExpansion,  // a root (a non-whole power) of a sum expanded: √(x² + 6x) = |x|·√(1 + 6/x)
  kOrderOfInfinity,  // exponentials, powers and logarithms compared (gerarchia degli infiniti)
};

struct SeriesLimit {
  int side = 1;  // -1: x → -∞, +1: x → +∞
  bool finite = true;
  Expr value;        // finite: the limit; y = value is the horizontal asymptote on this side
  int infinite = 0;  // not finite: the sign
  // Not finite: the oblique asymptote y = m·x + q on this side (m ≠ 0), when there is one.
  std::optional<Expr> m;
  std::optional<Expr> q;
  LimitForm form = LimitForm::kNone;   // of f at the top
  LimitForm mForm = LimitForm::kNone;  // of f(x)/x, with an oblique asymptote
  LimitForm qForm = LimitForm::kNone;  // of f(x) - m·x
  std::vector<LimitForm> forms;        // every form met in f, the top one first
  LimitMethod method = LimitMethod::kSeries;
  Series expansion;  // in t = |x|
};

std::optional<SeriesLimit> LimitBySeries(const Expr& f, int side);
// Whether f far out on l's side (|x| = 10⁶, 10⁹, 10¹² at 50 digits; 10², 10⁴, 10⁶ for an
// exponential growth, beyond which 50 digits have no range) shrinks towards the limit or
// the oblique asymptote, or grows with the limit's sign as the expansion's leading term.
bool ConfirmedFarOut(const Expr& f, const SeriesLimit& l);

}  // namespace curvatel::symbolic
