// The four forms of the report. Each takes the studies in the order they were asked
// for (one for --study, one a line for --study-file) and gives the whole output.
#pragma once

#include <string>
#include <vector>

#include "study/engine/study.h"

namespace curvatel::study {

// Italian plain text for a terminal, the reports one after the other.
std::string WriteText(const std::vector<Study>& studies);
// A printable Markdown document, the graph as inline SVG.
std::string WriteMarkdown(const std::vector<Study>& studies);
// One self-contained HTML document, one printed page per function.
std::string WriteHtml(const std::vector<Study>& studies);
// The JSON contract: one object for one study; an array of them for several (when
// `asList`).
std::string WriteJson(const std::vector<Study>& studies, bool asList);

}  // namespace curvatel::study
