// The content of the report as sections of lines, each line with the one-line reason a
// student can check by hand: a model that knows no language and no notation. A line is
// made of pieces (words from a wording table, a formula as an expression, a number);
// each writer renders a formula in its own notation and a number in its own style, and
// lays the sections out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "study/engine/study.h"
#include "study/report/wording.h"
#include "symbolic/expression.h"

namespace curvatel::study {

struct Piece {
  enum class Kind { kWords, kFormula, kNumber } kind = Kind::kWords;
  std::string words = {};                      // kWords
  std::optional<symbolic::Expr> formula = {};  // kFormula
  Real number = 0;                             // kNumber
};
using Pieces = std::vector<Piece>;

struct ReportLine {
  Pieces text;
  Pieces how = {};  // may be empty
};

// The pieces in Unicode, the numbers as Num writes them: the text and Markdown form.
std::string UnicodeText(const Pieces& pieces);

// The right side of a line y = m·x + q in closed form, as a teacher writes it: -x + 2,
// -π/2·x - 1/2, 2x/3.
Pieces ExactLinePieces(const symbolic::Expr& m, const symbolic::Expr& q);

// A sign chart as a table, as a teacher draws it: the header's cells alternate the
// intervals (empty) and the columns' values; each row is a label and cells aligned
// with the header, signs with the minus of mathematics ("−"), a blank at a column where
// the row's factor does not vanish, the extrema and inflections marked in the last row
// of f' and f'' (those at the borders of the domain too).
struct ChartTable {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each starts with its label
  std::vector<std::string> mathml = {};        // each row's label as MathML, or empty
  std::vector<bool> outside = {};              // for each cell after the label: outside the domain
};

// The chart cut into parts side by side on the page, each at most `budget` wide with
// its label: cells(i) is the width of the cells of column i (from 1, after the label),
// label the label's. The parts split at an interval, which both repeat, so that each
// reads on its own; a chart that fits is one part.
std::vector<ChartTable> ChartParts(const ChartTable& chart, double budget, double label,
                                   const std::vector<double>& cells);

// The sections of a study, in its order; the graph is each writer's own and stands
// between the sections of the study and the Verifiche.
enum class SectionId {
  kDomain,
  kSymmetry,
  kAxes,
  kSign,
  kLimits,
  kFirstDerivative,
  kSecondDerivative,
  kChecks,
};

struct ReportSection {
  SectionId id;
  std::string title;
  std::vector<ReportLine> lines;
  std::vector<ChartTable> charts = {};
};

// The sections in the order of a study: Dominio, Simmetrie, Intersezioni con gli assi,
// Segno, Limiti e asintoti, Derivata prima, Derivata seconda, Verifiche (the Grafico is
// the writers' own), in the words of the table given.
std::vector<ReportSection> ReportSections(const Study& study,
                                          const Wording& wording = ItalianWording());

// A list longer than this (zeros, extrema, inflections, the intervals of the sign,
// the poles and their limits) is written as its first kReportListShown entries and one
// line saying how many more there are: the JSON keeps them all, so that the study of
// a function with thousands of poles stays a report a browser opens at once.
inline constexpr size_t kReportListShown = 60;
// That line: "Altri N non sono scritti qui: ...".
std::string MoreEntriesText(size_t more, const Wording& wording = ItalianWording());

// "(1; 10]": open and closed ends as given; ranges without ends given are open.
std::string IntervalText(const Range& r);

// The reading's warnings, each as one paragraph.
std::vector<std::string> WarningTexts(const Study& study);
// The opening paragraph: how the results were found and how precise they are.
std::string PrecisionText(const Study& study, const Wording& wording = ItalianWording());

}  // namespace curvatel::study
