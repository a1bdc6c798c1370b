// A budget of work, counted rather than timed, so that the same function costs the same
// everywhere and a study of a text the entry screen accepts always ends at once: the
// exact parts that would cost more are left out, and the numbers stand alone.
#pragma once

namespace curvatel::symbolic {

struct WorkBudget {
  long long left = 0;  // in the units of whoever spends it; below 0 once overspent
};

// Takes work from the budget; false once it is overspent (and from then on).
inline bool Spend(WorkBudget& budget, long long work) {
  budget.left -= work;
  return budget.left >= 0;
}

}  // namespace curvatel::symbolic
