// Trigonometric equations: the real solutions of sin u = c, cos u = c and tan u = c for
// u = a·x + b (a, b constants), and of an equation that is a polynomial in sin u or in
// cos u (p·sin²u + q·sin u + r = 0, cos²u read as 1 - sin²u and the other way round),
// as families x = first + k·step, k ∈ ℤ: the first solution exact (a special angle, or
// arctan of a closed form where c is no special value, e.g. x = π - arctan(√15) + 2kπ)
// and the step exact. Also the solutions of families in a window [from; to].
#pragma once

#include <optional>
#include <vector>

#include "symbolic/exact.h"
#include "symbolic/expression.h"

namespace curvatel::symbolic {

enum class Trig { kSin, kCos, kTan };

// x = first + k·step, k ∈ ℤ; step > 0.
struct SolutionFamily {
  Expr first;
  Expr step;
};

// u = a·x + b with constants a ≠ 0 and b.
struct LinearArgument {
  Expr a;
  Expr b;
};
std::optional<LinearArgument> AsLinearArgument(const Expr& u);

// The families of f(a·x + b) = c, the first solution of u in [0; period) (tan u has the
// period π, the others 2π), one family where two meet (sin u = 1: u = π/2 + 2kπ; sin u
// = 0: u = kπ); empty when there is none (sin u = 2); nullopt when c has no value.
std::optional<std::vector<SolutionFamily>> SolveBasic(Trig f, const LinearArgument& u,
                                                      const Expr& c);
// The families of g(x) = 0 for g a polynomial in sin u or cos u of one linear u, whose
// zeros as a polynomial have closed forms; each family checked at 50 digits on g.
// nullopt for any other g (x outside the sine and cosine, two arguments, zeros without
// closed form) or when g is 0 for every x.
std::optional<std::vector<SolutionFamily>> SolveTrigEquation(const Expr& g);
// The same solutions in the fewest families, ordered by their first solution: a family
// that repeats another dropped, two that are halves of one joined (2kπ and π + 2kπ are
// kπ).
std::vector<SolutionFamily> MergeFamilies(std::vector<SolutionFamily> families);
// The families' members in [from; to], increasing, each once (at most 1,000).
std::vector<ExactNumber> SolutionsIn(const std::vector<SolutionFamily>& families, double from,
                                     double to);

}  // namespace curvatel::symbolic
