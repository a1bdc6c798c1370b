// The HTML report: one document, self-contained (its style inline, no script, no
// external resource), one <section> per function, each starting a new printed page.
#include "pc/cp437.h"
#include "study/report/graph_svg.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"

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

// The class names here are the ones HtmlPiece writes, so both must change together. The width of a
// graph is settled by selector weight, not order: figure.narrow outweighs the plain figure rule
// although it comes first, and section.dense outweighs both, so a dense, narrow graph is 105mm
// wide. The rule for small screens repeats all three selectors, and must stay last, to override
// each of them.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 14mm 14mm 12mm 14mm; }
body { font-family: "DejaVu Serif", Georgia, serif; color: #000; background: #fff;
       max-width: 182mm; margin: 0 auto; padding: 6mm; font-size: 9pt; line-height: 1.25; }
section.study { break-after: page; page-break-after: always; }
section.study:last-child { break-after: auto; page-break-after: auto; }
h1 { font-size: 13pt; margin: 0 0 4pt 0; border-bottom: 1.5pt solid #000; padding-bottom: 3pt; }
h1 code { font-size: 12pt; }
h2 { font-size: 10pt; margin: 5pt 0 1pt 0; }
.precision { font-size: 8pt; font-style: italic; margin: 2pt 0 4pt 0; }
.warning { border: 1pt solid #000; padding: 3pt 6pt; margin: 4pt 0; font-size: 9.5pt; }
ul { margin: 0; padding-left: 16pt; }
li { margin: 0.5pt 0; }
table.chart { border-collapse: collapse; margin: 3pt 0 0 16pt; font-size: 8pt; }
table.chart caption { text-align: left; font-style: italic; white-space: nowrap; }
table.chart th, table.chart td { border: 0.75pt solid #000; padding: 0 3pt; text-align: center; }
table.chart th { font-weight: normal; }
figure.narrow svg { width: 100mm; }
.how { font-size: 8pt; font-style: italic; color: #333; }
table.sign { border-collapse: collapse; margin: 2pt 0 0 16pt; font-size: 8.5pt; }
table.sign td, table.sign th { border: 0.75pt solid #000; padding: 1pt 8pt; text-align: center; }
.columns { columns: 2; column-gap: 10mm; }
.columns > div { break-inside: avoid; }
.graph { break-inside: avoid; page-break-inside: avoid; }
.graph h2 { break-after: avoid; page-break-after: avoid; }
figure { margin: 6pt 0 0 0; text-align: center; break-inside: avoid; }
figure svg { width: 125mm; max-width: 100%; height: auto; }
section.dense { font-size: 7.5pt; line-height: 1.2; }
section.dense .how { font-size: 7pt; }
section.dense table.sign { display: none; }
section.dense figure svg { width: 105mm; }
@media print { body { padding: 0; } }
@media screen and (max-width: 640px) {
  body { font-size: 11pt; line-height: 1.35; padding: 3mm; max-width: none; }
  .columns { columns: 1; }
  table.sign { margin-left: 0; }
  figure svg, figure.narrow svg, section.dense figure svg { width: 100%; }
}
)";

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

// Needs no index, unlike the text, Markdown and JSON pieces: the style's page breaks separate the
// functions, so nothing is written between them.
std::string HtmlPiece(const Study& st) {
  std::string out;
  {
    // A function with many points and intervals (cos(3*x) on [-10; 10]) is set smaller,
    // its sign table left to the two lines above it, so that it keeps to one page.
    const size_t items = st.zeros.size() + st.maxima.size() + st.minima.size() +
                         st.inflections.size() + st.sign.size() + st.increasing.size() +
                         st.decreasing.size() + st.concaveUp.size() + st.concaveDown.size();
    // With the sign charts and formulas of the symbolic parts the graph is drawn smaller,
    // so that a function still keeps to one printed page.
    const bool symbolic = st.symbolic.study.available;
    // Exactly 60 items still get the normal size; 61 make the section dense. The function's text
    // is converted from code page 437 first and escaped after, since Escape expects the final
    // characters.
    out += std::string("<section class=\"study") + (items > 60 ? " dense" : "") +
           "\">\n<h1>Studio di funzione: y = <code>" + Escape(pc::Cp437ToUtf8(st.function.View())) +
           "</code></h1>\n";
    for (const std::string& w : WarningTexts(st)) {
      out += "<p class=\"warning\"><b>Attenzione.</b> " + Escape(w) + "</p>\n";
    }
    // This columns block stays open across all the sections and is closed just before the graph,
    // which takes the full width.
    out +=
        "<p class=\"precision\">" + Escape(PrecisionText(st)) + "</p>\n<div class=\"columns\">\n";
    int number = 0;
    for (const ReportSection& section : ReportSections(st)) {
      // The number is raised before use, so the sections count from 1 and the graph takes the next
      // one: after seven sections it is 8.
      out +=
          "<div>\n<h2>" + std::to_string(++number) + ". " + Escape(section.title) + "</h2>\n<ul>\n";
      for (const ReportLine& line : section.lines) {
        // A line with MathML is written as it is, since escaping would show its tags as text.
        // Whoever fills mathml must therefore escape any plain text put in it.
        out += "<li>" + (line.mathml.empty() ? Escape(line.text) : line.mathml);
        if (!line.how.empty()) out += " <span class=\"how\">— " + Escape(line.how) + "</span>";
        out += "</li>\n";
      }
      out += "</ul>\n";
      for (const ChartTable& chart : section.charts) {
        out += "<table class=\"chart\"><caption>" + Escape(chart.title) + "</caption>\n<tr>";
        // Interval columns have empty headers, but their cells are still written; without them the
        // values would shift away from their columns.
        for (const std::string& h : chart.header) out += "<th>" + Escape(h) + "</th>";
        out += "</tr>\n";
        for (const auto& row : chart.rows) {
          out += "<tr>";
          for (size_t i = 0; i < row.size(); ++i) {
            // The first cell is the row's label and becomes a heading; the others are data.
            out += (i == 0 ? "<th>" : "<td>") + Escape(row[i]) + (i == 0 ? "</th>" : "</td>");
          }
          out += "</tr>\n";
        }
        out += "</table>\n";
      }
      // The table of the signs on [A; B], unless the sign chart of f stands above.
      if (section.title == "Segno" && !st.sign.empty() && section.charts.empty()) {
        out += "<table class=\"sign\"><tr><th>Intervallo</th><th>Segno di f</th></tr>\n";
        // No ends are given to IntervalText, so the intervals are shown open. In a dense section
        // the style hides this table, though it is still in the document.
        for (const SignPiece& p : st.sign) {
          out += "<tr><td>" + Escape(IntervalText({p.from, p.to})) + "</td><td>" +
                 (p.sign > 0 ? "+" : "−") + "</td></tr>\n";
        }
        out += "</table>\n";
      }
      out += "</div>\n";
    }
    // The heading and the drawing stay together on one printed page.
    out += "</div>\n<div class=\"graph\">\n<h2>" + std::to_string(++number) +
           ". Grafico</h2>\n<figure" + (symbolic ? " class=\"narrow\"" : "") + ">\n" +
           GraphSvg(st.function, st) + "</figure>\n</div>\n</section>\n";
  }
  return out;
}

}  // namespace curvatel::study
