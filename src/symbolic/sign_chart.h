// The sign chart ("schema dei segni") of a function in product form, as a teacher
// draws it: a column for each zero, pole and border of the domain in increasing order,
// one row per factor (the numerator's, then the denominator's) and the row of the
// result, and a last row with ↗ ↘ for f' or ∪ ∩ for f''.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "symbolic/domain.h"
#include "symbolic/exact.h"
#include "symbolic/expression.h"

namespace curvatel::symbolic {

// cells alternate: the interval before columns[0], columns[0], the next interval, ...,
// the interval after the last column: "+", "-", "0" under a zero, "×" under a value
// outside the domain, "" outside the domain.
struct ChartRow {
  std::string label;  // the factor in Unicode; "f(x)" for the result
  std::vector<std::string> cells;
  std::optional<Expr> factor = {};  // the factor itself (none for the result), for MathML
};

struct SignChart {
  bool overInterval = false;  // over [a; b] (a periodic factor), not over the domain in ℝ
  std::vector<ExactNumber> columns;
  std::vector<ChartRow> factors;
  ChartRow result;
  ChartRow behaviour;  // ↗ ↘ / ∪ ∩ in the intervals, empty label for f itself
};

enum class ChartOf { kFunction, kFirstDerivative, kSecondDerivative };

// The chart of g (a tree in textbook form) over the solved domain d; nullopt where a
// factor's zeros have no closed form. A factor sin(p·x + q) or cos(p·x + q) has its zeros
// from the study interval [a; b] only, and the chart is then over [a; b].
std::optional<SignChart> MakeSignChart(const Expr& g, const RealDomain& d, ChartOf of,
                                       const std::string& resultLabel, double a, double b);

}  // namespace curvatel::symbolic
