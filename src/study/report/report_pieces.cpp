// The report piece by piece, for the command that writes each study as it is finished.
#include "study/report/report_writers.h"

namespace curvatel::study {

std::string ReportStart(ReportFormat format, bool asList) {
  if (format == ReportFormat::kHtml) return HtmlStart();
  if (format == ReportFormat::kJson && asList) return "[\n";
  return "";
}

std::string ReportPiece(ReportFormat format, const Study& study, size_t index, bool asList) {
  switch (format) {
    case ReportFormat::kText:
      return TextPiece(study, index);
    case ReportFormat::kMarkdown:
      return MarkdownPiece(study, index);
    case ReportFormat::kHtml:
      return HtmlPiece(study);
    case ReportFormat::kJson:
      return JsonPiece(study, index, asList);
  }
  return "";
}

std::string ReportEnd(ReportFormat format, bool asList) {
  if (format == ReportFormat::kHtml) return HtmlEnd();
  if (format == ReportFormat::kJson && asList) return "\n]\n";
  return "";
}

}  // namespace curvatel::study
