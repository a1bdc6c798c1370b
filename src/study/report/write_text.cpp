// The plain text report: a title line, the warnings, the precision note, then each
// section with its lines, each reason on the line below, indented.
#include <algorithm>
#include <string_view>

#include "pc/cp437.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

constexpr size_t kColumns = 80;

// Characters, not bytes, of UTF-8 text: every byte but the continuation ones.
size_t Width(std::string_view s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The text as lines of at most 80 characters, broken at blanks: the first after
// `first`, the others after `rest` (a word longer than a line stands alone on its own).
std::string Wrapped(std::string_view text, const std::string& first, const std::string& rest) {
  std::string out;
  std::string line = first;
  size_t width = Width(first);
  bool empty = true;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word.empty()) continue;
    const size_t w = Width(word);
    if (!empty && width + 1 + w > kColumns) {
      out += line + "\n";
      line = rest;
      width = Width(rest);
      empty = true;
    }
    if (!empty) {
      line += ' ';
      ++width;
    }
    line += word;
    width += w;
    empty = false;
  }
  return out + line + "\n";
}

std::string Padded(const std::string& s, size_t width) {
  return s + std::string(width > Width(s) ? width - Width(s) : 0, ' ');
}

// A sign chart as aligned columns; one wider than 80 columns is left to the other
// formats with a note.
std::string ChartText(const ChartTable& chart) {
  size_t label = 0;
  for (const auto& row : chart.rows) label = std::max(label, Width(row[0]));
  std::vector<size_t> widths(chart.header.size(), 1);
  for (size_t i = 1; i < chart.header.size(); ++i) {
    widths[i] = std::max<size_t>(Width(chart.header[i]), 1);
    for (const auto& row : chart.rows) widths[i] = std::max(widths[i], Width(row[i]));
  }
  size_t total = 3 + label + 1;
  for (size_t i = 1; i < widths.size(); ++i) total += widths[i] + 1;
  std::string out = "   " + chart.title + ":\n";
  if (total > kColumns) {
    return out + "      (più largo di 80 colonne: lo schema è nei formati markdown e html)\n";
  }
  const auto row = [&](const std::vector<std::string>& cells) {
    std::string line = "   " + Padded(cells[0], label) + " ";
    for (size_t i = 1; i < cells.size(); ++i) line += Padded(cells[i], widths[i]) + " ";
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
  };
  out += row(chart.header);
  for (const auto& cells : chart.rows) out += row(cells);
  return out;
}

}  // namespace

std::string WriteText(const std::vector<Study>& studies) {
  std::string out;
  for (size_t n = 0; n < studies.size(); ++n) out += TextPiece(studies[n], n);
  return out;
}

std::string TextPiece(const Study& st, size_t n) {
  std::string out;
  {
    if (n > 0) out += "\n" + std::string(72, '=') + "\n\n";
    const std::string title = "Studio di funzione: y = " + pc::Cp437ToUtf8(st.function.View());
    out += title + "\n" + std::string(std::min<size_t>(Width(title), 72), '-') + "\n";
    for (const std::string& w : WarningTexts(st)) out += Wrapped("Attenzione: " + w, "", "   ");
    out += Wrapped(PrecisionText(st), "", "");
    int number = 0;
    for (const ReportSection& section : ReportSections(st)) {
      out += "\n" + std::to_string(++number) + ". " + section.title + "\n";
      for (const ReportLine& line : section.lines) {
        out += Wrapped(line.text, "   ", "     ");
        if (!line.how.empty()) out += Wrapped("(" + line.how + ")", "      ", "       ");
      }
      for (const ChartTable& chart : section.charts) out += ChartText(chart);
    }
    out += "\n" + std::to_string(++number) +
           ". Grafico\n   Il grafico è nei formati markdown e html (--format html).\n";
  }
  return out;
}

}  // namespace curvatel::study
