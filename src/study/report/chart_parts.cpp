// A sign chart too wide for its column cut into parts, one below the other: each part
// ends on an interval and the next starts with the same interval, so that a student
// reads the chart on, as a textbook continues a table on its next line.
#include <algorithm>

#include "study/report/report_sections.h"

namespace curvatel::study {

std::vector<ChartTable> ChartParts(const ChartTable& chart, double budget, double label,
                                   const std::vector<double>& cells) {
  const size_t n = chart.header.size() - 1;  // cells after the label
  const auto width = [&](size_t from, size_t to) {
    double w = label;
    for (size_t i = from; i < to; ++i) w += i + 1 < cells.size() ? cells[i + 1] : 1;
    return w;
  };
  // The cuts: part k holds cells [start; end), start and end - 1 both intervals (even).
  std::vector<std::pair<size_t, size_t>> spans;
  size_t start = 0;
  while (start < n) {
    size_t end = start + 1;
    // Two more cells (a column and the interval after it) while they fit.
    while (end + 2 <= n && width(start, end + 2) <= budget) end += 2;
    if (end == start + 1 && end + 2 <= n) end += 2;  // at least one column a part
    spans.push_back({start, end});
    if (end >= n) break;
    start = end - 1;
  }
  std::vector<ChartTable> parts;
  for (const auto& [from, to] : spans) {
    ChartTable part;
    part.title = chart.title;
    part.header.push_back(chart.header[0]);
    part.header.insert(part.header.end(), chart.header.begin() + 1 + from,
                       chart.header.begin() + 1 + to);
    for (const auto& row : chart.rows) {
      std::vector<std::string> cut{row[0]};
      cut.insert(cut.end(), row.begin() + 1 + from, row.begin() + 1 + to);
      part.rows.push_back(cut);
    }
    part.mathml = chart.mathml;
    if (!chart.outside.empty()) {
      part.outside.assign(chart.outside.begin() + from, chart.outside.begin() + to);
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace curvatel::study
