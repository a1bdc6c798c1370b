// The plain text report: a title line, the warnings, the precision note, then each
// section with its lines, each reason on the line below, indented.
#include <algorithm>

#include "pc/cp437.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

// The width of a UTF-8 text in columns (one per character).
size_t Columns(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string Padded(const std::string& s, size_t width) {
  return s + std::string(width > Columns(s) ? width - Columns(s) : 0, ' ');
}

// A sign chart as aligned columns; one that does not fit 80 columns is left to the
// other formats with a note.
std::string ChartText(const ChartTable& chart) {
  size_t label = 0;
  for (const auto& row : chart.rows) label = std::max(label, Columns(row[0]));
  std::vector<size_t> widths(chart.header.size(), 1);
  for (size_t i = 1; i < chart.header.size(); ++i) {
    widths[i] = std::max<size_t>(Columns(chart.header[i]), 1);
    for (const auto& row : chart.rows) widths[i] = std::max(widths[i], Columns(row[i]));
  }
  size_t total = 3 + label + 1;
  for (size_t i = 1; i < widths.size(); ++i) total += widths[i] + 1;
  std::string out = "   " + chart.title + ":\n";
  if (total > 80)
    return out + "      (più largo di 80 colonne: lo schema è nei formati markdown e html)\n";
  std::string line = "   " + Padded(chart.header[0], label) + " ";
  for (size_t i = 1; i < chart.header.size(); ++i) line += Padded(chart.header[i], widths[i]) + " ";
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line + "\n";
  for (const auto& row : chart.rows) {
    line = "   " + Padded(row[0], label) + " ";
    for (size_t i = 1; i < row.size(); ++i) line += Padded(row[i], widths[i]) + " ";
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string WriteText(const std::vector<Study>& studies) {
  std::string out;
  for (size_t n = 0; n < studies.size(); ++n) {
    const Study& st = studies[n];
    if (n > 0) out += "\n" + std::string(72, '=') + "\n\n";
    const std::string title = "Studio di funzione: y = " + pc::Cp437ToUtf8(st.function.View());
    out += title + "\n" + std::string(title.size() > 72 ? 72 : title.size(), '-') + "\n";
    for (const std::string& w : WarningTexts(st)) out += "Attenzione: " + w + "\n";
    out += PrecisionText(st) + "\n";
    int number = 0;
    for (const ReportSection& section : ReportSections(st)) {
      out += "\n" + std::to_string(++number) + ". " + section.title + "\n";
      for (const ReportLine& line : section.lines) {
        out += "   " + line.text + "\n";
        if (!line.how.empty()) out += "      (" + line.how + ")\n";
      }
      for (const ChartTable& chart : section.charts) out += ChartText(chart);
    }
    out += "\n" + std::to_string(++number) +
           ". Grafico\n   Il grafico è nei formati markdown e html (--format html).\n";
  }
  return out;
}

}  // namespace curvatel::study
