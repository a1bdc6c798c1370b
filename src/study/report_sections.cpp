// The Italian wording of every section.
#include "study/report_sections.h"

#include "study/number_words.h"

namespace curvatel::study {
namespace {

// An empty list gives an empty string, which is why the sign, monotonicity and concavity lines
// test for emptiness before they join.
std::string Join(const std::vector<Range>& ranges) {
  std::string s;
  for (const Range& r : ranges) s += (s.empty() ? "" : " ∪ ") + IntervalText(r);
  return s;
}

// Points that share their reason on one line: "Massimo relativo in (0; 4)", "Massimi
// assoluti in (-4,71239; 1), (1,5708; 1)", so that a periodic function stays readable.
struct Item {
  std::string point;
  std::string how;
};

// Grouping goes by exact equality of how, adjacent or not, and a group stands where its first
// member was: reasons A, B, A give one line with points 1 and 3, then one with point 2. No items
// add no line, so a caller that wants a "nessuno" line pushes it itself.
void AddGrouped(std::vector<ReportLine>& lines, const std::string& one, const std::string& many,
                const std::vector<Item>& items) {
  std::vector<bool> done(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    if (done[i]) continue;
    std::string points;
    int count = 0;
    for (size_t j = i; j < items.size(); ++j) {
      if (done[j] || items[j].how != items[i].how) continue;
      done[j] = true;
      // count does two jobs: it puts the comma before the second point onwards, and its final
      // value picks the singular or plural label.
      points += (count++ > 0 ? ", " : "") + items[j].point;
    }
    lines.push_back({(count > 1 ? many : one) + " " + points, items[i].how});
  }
}

// The separator is a semicolon because numbers carry a decimal comma, as in (-4,71239; 1).
std::string PointText(Real x, Real y) {
  return "(" + Num(x) + "; " + Num(y) + ")";
}

// Any side not above 0 reads as -∞, so a vertical asymptote, whose side stays 0, must not be
// passed here.
std::string SideName(int side) {
  return side > 0 ? "per x → +∞" : "per x → -∞";
}

}  // namespace

// The brackets follow the included flags, which are false unless set: a gap from -10 to 0 with
// only fromIncluded set reads [-10; 0), while a range built from its two ends alone is open.
std::string IntervalText(const Range& r) {
  return std::string(r.fromIncluded ? "[" : "(") + Num(r.from) + "; " + Num(r.to) +
         (r.toIncluded ? "]" : ")");
}

// Sections appear in the order they are pushed, and the text writer numbers them by that position,
// so moving a block renumbers the report.
std::vector<ReportSection> ReportSections(const Study& st) {
  std::vector<ReportSection> sections;

  ReportSection domain{"Dominio", {}};
  const std::string how =
      "dove la funzione non ha valore: radice di un numero negativo, logaritmo di un numero non "
      "positivo, divisione per 0, potenza senza valore";
  // Both lists must be empty: a single isolated point without value already rules out the sentence
  // about the whole interval.
  if (st.gaps.empty() && st.points.empty()) {
    domain.lines.push_back(
        {"f è definita in tutto l'intervallo [" + Num(st.from) + "; " + Num(st.to) + "].", ""});
  } else {
    domain.lines.push_back({"D = " + Join(st.domainPieces), ""});
    for (const Range& g : st.gaps) {
      domain.lines.push_back({"f non è definita in " + IntervalText(g), how});
    }
    for (const Real x : st.points) {
      domain.lines.push_back({"f non è definita in x = " + Num(x), how});
    }
  }
  sections.push_back(domain);

  ReportSection symmetry{"Simmetrie", {}};
  symmetry.lines.push_back({st.parity == Parity::kEven  ? "f è pari."
                            : st.parity == Parity::kOdd ? "f è dispari."
                                                        : "f non è né pari né dispari.",
                            st.symmetryHow});
  symmetry.lines.push_back(
      {st.period ? "f è periodica, di periodo T = " + st.periodName + " ≈ " + Num(*st.period) + "."
                 : "Nessuna periodicità evidente.",
       st.periodHow});
  sections.push_back(symmetry);

  ReportSection axes{"Intersezioni con gli assi", {}};
  if (st.zeros.empty())
    axes.lines.push_back(
        {"Asse x: nessuna intersezione in [" + Num(st.from) + "; " + Num(st.to) + "].", ""});
  // zerosHow is read with the index of zeros, so it must hold one reason per zero in the same
  // order. With no zeros the grouping adds nothing and the line above stands alone.
  std::vector<Item> zeros;
  for (size_t i = 0; i < st.zeros.size(); ++i)
    zeros.push_back({PointText(st.zeros[i], 0), st.zerosHow[i]});
  AddGrouped(axes.lines, "Asse x:", "Asse x:", zeros);
  // The test is whether the intercept is set, not its value: f(0) = 0 still gives "Asse y: (0;
  // 0)", and only a missing value means that 0 is outside the domain.
  axes.lines.push_back(
      {st.yIntercept ? "Asse y: (0; " + Num(*st.yIntercept) + "), f(0) = " + Num(*st.yIntercept)
                     : "Asse y: nessuna intersezione, 0 non appartiene al dominio.",
       ""});
  sections.push_back(axes);

  ReportSection sign{"Segno", {}};
  std::vector<Range> positive;
  std::vector<Range> negative;
  // Only the two ends are copied, so these intervals print with round brackets. Any sign not above
  // 0 counts as negative.
  for (const SignPiece& p : st.sign) (p.sign > 0 ? positive : negative).push_back({p.from, p.to});
  sign.lines.push_back(
      {positive.empty() ? "f non è mai positiva." : "f > 0 in " + Join(positive), ""});
  sign.lines.push_back(
      {negative.empty() ? "f non è mai negativa." : "f < 0 in " + Join(negative), ""});
  if (!st.sign.empty()) {
    // Index 0 is the positive line and 1 the negative one, so they must stay the first two pushed.
    // The reason goes under the first that names an interval: for a function that is negative
    // everywhere, index 1.
    sign.lines[positive.empty() ? 1 : 0].how =
        "il segno di f in un punto interno di ogni intervallo fra zeri e punti esclusi";
  }
  sections.push_back(sign);

  ReportSection limits{"Limiti e asintoti", {}};
  for (const Limit& l : st.limits) limits.lines.push_back({l.text, l.how});
  std::string vertical;
  for (const Asymptote& a : st.vertical)
    vertical += (vertical.empty() ? "" : "; ") + ("x = " + Num(a.x));
  limits.lines.push_back({"Asintoti verticali: " + (vertical.empty() ? "nessuno" : vertical), ""});
  // The same line on both sides is one asymptote for x → ±∞.
  const auto both = [](const std::vector<Asymptote>& list) {
    // The comparison is exact and ignores side, so it relies on the two entries being one per
    // direction. Values q = 0 and 0 merge into one line; q = 1 and -1 stay two.
    return list.size() == 2 && list[0].m == list[1].m && list[0].q == list[1].q;
  };
  std::string horizontal;
  for (const Asymptote& a : st.horizontal) {
    horizontal += (horizontal.empty() ? "" : "; ") + ("y = " + Num(a.q) + " " + SideName(a.side));
  }
  // This replaces the text built in the loop, which already names the line once per side.
  if (both(st.horizontal)) horizontal = "y = " + Num(st.horizontal[0].q) + " per x → ±∞";
  limits.lines.push_back(
      {"Asintoti orizzontali: " + (horizontal.empty() ? "nessuno" : horizontal), ""});
  if (st.oblique.empty()) {
    limits.lines.push_back({"Asintoti obliqui: nessuno", ""});
  } else if (both(st.oblique)) {
    // The merged line makes its reason from m and q, since each entry's own how belongs to one
    // side. substr(4) cuts the leading "y = " of the equation by byte count, so it depends on how
    // LineEquation begins.
    limits.lines.push_back(
        {"Asintoto obliquo: " + LineEquation(st.oblique[0].m, st.oblique[0].q) + " per x → ±∞",
         "f(x)/x → " + Num(st.oblique[0].m) + " e f(x) - " +
             LineEquation(st.oblique[0].m, 0).substr(4) + " → " + Num(st.oblique[0].q) +
             " per x → ±∞"});
  } else {
    for (const Asymptote& a : st.oblique) {
      limits.lines.push_back(
          {"Asintoto obliquo: " + LineEquation(a.m, a.q) + " " + SideName(a.side), a.how});
    }
  }
  sections.push_back(limits);

  ReportSection first{"Derivata prima", {}};
  first.lines.push_back(
      {st.increasing.empty() ? "f non è mai crescente." : "f crescente in " + Join(st.increasing),
       ""});
  first.lines.push_back({st.decreasing.empty() ? "f non è mai decrescente."
                                               : "f decrescente in " + Join(st.decreasing),
                         ""});
  if (!st.increasing.empty() || !st.decreasing.empty()) {
    // As with the sign, the index picks the increasing line (0) or the decreasing one (1),
    // whichever first names an interval; the guard ensures that one does.
    first.lines[st.increasing.empty() ? 1 : 0].how =
        "il segno di f' fra un punto in cui f' cambia segno e il successivo";
  }
  if (st.maxima.empty()) first.lines.push_back({"Massimi: nessuno", ""});
  // Two passes put absolute maxima before relative ones whatever their x: a relative maximum at x
  // = 1 is listed after an absolute one at x = 3. A pass that finds none adds no line.
  for (const bool absolute : {true, false}) {
    std::vector<Item> items;
    for (const Extremum& e : st.maxima) {
      if (e.absolute == absolute) items.push_back({PointText(e.x, e.y), e.how});
    }
    AddGrouped(first.lines, absolute ? "Massimo assoluto in" : "Massimo relativo in",
               absolute ? "Massimi assoluti in" : "Massimi relativi in", items);
  }
  if (st.minima.empty()) first.lines.push_back({"Minimi: nessuno", ""});
  for (const bool absolute : {true, false}) {
    std::vector<Item> items;
    for (const Extremum& e : st.minima) {
      if (e.absolute == absolute) items.push_back({PointText(e.x, e.y), e.how});
    }
    AddGrouped(first.lines, absolute ? "Minimo assoluto in" : "Minimo relativo in",
               absolute ? "Minimi assoluti in" : "Minimi relativi in", items);
  }
  sections.push_back(first);

  ReportSection second{"Derivata seconda", {}};
  second.lines.push_back({st.concaveUp.empty()
                              ? "f non ha la concavità verso l'alto in alcun intervallo."
                              : "Concavità verso l'alto in " + Join(st.concaveUp),
                          ""});
  second.lines.push_back({st.concaveDown.empty()
                              ? "f non ha la concavità verso il basso in alcun intervallo."
                              : "Concavità verso il basso in " + Join(st.concaveDown),
                          ""});
  if (!st.concaveUp.empty() || !st.concaveDown.empty()) {
    // The same index rule again: 0 is the upward line, 1 the downward one, so both must be pushed
    // before the reason is set.
    second.lines[st.concaveUp.empty() ? 1 : 0].how =
        "il segno di f'' fra un punto in cui f'' cambia segno e il successivo";
  }
  if (st.inflections.empty()) second.lines.push_back({"Flessi: nessuno", ""});
  std::vector<Item> flexes;
  for (const Inflection& i : st.inflections) flexes.push_back({PointText(i.x, i.y), i.how});
  AddGrouped(second.lines, "Flesso in", "Flessi in", flexes);
  sections.push_back(second);
  return sections;
}

}  // namespace curvatel::study
