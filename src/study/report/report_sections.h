// The content of the report as sections of lines, each line with the one-line reason a
// student can check by hand; the text, Markdown and HTML writers only lay it out.
#pragma once

#include <string>
#include <vector>

#include "study/engine/study.h"

namespace curvatel::study {

struct ReportLine {
  std::string text;
  std::string how;          // may be empty
  std::string mathml = {};  // for a formula: the line for HTML, with MathML in it
};

// A sign chart as a table, as a teacher draws it: the header's cells alternate the
// intervals (empty) and the columns' values; each row is a label and cells aligned
// with the header, signs with the minus of mathematics ("−"), a blank at a column where
// the row's factor does not vanish, the extrema and inflections marked in the last row
// of f' and f'' (those at the borders of the domain too).
struct ChartTable {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each starts with its label
  std::vector<std::string> mathml = {};        // each row's label as MathML, or empty
  std::vector<bool> outside = {};              // for each cell after the label: outside the domain
};

// The chart cut into parts side by side on the page, each at most `budget` wide with
// its label: cells(i) is the width of the cells of column i (from 1, after the label),
// label the label's. The parts split at an interval, which both repeat, so that each
// reads on its own; a chart that fits is one part.
std::vector<ChartTable> ChartParts(const ChartTable& chart, double budget, double label,
                                   const std::vector<double>& cells);

struct ReportSection {
  std::string title;
  std::vector<ReportLine> lines;
  std::vector<ChartTable> charts = {};
};

// The sections in the order of a study: Dominio, Simmetrie, Intersezioni con gli assi,
// Segno, Limiti e asintoti, Derivata prima, Derivata seconda (the Grafico is the
// writers' own).
std::vector<ReportSection> ReportSections(const Study& study);

// A list longer than this (zeros, extrema, inflections, the intervals of the sign,
// the poles and their limits) is written as its first kReportListShown entries and one
// line saying how many more there are: the JSON keeps them all, so that the study of
// a function with thousands of poles stays a report a browser opens at once.
inline constexpr size_t kReportListShown = 60;
// That line: "Altri N non sono scritti qui: ...".
std::string MoreEntriesText(size_t more);

// "(1; 10]": open and closed ends as given; ranges without ends given are open.
std::string IntervalText(const Range& r);

// The reading's warnings, each as one paragraph.
std::vector<std::string> WarningTexts(const Study& study);
// The one sentence on how precise the results are.
std::string PrecisionText(const Study& study);

}  // namespace curvatel::study
