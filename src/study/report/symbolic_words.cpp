// Each exact value is written with its decimal after it, as a textbook gives it.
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

// Gives the one-line Unicode spelling used in the text lines. ExactWithDecimal and the y-intercept
// test compare it, as a string, with Num's decimal to decide whether the exact form adds anything.
std::string U(const Expr& e) {
  return symbolic::Format(e, Notation::kUnicode);
}

// Titles are matched letter for letter, so they must be spelled as ReportSections spells them; a
// title not found gives nullptr and the caller skips that part. The pointer goes into the vector
// itself and holds as long as no section is added or removed, which is why AddSymbolicParts
// changes just the lines and charts inside the sections.
ReportSection* Find(std::vector<ReportSection>& sections, const std::string& title) {
  for (ReportSection& s : sections) {
    if (s.title == title) return &s;
  }
  return nullptr;
}

// Fills both forms of the same line: text for the plain writers, mathml for HTML. HtmlPiece writes
// mathml without escaping it, so name must hold no markup characters.
ReportLine Formula(const std::string& name, const Expr& e, const std::string& how) {
  ReportLine line;
  line.text = name + " = " + U(e);
  line.how = how;
  line.mathml = name + " = " + symbolic::MathMl(e);
  return line;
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
ChartTable Table(const std::string& title, const symbolic::SignChart& c, const Study& study,
                 symbolic::ChartOf of) {
  ChartTable t;
  t.title = title + (c.overInterval ? " su [" + Num(study.from) + "; " + Num(study.to) + "]" : "");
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

// Joins the points that have an exact x, adding y where it is known too. The result is empty when
// no point has an exact x, and the callers then leave out the whole line.
std::string Points(const std::vector<ExactPoint>& points) {
  std::string s;
  for (const ExactPoint& p : points) {
    if (!p.x) continue;
    if (!s.empty()) s += "; ";
    s += "x = " + ExactWithDecimal(*p.x);
    if (p.y) s += ", y = " + ExactWithDecimal(*p.y);
  }
  return s;
}

// How the exact points of a line were confirmed, each way once: "f' vale 0 nel valore
// esatto a 50 cifre; l'argomento del valore assoluto vale 0 nel valore esatto". The
// kind of the point (corner or cusp) is the numeric line's, said there once.
std::string PointsHow(const std::vector<ExactPoint>& points, const std::string& zero) {
  bool seen[3] = {false, false, false};
  std::string how;
  for (const ExactPoint& p : points) {
    const int k = static_cast<int>(p.why);
    if (!p.x || seen[k]) continue;
    seen[k] = true;
    const std::string part =
        p.why == ExactWhy::kZero     ? zero + " vale 0 nel valore esatto a 50 cifre"
        : p.why == ExactWhy::kBorder ? "estremo del dominio su ℝ"
                                     : "l'argomento del valore assoluto vale 0 nel "
                                       "valore esatto";
    how += (how.empty() ? "" : "; ") + part;
  }
  return how;
}

}  // namespace

std::string ExactWithDecimal(const Expr& e) {
  const std::string exact = U(e);
  const std::optional<double> v = symbolic::ValueOf(e);
  // Without a numeric value there is nothing to set beside the exact form.
  if (!v) return exact;
  const std::string decimal = Num(*v);
  // The decimal is dropped when both spellings agree, and for an integer even if Num spells it
  // differently; √2 passes both tests and keeps its decimal.
  if (decimal == exact || (e.op == symbolic::Op::kNumber && symbolic::IsInteger(e.value))) {
    return exact;
  }
  return exact + " ≈ " + decimal;
}

void AddSymbolicParts(const Study& study, std::vector<ReportSection>& sections) {
  const SymbolicPart& part = study.symbolic;
  const symbolic::SymbolicStudy& s = part.study;
  ReportSection* domain = Find(sections, "Dominio");
  if (domain == nullptr) return;
  if (!s.available) {
    domain->lines.push_back({"Formule e valori esatti: non dati", s.why, ""});
    return;
  }
  // The function itself in mathematical notation, beside the text as typed in the title.
  domain->lines.insert(domain->lines.begin(), Formula("f(x)", s.f, ""));
  std::string conditions;
  for (const symbolic::Condition& c : s.domain.conditions) {
    conditions += (conditions.empty() ? "" : "; ") + symbolic::ConditionText(c);
  }
  domain->lines.push_back(
      {"Condizioni di esistenza: " + (conditions.empty() ? "nessuna" : conditions), "", ""});
  if (s.domain.solved) {
    domain->lines.push_back({"Su ℝ: " + symbolic::DomainText(s.domain),
                             "su ℝ, dalle condizioni risolte esattamente; le altre voci sono "
                             "calcolate su [" +
                                 Num(study.from) + "; " + Num(study.to) + "]",
                             ""});
  }
  if (ReportSection* axes = Find(sections, "Intersezioni con gli assi")) {
    std::string zeros;
    for (const std::optional<Expr>& z : part.zeros) {
      if (z) zeros += (zeros.empty() ? "" : "; ") + ("x = " + ExactWithDecimal(*z));
    }
    // Beside the zeros they confirm, before the y-intercept.
    if (!zeros.empty()) {
      auto at = std::find_if(axes->lines.begin(), axes->lines.end(),
                             [](const ReportLine& l) { return l.text.starts_with("Asse y:"); });
      axes->lines.insert(at,
                         {"Zeri esatti: " + zeros, "f vale 0 nel valore esatto a 50 cifre", ""});
    }
    // The y-intercept's exact value goes into its own line rather than a second one,
    // and only where it says more than the decimal (√3, not 4).
    if (part.yIntercept && study.yIntercept && U(*part.yIntercept) != Num(*study.yIntercept)) {
      for (ReportLine& line : axes->lines) {
        if (!line.text.starts_with("Asse y: (0; ")) continue;
        line.text = "Asse y: (0; " + U(*part.yIntercept) +
                    "), f(0) = " + ExactWithDecimal(*part.yIntercept);
      }
    }
  }
  if (ReportSection* sign = Find(sections, "Segno")) {
    if (s.signChart)
      sign->charts.push_back(
          Table("Schema dei segni di f", *s.signChart, study, symbolic::ChartOf::kFunction));
  }
  if (ReportSection* limits = Find(sections, "Limiti e asintoti")) {
    // All the limits the rules decide on one line, each with the form it met, so that
    // they stand as the confirmation of the values above without doubling the section.
    ReportLine rules{"Dalle regole: ", "", "Dalle regole: "};
    bool any = false;
    for (const symbolic::ExactLimit& l : s.limits) {
      const std::string where =
          l.atInfinity ? Infinity(l.side) : U(l.x->value) + (l.side > 0 ? "⁺" : "⁻");
      const std::string value = l.none    ? ": il limite non esiste"
                                : l.value ? " = " + ExactWithDecimal(*l.value)
                                          : " = " + Infinity(l.infinite);
      const std::string form = l.form.empty() ? "" : " (forma " + l.form + ")";
      const std::string separator = any ? "; " : "";
      rules.text += separator + "lim_{x→" + where + "} f(x)" + value + form;
      rules.mathml += separator + "<math><munder><mi>lim</mi><mrow><mi>x</mi><mo>→</mo><mn>" +
                      where +
                      "</mn></mrow></munder><mi>f</mi><mo stretchy=\"false\">(</mo><mi>x</mi><mo "
                      "stretchy=\"false\">)</mo></math>" +
                      value + form;
      any = true;
    }
    if (any) limits->lines.push_back(rules);
    // The asymptotes in closed form, each with the sides it holds on.
    std::vector<std::pair<std::string, std::vector<int>>> lines;
    const auto note = [&](const std::string& text, int side) {
      for (auto& [t, sides] : lines) {
        if (t == text) {
          sides.push_back(side);
          return;
        }
      }
      lines.push_back({text, {side}});
    };
    for (const std::optional<Expr>& v : part.vertical) {
      if (v) note("x = " + ExactWithDecimal(*v), 0);
    }
    for (size_t i = 0; i < part.horizontal.size(); ++i) {
      if (part.horizontal[i]) note("y = " + U(*part.horizontal[i]), study.horizontal[i].side);
    }
    for (size_t i = 0; i < part.oblique.size(); ++i) {
      const ExactPoint& mq = part.oblique[i];
      if (mq.x && mq.y) {
        const Expr line = symbolic::Add(symbolic::Mul(*mq.x, symbolic::X()), *mq.y);
        note("y = " + U(symbolic::Textbook(line)), study.oblique[i].side);
      }
    }
    std::string asymptotes;
    for (const auto& [text, sides] : lines) {
      const char* where = sides[0] == 0      ? ""
                          : sides.size() > 1 ? " per x → ±∞"
                          : sides[0] > 0     ? " per x → +∞"
                                             : " per x → -∞";
      asymptotes += (asymptotes.empty() ? "" : "; ") + text + where;
    }
    if (!asymptotes.empty()) limits->lines.push_back({"Asintoti esatti: " + asymptotes, "", ""});
  }
  if (ReportSection* first = Find(sections, "Derivata prima")) {
    if (s.first) {
      first->lines.insert(
          first->lines.begin(),
          Formula("f'(x)", *s.first,
                  "con le regole di derivazione, verificata con i rapporti incrementali"));
    }
    const std::string max = Points(part.maxima);
    const std::string min = Points(part.minima);
    if (!max.empty())
      first->lines.push_back({"Massimi esatti: " + max, PointsHow(part.maxima, "f'"), ""});
    if (!min.empty())
      first->lines.push_back({"Minimi esatti: " + min, PointsHow(part.minima, "f'"), ""});
    if (s.firstChart)
      first->charts.push_back(Table("Schema dei segni di f'", *s.firstChart, study,
                                    symbolic::ChartOf::kFirstDerivative));
  }
  if (ReportSection* second = Find(sections, "Derivata seconda")) {
    if (s.second) {
      second->lines.insert(
          second->lines.begin(),
          Formula("f''(x)", *s.second, "derivata di f'(x), verificata con le differenze seconde"));
    }
    const std::string flex = Points(part.inflections);
    if (!flex.empty())
      second->lines.push_back(
          {"Flessi esatti: " + flex, "f'' vale 0 nel valore esatto a 50 cifre", ""});
    if (s.secondChart)
      second->charts.push_back(Table("Schema dei segni di f''", *s.secondChart, study,
                                     symbolic::ChartOf::kSecondDerivative));
  }
}

}  // namespace curvatel::study
