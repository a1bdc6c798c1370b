// The plain text report: a title line, the warnings, the precision note, then each
// section with its lines, each reason on the line below, indented.
#include <algorithm>
#include <string_view>
#include <vector>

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

// Whether a word of a text is one that binds its neighbours: a relation ("x = 0",
// "f(x) → +∞") stays on one line with the words beside it.
bool Binds(std::string_view word) {
  for (const char* r : {"=", "≈", "<", ">", "≤", "≥", "≠", "→", "∈"}) {
    if (word == r) return true;
  }
  return false;
}

// The units a line may not break inside: words joined around a relation, and the words
// of a point or an interval until its bracket closes ("(-2; 0)"), each at most 40
// characters.
std::vector<std::string> Units(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (!word.empty()) words.emplace_back(word);
  }
  std::vector<std::string> units;
  int open = 0;
  bool join = false;
  for (const std::string& w : words) {
    if (!units.empty() && (join || open > 0 || Binds(w)) &&
        Width(units.back()) + 1 + Width(w) <= 40) {
      units.back() += " " + w;
    } else {
      units.push_back(w);
      open = 0;
    }
    for (const char c : w) open += c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
    open = std::max(open, 0);
    join = Binds(w);
  }
  return units;
}

// The text as lines of at most 80 characters, broken between units: the first after
// `first`, the others after `rest` (a unit longer than a line stands alone on its own).
std::string Wrapped(std::string_view text, const std::string& first, const std::string& rest) {
  std::string out;
  std::string line = first;
  size_t width = Width(first);
  bool empty = true;
  for (const std::string& word : Units(text)) {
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

// A sign chart as aligned columns, the labels set apart from the signs by a rule,
// the cells outside the domain shaded; a chart wider than the page is cut into parts
// one below the other.
std::string ChartText(const ChartTable& chart) {
  size_t label = 0;
  for (const auto& row : chart.rows) label = std::max(label, Width(row[0]));
  std::vector<size_t> widths(chart.header.size(), 1);
  for (size_t i = 1; i < chart.header.size(); ++i) {
    widths[i] = std::max<size_t>(Width(chart.header[i]), 1);
    for (const auto& row : chart.rows) widths[i] = std::max(widths[i], Width(row[i]));
  }
  std::vector<double> cells(widths.size(), 0);
  for (size_t i = 1; i < widths.size(); ++i) cells[i] = static_cast<double>(widths[i] + 1);
  std::string out = "   " + chart.title + ":\n";
  const std::vector<ChartTable> parts =
      ChartParts(chart, static_cast<double>(kColumns - 3), static_cast<double>(label + 3), cells);
  size_t offset = 0;  // of the part's first cell in the whole chart
  for (size_t k = 0; k < parts.size(); ++k) {
    const ChartTable& part = parts[k];
    if (k > 0) out += "\n";
    const auto row = [&](const std::vector<std::string>& cellsOfRow, bool shade) {
      std::string line = "   " + Padded(cellsOfRow[0], label) + " │ ";
      for (size_t i = 1; i < cellsOfRow.size(); ++i) {
        const size_t w = widths[offset + i];
        const bool out = shade && i - 1 < part.outside.size() && part.outside[i - 1];
        if (out && cellsOfRow[i].empty()) {
          std::string shaded;
          for (size_t j = 0; j < w; ++j) shaded += "░";
          line += shaded + " ";
        } else {
          line += Padded(cellsOfRow[i], w) + " ";
        }
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      return line + "\n";
    };
    out += row(part.header, false);
    for (const auto& cellsOfRow : part.rows) out += row(cellsOfRow, true);
    offset += part.header.size() - 2;  // the next part repeats this part's last interval
  }
  return out;
}

}  // namespace

std::string WriteText(const std::vector<Study>& studies, const Wording& w) {
  std::string out;
  for (size_t n = 0; n < studies.size(); ++n) out += TextPiece(studies[n], n, w);
  return out;
}

std::string TextPiece(const Study& st, size_t n, const Wording& w) {
  std::string out;
  {
    if (n > 0) out += "\n" + std::string(72, '=') + "\n\n";
    const std::string title =
        Say(w, Phrase::kStudyOf) + ": y = " + pc::Cp437ToUtf8(st.function.View());
    out += title + "\n" + std::string(std::min<size_t>(Width(title), 72), '-') + "\n";
    for (const std::string& warning : WarningTexts(st)) {
      out += Wrapped(Say(w, Phrase::kAttention) + ": " + warning, "", "   ");
    }
    out += Wrapped(PrecisionText(st, w), "", "");
    int number = 0;
    const auto section = [&](const ReportSection& s) {
      out += "\n" + std::to_string(++number) + ". " + s.title + "\n";
      for (const ReportLine& line : s.lines) {
        out += Wrapped(UnicodeText(line.text), "   ", "     ");
        if (!line.how.empty())
          out += Wrapped("(" + UnicodeText(line.how) + ")", "      ", "       ");
      }
      for (const ChartTable& chart : s.charts) out += ChartText(chart);
    };
    // The graph before the Verifiche, which close the report.
    const std::vector<ReportSection> sections = ReportSections(st, w);
    for (const ReportSection& s : sections) {
      if (s.id != SectionId::kChecks) section(s);
    }
    out += "\n" + std::to_string(++number) + ". " + Say(w, Phrase::kGraphTitle) + "\n   " +
           Say(w, Phrase::kGraphElsewhere) + "\n";
    for (const ReportSection& s : sections) {
      if (s.id == SectionId::kChecks && !s.lines.empty()) section(s);
    }
  }
  return out;
}

}  // namespace curvatel::study
