// The content of the report as sections of lines, each line with the one-line reason a
// student can check by hand; the text, Markdown and HTML writers only lay it out.
#pragma once

#include <string>
#include <vector>

#include "study/engine/study.h"

namespace curvatel::study {

struct ReportLine {
  std::string text;
  std::string how;  // may be empty
};

struct ReportSection {
  std::string title;
  std::vector<ReportLine> lines;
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
