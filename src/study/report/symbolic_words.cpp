// The sign charts as tables, as a teacher draws them on the board.
#include "study/report/symbolic_words.h"

#include <algorithm>
#include <cmath>

#include "study/report/number_words.h"
#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/simplify.h"

namespace curvatel::study {
namespace {

using symbolic::Expr;
using symbolic::Notation;

std::string U(const Expr& e) {
  return symbolic::Format(e, Notation::kUnicode);
}

std::string Minus(std::string s) {
  std::string out;
  for (const char c : s) out += c == '-' ? std::string("−") : std::string(1, c);
  return out;
}

// The chart as a table: the header holds the columns' values at their cells. A sign
// at a column (the factor does not vanish there) is left blank, as on the board; the
// last row of f' and f'' marks every extremum or inflection the study found at a
// column, where the chart's own signs cannot (a border of the domain, a corner).
}  // namespace

ChartTable SignChartTable(const std::string& title, const std::string& on,
                          const symbolic::SignChart& c, const Study& study, symbolic::ChartOf of) {
  ChartTable t;
  t.title = title + (c.overInterval ? on + "[" + Num(study.from) + "; " + Num(study.to) + "]" : "");
  t.header.push_back("x");
  for (size_t i = 0; i < c.result.cells.size(); ++i) {
    t.header.push_back(i % 2 == 1 ? Minus(U(c.columns[i / 2].value)) : "");
  }
  const auto cell = [](const std::string& s, size_t i) {
    if (i % 2 == 1 && (s == "+" || s == "-")) return std::string();
    return s == "-" ? std::string("−") : s;
  };
  const auto add = [&](const symbolic::ChartRow& r) {
    std::vector<std::string> row{Minus(r.label)};
    for (size_t i = 0; i < r.cells.size(); ++i) row.push_back(cell(r.cells[i], i));
    t.rows.push_back(row);
    t.mathml.push_back(r.factor ? symbolic::MathMl(*r.factor) : "");
  };
  for (const symbolic::ChartRow& r : c.factors) add(r);
  add(c.result);
  if (!c.behaviour.label.empty()) {
    add(c.behaviour);
    std::vector<std::string>& marks = t.rows.back();
    const auto near = [](double a, double b) {
      return std::fabs(a - b) <= 1e-7 * (1 + std::fabs(a));
    };
    for (size_t k = 0; k < c.columns.size(); ++k) {
      std::string& mark = marks[1 + 2 * k + 1];
      if (!mark.empty()) continue;
      const double x = c.columns[k].approx;
      if (of == symbolic::ChartOf::kFirstDerivative) {
        for (const Extremum& e : study.maxima) mark = near(e.x, x) ? "max" : mark;
        for (const Extremum& e : study.minima) mark = near(e.x, x) ? "min" : mark;
      } else {
        for (const Inflection& i : study.inflections) mark = near(i.x, x) ? "F" : mark;
      }
    }
  }
  // An interval is outside the domain where the result has no sign; a column is, when
  // both its intervals are.
  const std::vector<std::string>& result = c.result.cells;
  for (size_t i = 0; i < result.size(); ++i) {
    const bool out = i % 2 == 0 ? result[i].empty()
                                : result[i - 1].empty() && result[i + 1].empty() &&
                                      (result[i].empty() || result[i] == "×");
    t.outside.push_back(out);
  }
  return t;
}

}  // namespace curvatel::study
