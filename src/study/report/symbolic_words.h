// The sign charts of the symbolic part as the report's tables: the columns' values in
// the header, one row a factor, the result, and for f' and f'' what f does.
#pragma once

#include <string>

#include "study/engine/study.h"
#include "study/report/report_sections.h"
#include "symbolic/sign_chart.h"

namespace curvatel::study {

// The chart c as a table titled `title`, followed by `on` and the interval where the
// chart covers only [From; To].
ChartTable SignChartTable(const std::string& title, const std::string& on,
                          const symbolic::SignChart& c, const Study& study, symbolic::ChartOf of);

}  // namespace curvatel::study
