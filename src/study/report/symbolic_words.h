// The symbolic parts of the report, put into the sections of the numeric study in the
// school's order: the conditions and the domain over ℝ under Dominio, the exact zeros
// and f(0) under Intersezioni, the sign chart of f under Segno, the exact limits and
// asymptotes under Limiti e asintoti, f'(x) with its exact extrema and chart under
// Derivata prima, f''(x) with its exact inflections and chart under Derivata seconda.
#pragma once

#include <string>
#include <vector>

#include "study/engine/study.h"
#include "study/report/report_sections.h"
#include "symbolic/expression.h"

namespace curvatel::study {

void AddSymbolicParts(const Study& study, std::vector<ReportSection>& sections);
// "3 - √2 ≈ 1,58579"; the exact value alone when it is a whole number or a fraction
// whose decimal is short.
std::string ExactWithDecimal(const symbolic::Expr& e);

}  // namespace curvatel::study
