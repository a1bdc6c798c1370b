// The plain text report: a title line, the warnings, the precision note, then each
// section with its lines, each reason on the line below, indented.
#include "pc/cp437.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"

namespace curvatel::study {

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
    }
    out += "\n" + std::to_string(++number) +
           ". Grafico\n   Il grafico è nei formati markdown e html (--format html).\n";
  }
  return out;
}

}  // namespace curvatel::study
