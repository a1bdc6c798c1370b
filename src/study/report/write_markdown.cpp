// The Markdown report: a heading for each function and each section, the lines as a
// list with the reason in italics after a dash, the sign as a table, the graph inline.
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

}  // namespace

std::string WriteMarkdown(const std::vector<Study>& studies) {
  std::string out;
  for (size_t n = 0; n < studies.size(); ++n) {
    const Study& st = studies[n];
    if (n > 0) out += "\n---\n\n";
    out += "# Studio di funzione: y = `" + pc::Cp437ToUtf8(st.function.View()) + "`\n\n";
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
