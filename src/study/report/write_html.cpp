// The HTML report: one document, self-contained (its style inline, no script, no
// external resource, no id), one <section> per function, each starting a new printed
// page: the sections in two columns, the sign charts cut to fit a column, the graph at
// the page's width. The browser's report page adds the interactive graph beside the
// drawing (graph_explorer.js); the style sheet holds its looks, for the screen only.
#include <algorithm>
#include <vector>

#include "pc/cp437.h"
#include "study/report/graph_svg.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"
#include "symbolic/format.h"

namespace curvatel::study {
namespace {

// Works on the input byte by byte, so an "&" it has written is not escaped again, but a second
// call would turn "&lt;" into "&amp;lt;". Bytes of multi-byte UTF-8 characters match none of the
// cases and pass through whole.
std::string Escape(const std::string& s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

constexpr const char* kStyle = R"(
@page { size: A4; margin: 12mm 13mm 12mm 13mm; }
body { font-family: "DejaVu Serif", Georgia, serif; color: #000; background: #fff;
       max-width: 184mm; margin: 0 auto; padding: 6mm; font-size: 11pt; line-height: 1.3; }
math { font-family: "DejaVu Math TeX Gyre", "STIX Two Math", "Latin Modern Math", math; }
section.study { break-after: page; page-break-after: always; }
section.study:last-child { break-after: auto; page-break-after: auto; }
h1 { font-size: 14pt; margin: 0 0 4pt 0; border-bottom: 1.5pt solid #000; padding-bottom: 3pt; }
h1 math { font-size: 15pt; }
h1 .typed { font-size: 11pt; font-weight: normal; }
h2 { font-size: 12pt; margin: 6pt 0 1pt 0; break-after: avoid; page-break-after: avoid; }
.precision { font-size: 10pt; font-style: italic; margin: 2pt 0 4pt 0; }
.warning { border: 1pt solid #000; padding: 3pt 6pt; margin: 4pt 0; }
ul { margin: 0; padding-left: 14pt; }
li { margin: 1pt 0; }
.how { font-size: 10pt; font-style: italic; color: #222; }
table.chart, table.sign { border-collapse: collapse; margin: 4pt 0 0 0; font-size: 10pt;
                          max-width: 100%; break-inside: avoid; page-break-inside: avoid; }
table.chart caption { text-align: left; font-style: italic; white-space: nowrap; }
table.chart th, table.chart td, table.sign th, table.sign td {
  border: 0.75pt solid #000; padding: 1pt 3pt; text-align: center; }
table.chart th { font-weight: normal; white-space: nowrap; }
table.chart th.row { text-align: left; }
table.chart td.fuori { background: repeating-linear-gradient(45deg, #000 0 0.6pt, #fff 0.6pt 3.5pt);
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
table.chart + table.chart caption { font-size: 9pt; }
.columns { columns: 2; column-gap: 8mm; }
.columns > div { break-inside: avoid; page-break-inside: avoid; }
.graph { break-inside: avoid; page-break-inside: avoid; }
figure { margin: 4pt 0 0 0; text-align: center; }
figure svg.graph { width: 100%; max-width: 184mm; height: auto; }
@media print { body { padding: 0; max-width: none; } .explorer { display: none; } }
@media screen and (max-width: 700px) {
  body { line-height: 1.4; padding: 3mm; max-width: none; }
  .columns { columns: 1; }
}
@media screen {
  .explored > figure { display: none; }
  .explorer { margin-top: 4pt; }
  .explorer svg { width: 100%; height: auto; touch-action: none; border: 1px solid #888; }
  .explorer svg:focus { outline: 3px solid #1a5fb4; outline-offset: 2px; }
  .explorer .readout { font: 11pt/1.4 "DejaVu Sans", sans-serif; min-height: 2.8em; }
  .explorer .keys { font: 10pt/1.4 "DejaVu Sans", sans-serif; color: #333; }
  .explorer .selected { stroke: #1a5fb4; stroke-width: 3; }
  .explorer .cursor { stroke: #1a5fb4; }
  .explorer button { font: 10pt "DejaVu Sans", sans-serif; margin-right: 4pt; }
}
)";

// The pieces of a line: words escaped, formulas as MathML, numbers as the report
// writes them.
std::string Html(const Pieces& pieces) {
  std::string out;
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Kind::kWords:
        out += Escape(p.words);
        break;
      case Piece::Kind::kFormula:
        out += symbolic::MathMl(*p.formula);
        break;
      case Piece::Kind::kNumber:
        out += Escape(Num(p.number));
        break;
    }
  }
  return out;
}

// A row label as a formula where the chart gave the factor, as text otherwise.
std::string RowLabel(const ChartTable& part, size_t row) {
  if (row < part.mathml.size() && !part.mathml[row].empty()) return part.mathml[row];
  return Escape(part.rows[row][0]);
}

// The widths of a chart's cells in em at the chart's size, estimated from above.
double Em(const std::string& s) {
  double n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 0.6 : 0;
  return n + 0.6;  // the padding and the rules
}

// A sign chart in parts that fit half the page's width (one column of the report) at
// 10 pt (82 mm, 23 em; a phone's 390 px hold 27 em), the cells outside the domain
// hatched.
std::string ChartHtml(const ChartTable& chart, const Wording& w) {
  double label = 0;
  for (const auto& row : chart.rows) label = std::max(label, Em(row[0]));
  std::vector<double> cells(chart.header.size(), 0);
  for (size_t i = 1; i < chart.header.size(); ++i) {
    cells[i] = std::max(Em(chart.header[i]), 1.6);
    for (const auto& row : chart.rows) cells[i] = std::max(cells[i], Em(row[i]));
  }
  std::string out;
  const std::vector<ChartTable> parts = ChartParts(chart, 23, label, cells);
  for (size_t k = 0; k < parts.size(); ++k) {
    const ChartTable& part = parts[k];
    out += "<table class=\"chart\"><caption>" + Escape(part.title) +
           (parts.size() > 1 ? " (" + std::to_string(k + 1) + Say(w, Phrase::kPartOf) +
                                   std::to_string(parts.size()) + ")"
                             : "") +
           "</caption>\n<thead><tr>";
    for (size_t i = 0; i < part.header.size(); ++i) {
      out += std::string(i == 0 ? "<th scope=\"col\" class=\"row\">" : "<th scope=\"col\">") +
             Escape(part.header[i]) + "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    for (size_t r = 0; r < part.rows.size(); ++r) {
      const auto& row = part.rows[r];
      out += "<tr><th scope=\"row\" class=\"row\">" + RowLabel(part, r) + "</th>";
      for (size_t i = 1; i < row.size(); ++i) {
        const bool shaded = row[i].empty() && i - 1 < part.outside.size() && part.outside[i - 1];
        out += std::string(shaded ? "<td class=\"fuori\">" : "<td>") + Escape(row[i]) + "</td>";
      }
      out += "</tr>\n";
    }
    out += "</tbody></table>\n";
  }
  return out;
}

}  // namespace

// Joins the same pieces that a caller can write one at a time, so both ways give the same
// document.
std::string WriteHtml(const std::vector<Study>& studies) {
  std::string out = HtmlStart();
  for (const Study& st : studies) out += HtmlPiece(st);
  return out + HtmlEnd();
}

// Leaves body open for the pieces; HtmlEnd closes it. The charset must stay UTF-8, as the
// function's text is converted to it and the Italian text and signs are written in it. The style
// goes in unescaped because it is CSS, not text.
std::string HtmlStart() {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<meta "
      "name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Studio di "
      "funzione</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
  return out;
}

std::string HtmlEnd() {
  return "</body>\n</html>\n";
}

std::string HtmlPiece(const Study& st) {
  const Wording& w = ItalianWording();
  std::string out;
  // The function as a formula where the study has it, the text as typed beside it.
  const std::string typed = Escape(pc::Cp437ToUtf8(st.function.View()));
  out += "<section class=\"study\">\n<h1>" + Escape(Say(w, Phrase::kStudyOf)) + ": ";
  if (st.symbolic.study.available) {
    out += "<math><mi>y</mi><mo>=</mo></math> " + symbolic::MathMl(st.symbolic.study.f) +
           " <span class=\"typed\">(" + Escape(Say(w, Phrase::kTypedAs)) + " <code>" + typed +
           "</code>)</span></h1>\n";
  } else {
    out += "y = <code>" + typed + "</code></h1>\n";
  }
  for (const std::string& warning : WarningTexts(st)) {
    out += "<p class=\"warning\"><b>" + Escape(Say(w, Phrase::kAttention)) + ".</b> " +
           Escape(warning) + "</p>\n";
  }
  out +=
      "<p class=\"precision\">" + Escape(PrecisionText(st, w)) + "</p>\n<div class=\"columns\">\n";
  int number = 0;
  const std::vector<ReportSection> sections = ReportSections(st, w);
  const auto write = [&](const ReportSection& section) {
    out +=
        "<div>\n<h2>" + std::to_string(++number) + ". " + Escape(section.title) + "</h2>\n<ul>\n";
    for (const ReportLine& line : section.lines) {
      out += "<li>" + Html(line.text);
      if (!line.how.empty()) out += " <span class=\"how\">— " + Html(line.how) + "</span>";
      out += "</li>\n";
    }
    out += "</ul>\n";
    for (const ChartTable& chart : section.charts) out += ChartHtml(chart, w);
    // The table of the signs on [A; B], unless the sign chart of f stands above.
    if (section.id == SectionId::kSign && !st.sign.empty() && section.charts.empty()) {
      out += "<table class=\"sign\"><thead><tr><th scope=\"col\">" +
             Escape(Say(w, Phrase::kSignTableInterval)) + "</th><th scope=\"col\">" +
             Escape(Say(w, Phrase::kSignTableSign)) + "</th></tr></thead>\n<tbody>\n";
      for (size_t i = 0; i < std::min(st.sign.size(), kReportListShown); ++i) {
        const SignPiece& p = st.sign[i];
        out += "<tr><td>" + Escape(IntervalText({p.from, p.to})) + "</td><td>" +
               (p.sign > 0 ? "+" : "−") + "</td></tr>\n";
      }
      out += "</tbody></table>\n";
      if (st.sign.size() > kReportListShown) {
        out += "<p>" + Escape(MoreEntriesText(st.sign.size() - kReportListShown, w)) + "</p>\n";
      }
    }
    out += "</div>\n";
  };
  for (const ReportSection& s : sections) {
    if (s.id != SectionId::kChecks) write(s);
  }
  // The heading and the drawing stay together on one printed page; the Verifiche close
  // the report.
  out += "</div>\n<div class=\"graph\">\n<h2>" + std::to_string(++number) + ". " +
         Escape(Say(w, Phrase::kGraphTitle)) + "</h2>\n<figure>\n" + GraphSvg(st.function, st) +
         "</figure>\n</div>\n";
  for (const ReportSection& s : sections) {
    if (s.id == SectionId::kChecks && !s.lines.empty()) write(s);
  }
  out += "</section>\n";
  return out;
}

}  // namespace curvatel::study
