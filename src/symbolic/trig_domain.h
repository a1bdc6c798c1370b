// The points that the sines and cosines in a denominator take out of the domain over ℝ,
// as families: cos u = 0 gives x ≠ π/2 + kπ, sin u = 0 gives x ≠ kπ (and so tan u, which
// is sin u/cos u, its own), 2cos x - 1 = 0 gives x ≠ π/3 + 2kπ and 5π/3 + 2kπ, for a
// linear u = a·x + b; typed, so that the domain can say "x ≠ π/2 + kπ, k ∈ ℤ".
#pragma once

#include <optional>
#include <vector>

#include "symbolic/expression.h"
#include "symbolic/trig_equations.h"

namespace curvatel::symbolic {

// The families where a divisor of f (a base with a negative exponent, factor by factor)
// that holds a sine or cosine is 0, merged (x ≠ kπ/2 for 1/(sin x·cos x)); empty when no
// divisor of f holds one; nullopt when such a divisor is not an equation that
// SolveTrigEquation solves (x + sin x). The divisors without sine or cosine are left to
// FindRealDomain.
std::optional<std::vector<SolutionFamily>> TrigDenominatorExclusions(const Expr& f);

}  // namespace curvatel::symbolic
