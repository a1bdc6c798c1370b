// The Markdown report: a heading for each function and each section, the lines as a
// list with the reason in italics after a dash, the sign as a table, the graph inline.
#include <algorithm>
#include <vector>

#include "pc/cp437.h"
#include "study/report/graph_svg.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

// Characters that Markdown would read as emphasis or code are escaped.
std::string Plain(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '*' || c == '_' || c == '`' || c == '\\' || c == '[' || c == ']' || c == '<') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

// The text as an inline code span: fenced with one backtick more than its longest run of
// them, and blanks inside the fence when it holds any, so that no backtick of the text
// can end the span and let the rest be read as markup.
std::string CodeSpan(const std::string& text) {
  size_t longest = 0;
  size_t run = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  if (longest == 0) return "`" + text + "`";
  const std::string fence(longest + 1, '`');
  return fence + " " + text + " " + fence;
}

// Characters, not bytes, of UTF-8 text.
size_t Width(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A sign chart as tables of at most 80 characters a line (a wider one in parts, one
// below the other), the cells outside the domain shaded.
std::string ChartMarkdown(const ChartTable& chart) {
  size_t label = 0;
  for (const auto& row : chart.rows) label = std::max(label, Width(row[0]));
  std::vector<double> cells(chart.header.size(), 0);
  for (size_t i = 1; i < chart.header.size(); ++i) {
    size_t w = std::max<size_t>(Width(chart.header[i]), 3);
    for (const auto& row : chart.rows) w = std::max(w, Width(row[i]));
    cells[i] = static_cast<double>(w + 3);
  }
  std::string out = "\n" + chart.title + ":\n";
  for (const ChartTable& part : ChartParts(chart, 80, static_cast<double>(label + 4), cells)) {
    out += "\n|";
    for (const std::string& h : part.header) out += " " + h + " |";
    out += "\n|";
    for (size_t i = 0; i < part.header.size(); ++i) out += i == 0 ? "---|" : ":---:|";
    out += "\n";
    for (const auto& row : part.rows) {
      out += "|";
      for (size_t i = 0; i < row.size(); ++i) {
        const bool shaded = i > 0 && row[i].empty() && part.outside[i - 1];
        out += " " + (shaded ? std::string("░") : i == 0 ? Plain(row[i]) : row[i]) + " |";
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace

std::string WriteMarkdown(const std::vector<Study>& studies) {
  std::string out;
  for (size_t n = 0; n < studies.size(); ++n) out += MarkdownPiece(studies[n], n);
  return out;
}

std::string MarkdownPiece(const Study& st, size_t n) {
  std::string out;
  {
    if (n > 0) out += "\n---\n\n";
    const Wording& w = ItalianWording();
    out += "# " + Say(w, Phrase::kStudyOf) +
           ": y = " + CodeSpan(pc::Cp437ToUtf8(st.function.View())) + "\n\n";
    for (const std::string& warning : WarningTexts(st)) {
      out += "> **" + Say(w, Phrase::kAttention) + ".** " + Plain(warning) + "\n>\n";
    }
    if (!st.warnings.empty()) out += "\n";
    out += "*" + Plain(PrecisionText(st, w)) + "*\n";
    int number = 0;
    const std::vector<ReportSection> sections = ReportSections(st, w);
    const auto write = [&](const ReportSection& section) {
      out += "\n## " + std::to_string(++number) + ". " + section.title + "\n\n";
      for (const ReportLine& line : section.lines) {
        out += "- " + Plain(UnicodeText(line.text));
        if (!line.how.empty()) out += " — *" + Plain(UnicodeText(line.how)) + "*";
        out += "\n";
      }
      for (const ChartTable& chart : section.charts) out += ChartMarkdown(chart);
      // The table of the signs on [A; B], unless the sign chart of f stands above.
      if (section.id == SectionId::kSign && !st.sign.empty() && section.charts.empty()) {
        out += "\n| " + Say(w, Phrase::kSignTableInterval) + " | " +
               Say(w, Phrase::kSignTableSign) + " |\n|---|:---:|\n";
        for (size_t i = 0; i < std::min(st.sign.size(), kReportListShown); ++i) {
          const SignPiece& p = st.sign[i];
          out += "| " + IntervalText({p.from, p.to}) + " | " + (p.sign > 0 ? "+" : "−") + " |\n";
        }
        if (st.sign.size() > kReportListShown) {
          out += "\n" + Plain(MoreEntriesText(st.sign.size() - kReportListShown, w)) + "\n";
        }
      }
    };
    for (const ReportSection& s : sections) {
      if (s.id != SectionId::kChecks) write(s);
    }
    out += "\n## " + std::to_string(++number) + ". " + Say(w, Phrase::kGraphTitle) + "\n\n";
    out += "<div>\n" + GraphSvg(st.function, st) + "</div>\n";
    for (const ReportSection& s : sections) {
      if (s.id == SectionId::kChecks && !s.lines.empty()) write(s);
    }
  }
  return out;
}

}  // namespace curvatel::study
