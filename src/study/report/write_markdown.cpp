// The Markdown report: a heading for each function and each section, the lines as a
// list with the reason in italics after a dash, the sign as a table, the graph inline.
#include <algorithm>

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
    out += "# Studio di funzione: y = " + CodeSpan(pc::Cp437ToUtf8(st.function.View())) + "\n\n";
    for (const std::string& w : WarningTexts(st)) out += "> **Attenzione.** " + Plain(w) + "\n>\n";
    if (!st.warnings.empty()) out += "\n";
    out += "*" + Plain(PrecisionText(st)) + "*\n";
    int number = 0;
    for (const ReportSection& section : ReportSections(st)) {
      out += "\n## " + std::to_string(++number) + ". " + section.title + "\n\n";
      for (const ReportLine& line : section.lines) {
        out += "- " + Plain(line.text);
        if (!line.how.empty()) out += " — *" + Plain(line.how) + "*";
        out += "\n";
      }
      for (const ChartTable& chart : section.charts) {
        out += "\n" + chart.title + ":\n\n|";
        for (const std::string& h : chart.header) out += " " + h + " |";
        out += "\n|";
        for (size_t i = 0; i < chart.header.size(); ++i) out += i == 0 ? "---|" : ":---:|";
        out += "\n";
        for (const auto& row : chart.rows) {
          out += "|";
          for (const std::string& c : row) out += " " + c + " |";
          out += "\n";
        }
      }
      if (section.title == "Segno" && !st.sign.empty()) {
        out += "\n| Intervallo | Segno di f |\n|---|:---:|\n";
        for (const SignPiece& p : st.sign) {
          out += "| " + IntervalText({p.from, p.to}) + " | " + (p.sign > 0 ? "+" : "−") + " |\n";
        }
      }
    }
    out += "\n## " + std::to_string(++number) + ". Grafico\n\n";
    out += "<div>\n" + GraphSvg(st.function, st) + "</div>\n";
  }
  return out;
}

}  // namespace curvatel::study
