// Limits by the rules, for x → ±∞ and at a border a of the domain from one side: the
// function is written in t → +∞ (x = ±t, x = a ± 1/t) and each part reduced to its
// leading term c·t^p·e^(r·t)·(ln t)^k: degrees of polynomials and rational functions,
// the order of growth of powers, exponentials and logarithms, the standard limits
// (sin u ~ u, arctan u ~ u, ln(1 + u) is not among them), bounded times vanishing, and
// oscillating functions, whose limit does not exist. Where the rules do not decide (a
// difference whose leading terms cancel), there is no result.
#pragma once

#include <optional>
#include <string>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

struct RuleLimit {
  enum class Kind { kFinite, kInfinite, kNone } kind = Kind::kFinite;
  Expr value;        // kFinite
  int infinite = 0;  // kInfinite: the sign
  std::string form;  // the indeterminate form met at the top ("0·∞", "∞/∞", "∞ - ∞")
};

// At side·∞ (atInfinity) or at a from side (+1 right, -1 left).
std::optional<RuleLimit> LimitByRules(const Expr& f, bool atInfinity, int side, const Expr& a);

}  // namespace curvatel::symbolic
