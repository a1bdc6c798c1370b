// The four forms of the report. Each takes the studies in the order they were asked
// for (one for --study, one a line for --study-file) and gives the whole output; or
// gives it piece by piece (ReportStart, a ReportPiece for each study, ReportEnd), so
// that a long list is written as each study is finished.
#pragma once

#include <string>
#include <vector>

#include "study/engine/study.h"
#include "study/report/wording.h"

namespace curvatel::study {

// Plain text for a terminal, the reports one after the other, in the words of w.
std::string WriteText(const std::vector<Study>& studies, const Wording& w = ItalianWording());
// A printable Markdown document, the graph as inline SVG.
std::string WriteMarkdown(const std::vector<Study>& studies);
// One self-contained HTML document, one printed page per function.
std::string WriteHtml(const std::vector<Study>& studies);
// The JSON contract: one object for one study; an array of them for several (when
// `asList`).
std::string WriteJson(const std::vector<Study>& studies, bool asList);

enum class ReportFormat { kText, kMarkdown, kHtml, kJson };

// The pieces of a report: together, for the studies in order, exactly what the Write
// procedures give. asList is for JSON: an array, even of one study.
std::string ReportStart(ReportFormat format, bool asList);
std::string ReportPiece(ReportFormat format, const Study& study, size_t index, bool asList);
std::string ReportEnd(ReportFormat format, bool asList);

// Each form's own pieces, for ReportPiece: the study with its separator from the one
// before (index from 0); HTML's head and foot.
std::string TextPiece(const Study& study, size_t index, const Wording& w = ItalianWording());
std::string MarkdownPiece(const Study& study, size_t index);
std::string HtmlStart();
std::string HtmlPiece(const Study& study);
std::string HtmlEnd();
std::string JsonPiece(const Study& study, size_t index, bool asList);

}  // namespace curvatel::study
