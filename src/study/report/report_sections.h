// The content of the report as sections of lines, each line with the one-line reason a
// student can check by hand; the text, Markdown and HTML writers only lay it out.
#pragma once

#include <string>
#include <vector>

#include "study/engine/study.h"

namespace curvatel::study {

struct ReportLine {
  std::string text;
  std::string how;     // may be empty
  std::string mathml = {};  // for a formula: the line for HTML, with MathML in it
};

// A sign chart as a table: the header's cells alternate the intervals (empty) and the
// columns' values; each row is a label and cells aligned with the header.
struct ChartTable {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each starts with its label
};

struct ReportSection {
  std::string title;
  std::vector<ReportLine> lines;
  std::vector<ChartTable> charts = {};
};

// The sections in the order of a study: Dominio, Simmetrie, Intersezioni con gli assi,
// Segno, Limiti e asintoti, Derivata prima, Derivata seconda (the Grafico is the
// writers' own).
std::vector<ReportSection> ReportSections(const Study& study);

// "(1; 10]": open and closed ends as given; ranges without ends given are open.
std::string IntervalText(const Range& r);

// The reading's warnings, each as one paragraph.
std::vector<std::string> WarningTexts(const Study& study);
// The one sentence on how precise the results are.
std::string PrecisionText(const Study& study);

}  // namespace curvatel::study
