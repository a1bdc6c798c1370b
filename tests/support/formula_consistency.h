// The part of the consistency check of a study that holds over ℝ, not on the interval:
// the derivative and the second derivative are f's own (equal to its differences at 50
// digits), the domain over ℝ is where f has a value, the signs of f, f' and f'' over ℝ
// hold inside their pieces, and the families of a periodic function's points are points
// of that kind a period away too. Points are looked at anywhere f is of moderate size,
// and in the interval where it is.
#pragma once

#include <string>
#include <vector>

#include "support/report_json.h"
#include "symbolic/expression.h"

namespace curvatel::test {

std::vector<std::string> FormulaFaults(const symbolic::Expr& meant, double from, double to,
                                       const json& report);

}  // namespace curvatel::test
