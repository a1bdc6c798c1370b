// The Italian wording of every section.
#include "study/report/report_sections.h"

#include <algorithm>
#include <cmath>

#include "pc/cp437.h"
#include "study/report/number_words.h"
#include "study/report/reading_words.h"
#include "study/report/symbolic_words.h"

namespace curvatel::study {

std::string MoreEntriesText(size_t more) {
  return "Altri " + std::to_string(more) +
         " elementi dell'elenco non sono scritti qui: il resoconto in formato JSON li riporta "
         "tutti.";
}

namespace {

// The first kReportListShown entries of a list.
template <typename T>
std::vector<T> Shown(const std::vector<T>& list) {
  return list.size() > kReportListShown
             ? std::vector<T>(list.begin(), list.begin() + kReportListShown)
             : list;
}

// The line on the entries of a list of `total` left out, where there are any.
void AddMore(std::vector<ReportLine>& lines, size_t total) {
  if (total > kReportListShown) lines.push_back({MoreEntriesText(total - kReportListShown), ""});
}

// Intervals where one thing holds in each, not on their union: "(a; b), in (c; d) e in
// (e; f)"; a list cut short ends in ", …" (the line on the others follows it).
std::string EachOf(const std::vector<Range>& all) {
  const std::vector<Range> ranges = Shown(all);
  const bool cut = ranges.size() < all.size();
  std::string s;
  for (size_t i = 0; i < ranges.size(); ++i) {
    s += (i == 0                           ? ""
          : i + 1 == ranges.size() && !cut ? " e in "
                                           : ", in ") +
         IntervalText(ranges[i]);
  }
  return cut ? s + ", …" : s;
}

std::string Join(const std::vector<Range>& ranges) {
  std::string s;
  for (const Range& r : Shown(ranges)) s += (s.empty() ? "" : " ∪ ") + IntervalText(r);
  return ranges.size() > kReportListShown ? s + " ∪ …" : s;
}

// Points that share their reason on one line: "Massimo relativo in (0; 4)", "Massimi
// assoluti in (-4,71239; 1), (1,5708; 1)", so that a periodic function stays readable;
// the first kReportListShown of them, and the line on the others.
struct Item {
  std::string point;
  std::string how;
};

void AddGrouped(std::vector<ReportLine>& lines, const std::string& one, const std::string& many,
                const std::vector<Item>& all) {
  const std::vector<Item> items = Shown(all);
  std::vector<bool> done(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    if (done[i]) continue;
    std::string points;
    int count = 0;
    for (size_t j = i; j < items.size(); ++j) {
      if (done[j] || items[j].how != items[i].how) continue;
      done[j] = true;
      points += (count++ > 0 ? ", " : "") + items[j].point;
    }
    lines.push_back({(count > 1 ? many : one) + " " + points, items[i].how});
  }
  AddMore(lines, all.size());
}

std::string PointText(Real x, Real y) {
  return "(" + Num(x) + "; " + Num(y) + ")";
}

std::string SideName(int side) {
  return side > 0 ? "per x → +∞" : "per x → -∞";
}

// "2⁺", "+∞": where the limit is taken.
std::string Where(const Limit& l) {
  return l.atInfinity ? Infinity(l.side) : Side(l.x, l.side);
}

// "2π", "π/2".
std::string PeriodName(const Period& p) {
  return (p.numerator == 1 ? "" : std::to_string(p.numerator)) + "π" +
         (p.denominator == 1 ? "" : "/" + std::to_string(p.denominator));
}

// f at a point of a limit's values: "f(2) = 3", "f(2) senza valore", "f(2) oltre il
// campo dei numeri".
std::string ValueAt(const std::string& x, const Point& p) {
  if (p.Finite()) return "f(" + x + ") = " + Num(p.y);
  if (p.Defined()) return "f(" + x + ") oltre il campo dei numeri";
  return "f(" + x + ") senza valore";
}

// The values of f at the three points, each written as its distance from the place of
// a limit at a point (f(1 + 2·10⁻⁸)), so that points very close to it stay apart on
// paper.
std::string Approach(const Limit& l) {
  std::string s;
  for (int k = 0; k < 3; ++k) {
    const Point& p = l.probes[k];
    if (k > 0) s += ", ";
    std::string x = Num(p.x);
    if (!l.atInfinity) {
      const Real d = p.x - l.x;
      x = Num(l.x) + (d < 0 ? " - " : " + ") + Num(std::fabs(d));
    }
    s += ValueAt(x, p);
  }
  return s;
}

ReportLine LimitLine(const Limit& l, const std::optional<Period>& period) {
  const std::string where = Where(l);
  const std::string values = "valori: " + Approach(l);
  switch (l.outcome) {
    case LimitOutcome::kFinite:
      return {"f(x) → " + Num(*l.value) + " per x → " + where, values};
    case LimitOutcome::kInfinite:
      return {"f(x) → " + Infinity(l.infinite) + " per x → " + where, values};
    case LimitOutcome::kOscillating:
      return {"Per x → " + where + " il limite non esiste: f oscilla" +
                  (l.bounded ? " fra " + Num(l.low) + " e " + Num(l.high)
                   : period  ? " senza essere limitata"
                             : ", con oscillazioni sempre più ampie") +
                  (period ? ", di periodo T = " + PeriodName(*period) : ""),
              values + "; fra questi punti f sale e scende più volte, sempre di nuovo"};
    case LimitOutcome::kUndecided:
      return {"Per x → " + where + " i valori calcolati non bastano a decidere il limite.",
              values + ": cambiano sempre più lentamente, senza fermarsi su un valore"};
    case LimitOutcome::kNone:
      return {"f(x) non tende a un limite per x → " + where, values};
    case LimitOutcome::kUndefined:
      return {"f non è definita per x → " + where + ": non ha senso il limite", values};
  }
  return {};
}

std::string ZeroHow(const Zero& z) {
  const std::string change = z.signBefore < 0 ? "- a +" : "+ a -";
  switch (z.kind) {
    case ZeroKind::kCrossing:
      return (z.atSample ? "f vale 0 e cambia segno da " : "f cambia segno da ") + change;
    case ZeroKind::kTouch:
      return "f vale 0 e non cambia segno: tocca l'asse x";
    case ZeroKind::kAtDomainBorder:
      return "f vale 0 al bordo del dominio";
    case ZeroKind::kValue:
      return "f vale 0";
    case ZeroKind::kExtremum:
      return std::string("f tocca l'asse x senza cambiare segno (") +
             (z.signBefore < 0 ? "massimo" : "minimo") + ")";
  }
  return "";
}

std::string ExtremumHow(const Extremum& e, bool max) {
  const std::string change = max ? "f' cambia segno da + a -" : "f' cambia segno da - a +";
  switch (e.kind) {
    case ExtremumKind::kStationary:
      return change + ", f' = 0";
    case ExtremumKind::kCorner:
      return "f non è derivabile (punto angoloso); " + change;
    case ExtremumKind::kCusp:
      return "f non è derivabile (cuspide: f' → ±∞ ai due lati, con segni opposti); " + change;
    case ExtremumKind::kDomainBorder: {
      // A maximum where the domain lies to the right: f decreases from it.
      const bool grows = (e.domainSide > 0) != max;
      return std::string("estremo del dominio: f ") + (grows ? "cresce" : "decresce") +
             (e.domainSide > 0 ? " a destra del punto" : " a sinistra del punto") +
             (e.verticalHalfTangent ? "; semitangente verticale (f' infinita)" : "");
    }
  }
  return "";
}

std::string InflectionHow(const Inflection& i, const Study& st) {
  const std::string change =
      std::string("f'' cambia segno da ") + (i.signBefore > 0 ? "+ a -" : "- a +");
  std::string how;
  switch (i.kind) {
    case InflectionKind::kSecondDerivativeZero:
      how = change + ", f'' = 0";
      break;
    case InflectionKind::kSecondDerivativeJump:
      how = change + " con un salto, senza annullarsi";
      break;
    case InflectionKind::kHorizontalTangent:
      how = change + ", f' = 0 e f'' = 0";
      break;
    case InflectionKind::kVerticalTangent:
      how = change + "; f' → ∞ con lo stesso segno ai due lati";
      break;
  }
  if (i.uncertainty > st.xTolerance) how += "; x è nota a meno di " + Num(i.uncertainty);
  return how;
}

std::string KinkName(KinkKind kind) {
  switch (kind) {
    case KinkKind::kCorner:
      return "Punto angoloso in";
    case KinkKind::kCusp:
      return "Cuspide in";
    case KinkKind::kVertical:
      return "Flesso a tangente verticale in";
  }
  return "";
}

std::string KinkHow(KinkKind kind) {
  switch (kind) {
    case KinkKind::kCorner:
      return "f è continua ma le derivate destra e sinistra sono diverse";
    case KinkKind::kCusp:
      return "f è continua, f' → +∞ da un lato e -∞ dall'altro";
    case KinkKind::kVertical:
      return "f è continua, f' → ∞ con lo stesso segno ai due lati";
  }
  return "";
}

// The operand of a failing operation as typed, blanks and one pair of parentheses around
// the whole of it left out.
std::string Operand(const Study& st, const NoValue& r) {
  const std::string_view typed = st.function.View();
  if (r.first < 1 || r.last < r.first || r.last > static_cast<int>(typed.size())) return "";
  std::string op(
      typed.substr(static_cast<size_t>(r.first - 1), static_cast<size_t>(r.last - r.first + 1)));
  while (!op.empty() && op.back() == ' ') op.pop_back();
  while (!op.empty() && op.front() == ' ') op.erase(0, 1);
  if (op.size() >= 2 && op.front() == '(' && op.back() == ')') {
    int depth = 0;
    bool encloses = true;
    for (size_t i = 0; i < op.size(); ++i) {
      depth += op[i] == '(' ? 1 : op[i] == ')' ? -1 : 0;
      if (depth == 0 && i + 1 < op.size()) encloses = false;
    }
    if (encloses) op = op.substr(1, op.size() - 2);
  }
  return pc::Cp437ToUtf8(op);
}

// Which condition fails where f has no value: "divisione per 0: x-1 = 0".
std::string NoValueHow(const Study& st, const NoValue& r) {
  const std::string op = Operand(st, r);
  const auto with = [&](const char* what, const char* condition) {
    return op.empty() ? std::string(what) : std::string(what) + ": " + op + condition;
  };
  switch (r.kind) {
    case NoValueKind::kDivisorZero:
      return with("divisione per 0", " = 0");
    case NoValueKind::kRootOfNegative:
      return with("radice quadrata di un numero negativo", " < 0");
    case NoValueKind::kLogOfNotPositive:
      return with("logaritmo di un numero non positivo", " ≤ 0");
    case NoValueKind::kZeroBase:
      return with("potenza di base 0 con esponente non positivo", " = 0");
    case NoValueKind::kNegativeBase:
      return with("potenza di base negativa con esponente non intero", " < 0");
    case NoValueKind::kUnknown:
      break;
  }
  return "dove la funzione non ha valore: radice di un numero negativo, logaritmo di un numero "
         "non positivo, divisione per 0, potenza senza valore";
}

std::string SymmetryHow(const Study& st) {
  switch (st.parity) {
    case Parity::kEven:
      return "f(-x) = f(x) in " + std::to_string(st.parityPairs) +
             " coppie di punti: grafico simmetrico rispetto all'asse y";
    case Parity::kOdd:
      return "f(-x) = -f(x) in " + std::to_string(st.parityPairs) +
             " coppie di punti: grafico simmetrico rispetto all'origine";
    case Parity::kNone:
      break;
  }
  return "f(-x) è diversa sia da f(x) sia da -f(x) in almeno un punto";
}

}  // namespace

std::string IntervalText(const Range& r) {
  return std::string(r.fromIncluded ? "[" : "(") + Num(r.from) + "; " + Num(r.to) +
         (r.toIncluded ? "]" : ")");
}

std::vector<std::string> WarningTexts(const Study& st) {
  std::vector<std::string> texts;
  for (const ReadingWarning w : st.warnings) texts.push_back(WarningText(w, st.advised));
  return texts;
}

std::string PrecisionText(const Study& st) {
  return "I risultati sono stime numeriche sull'intervallo [" + Num(st.from) + "; " + Num(st.to) +
         "], calcolate valutando la funzione in " + std::to_string(st.samples) +
         " punti e raffinando ogni punto notevole finché x è nota a meno di " + Num(st.xTolerance) +
         " (un miliardesimo dell'ampiezza dell'intervallo); " +
         "i limiti sono stimati valutando f sempre più vicino al punto o sempre più " +
         "lontano dall'origine.";
}

// The sections, one procedure each.
namespace {

ReportSection DomainSection(const Study& st) {
  ReportSection domain{"Dominio", {}};
  const std::string how =
      "dove la funzione non ha valore: radice di un numero negativo, logaritmo di un numero non "
      "positivo, divisione per 0, potenza senza valore";
  if (st.domainPieces.empty()) {
    domain.lines.push_back({"f non è definita in alcun punto dell'intervallo [" + Num(st.from) +
                                "; " + Num(st.to) + "].",
                            st.gapReasons.empty() ? how : NoValueHow(st, st.gapReasons.front())});
  } else if (st.gaps.empty() && st.points.empty()) {
    domain.lines.push_back(
        {"f è definita in tutto l'intervallo [" + Num(st.from) + "; " + Num(st.to) + "].", ""});
  } else {
    domain.lines.push_back({"D = " + Join(st.domainPieces), ""});
    AddMore(domain.lines, st.domainPieces.size());
    for (size_t i = 0; i < std::min(st.gaps.size(), kReportListShown); ++i) {
      domain.lines.push_back({"f non è definita in " + IntervalText(st.gaps[i]),
                              i < st.gapReasons.size() ? NoValueHow(st, st.gapReasons[i]) : how});
    }
    AddMore(domain.lines, st.gaps.size());
    for (size_t i = 0; i < std::min(st.points.size(), kReportListShown); ++i) {
      domain.lines.push_back(
          {"f non è definita in x = " + Num(st.points[i]),
           i < st.pointReasons.size() ? NoValueHow(st, st.pointReasons[i]) : how});
    }
    AddMore(domain.lines, st.points.size());
  }
  for (const Range& r : Shown(st.beyondRange)) {
    domain.lines.push_back(
        {(r.from == r.to ? "In x = " + Num(r.from) : "In " + IntervalText(r)) +
             " f va oltre il campo dei numeri del programma: |f(x)| > 1,7·10³⁸.",
         "il programma non ne calcola il valore; nessuno zero, massimo o minimo è cercato lì"});
  }
  AddMore(domain.lines, st.beyondRange.size());
  return domain;
}

ReportSection SymmetrySection(const Study& st) {
  ReportSection symmetry{"Simmetrie", {}};
  symmetry.lines.push_back({st.parity == Parity::kEven  ? "f è pari."
                            : st.parity == Parity::kOdd ? "f è dispari."
                                                        : "f non è né pari né dispari.",
                            SymmetryHow(st)});
  if (st.period) {
    symmetry.lines.push_back(
        {"f è periodica, di periodo T = " + PeriodName(*st.period) + " ≈ " + Num(st.period->value) +
             ".",
         "f(x + T) = f(x) e f(x - T) = f(x) in " + std::to_string(st.period->compared / 2) +
             " punti; nessun periodo più breve fra le frazioni di 2π provate"});
  } else {
    symmetry.lines.push_back({"Nessuna periodicità evidente.", ""});
  }
  return symmetry;
}

ReportSection AxesSection(const Study& st) {
  ReportSection axes{"Intersezioni con gli assi", {}};
  if (st.zeros.empty() && st.zeroOn.empty())
    axes.lines.push_back(
        {"Asse x: nessuna intersezione in [" + Num(st.from) + "; " + Num(st.to) + "].", ""});
  if (!st.zeroOn.empty())
    axes.lines.push_back({"Asse x: f = 0 in " + Join(st.zeroOn),
                          "f vale 0 in ogni punto calcolato dell'intervallo"});
  std::vector<Item> zeros;
  for (const Zero& z : st.zeros) zeros.push_back({PointText(z.x, 0), ZeroHow(z)});
  AddGrouped(axes.lines, "Asse x:", "Asse x:", zeros);
  axes.lines.push_back(
      {st.yIntercept ? "Asse y: (0; " + Num(*st.yIntercept) + "), f(0) = " + Num(*st.yIntercept)
                     : "Asse y: nessuna intersezione, 0 non appartiene al dominio.",
       ""});
  return axes;
}

ReportSection SignSection(const Study& st) {
  ReportSection sign{"Segno", {}};
  std::vector<Range> positive;
  std::vector<Range> negative;
  for (const SignPiece& p : st.sign) (p.sign > 0 ? positive : negative).push_back({p.from, p.to});
  const std::string how =
      "il segno di f in un punto interno di ogni intervallo fra zeri e punti esclusi";
  sign.lines.push_back({positive.empty() ? "f non è mai positiva." : "f > 0 in " + Join(positive),
                        positive.empty() ? "" : how});
  AddMore(sign.lines, positive.size());
  sign.lines.push_back({negative.empty() ? "f non è mai negativa." : "f < 0 in " + Join(negative),
                        positive.empty() && !negative.empty() ? how : ""});
  AddMore(sign.lines, negative.size());
  return sign;
}

ReportSection LimitsSection(const Study& st) {
  ReportSection limits{"Limiti e asintoti", {}};
  for (const Limit& l : Shown(st.limits)) limits.lines.push_back(LimitLine(l, st.period));
  AddMore(limits.lines, st.limits.size());
  for (const Discontinuity& c : Shown(st.discontinuities)) {
    switch (c.kind) {
      case DiscontinuityKind::kRemovable:
        limits.lines.push_back(
            {"In x = " + Num(c.x) + " discontinuità eliminabile (un buco nel grafico)",
             "i limiti destro e sinistro valgono entrambi " + Num(c.right) +
                 ", ma f non è definita in " + Num(c.x)});
        break;
      case DiscontinuityKind::kJump:
        limits.lines.push_back({"In x = " + Num(c.x) + " discontinuità di prima specie (salto " +
                                    Num(c.right - c.left) + ")",
                                "limite sinistro " + Num(c.left) + ", limite destro " +
                                    Num(c.right) + ": finiti e diversi"});
        break;
      case DiscontinuityKind::kSecond:
        limits.lines.push_back({"In x = " + Num(c.x) + " discontinuità di seconda specie",
                                "almeno uno dei limiti destro e sinistro è infinito o non esiste"});
        break;
    }
  }
  AddMore(limits.lines, st.discontinuities.size());
  std::string vertical;
  for (const Asymptote& a : Shown(st.vertical))
    vertical += (vertical.empty() ? "" : "; ") + ("x = " + Num(a.x));
  limits.lines.push_back({"Asintoti verticali: " + (vertical.empty() ? "nessuno" : vertical), ""});
  AddMore(limits.lines, st.vertical.size());
  // The same line on both sides is one asymptote for x → ±∞.
  const auto both = [](const std::vector<Asymptote>& list) {
    return list.size() == 2 && list[0].m == list[1].m && list[0].q == list[1].q;
  };
  std::string horizontal;
  for (const Asymptote& a : st.horizontal) {
    horizontal += (horizontal.empty() ? "" : "; ") + ("y = " + Num(a.q) + " " + SideName(a.side));
  }
  if (both(st.horizontal)) horizontal = "y = " + Num(st.horizontal[0].q) + " per x → ±∞";
  limits.lines.push_back(
      {"Asintoti orizzontali: " + (horizontal.empty() ? "nessuno" : horizontal), ""});
  if (st.oblique.empty()) {
    limits.lines.push_back({"Asintoti obliqui: nessuno", ""});
  } else if (both(st.oblique)) {
    limits.lines.push_back(
        {"Asintoto obliquo: " + LineEquation(st.oblique[0].m, st.oblique[0].q) + " per x → ±∞",
         "f(x)/x → " + Num(st.oblique[0].m) + " e f(x) - " +
             LineEquation(st.oblique[0].m, 0).substr(4) + " → " + Num(st.oblique[0].q) +
             " per x → ±∞"});
  } else {
    for (const Asymptote& a : st.oblique) {
      const std::string mx = a.m == 1 ? "x" : a.m == -1 ? "(-x)" : Num(a.m) + "x";
      limits.lines.push_back(
          {"Asintoto obliquo: " + LineEquation(a.m, a.q) + " " + SideName(a.side),
           "f(x)/x → " + Num(a.m) + " e f(x) - " + mx + " → " + Num(a.q) + " per x → " +
               Infinity(a.side)});
    }
  }
  return limits;
}

ReportSection FirstDerivativeSection(const Study& st) {
  ReportSection first{"Derivata prima", {}};
  const std::string firstHow = "il segno di f' fra un punto in cui f' cambia segno e il successivo";
  first.lines.push_back(
      {st.increasing.empty() ? "f non è mai crescente." : "f crescente in " + EachOf(st.increasing),
       st.increasing.empty() ? "" : firstHow});
  AddMore(first.lines, st.increasing.size());
  first.lines.push_back({st.decreasing.empty() ? "f non è mai decrescente."
                                               : "f decrescente in " + EachOf(st.decreasing),
                         st.increasing.empty() && !st.decreasing.empty() ? firstHow : ""});
  AddMore(first.lines, st.decreasing.size());
  if (!st.constant.empty()) {
    first.lines.push_back({"f costante in " + EachOf(st.constant), "f' = 0"});
    AddMore(first.lines, st.constant.size());
  }
  if (st.maxima.empty()) first.lines.push_back({"Massimi: nessuno", ""});
  for (const bool absolute : {true, false}) {
    std::vector<Item> items;
    for (const Extremum& e : st.maxima) {
      if (e.absolute == absolute) items.push_back({PointText(e.x, e.y), ExtremumHow(e, true)});
    }
    AddGrouped(first.lines, absolute ? "Massimo assoluto in" : "Massimo relativo in",
               absolute ? "Massimi assoluti in" : "Massimi relativi in", items);
  }
  if (st.minima.empty()) first.lines.push_back({"Minimi: nessuno", ""});
  for (const bool absolute : {true, false}) {
    std::vector<Item> items;
    for (const Extremum& e : st.minima) {
      if (e.absolute == absolute) items.push_back({PointText(e.x, e.y), ExtremumHow(e, false)});
    }
    AddGrouped(first.lines, absolute ? "Minimo assoluto in" : "Minimo relativo in",
               absolute ? "Minimi assoluti in" : "Minimi relativi in", items);
  }
  std::vector<Item> level;
  for (const Inflection& i : st.inflections) {
    if (i.kind == InflectionKind::kHorizontalTangent) {
      level.push_back({PointText(i.x, i.y), "f' = 0 ma non cambia segno"});
    }
  }
  AddGrouped(first.lines, "Flesso a tangente orizzontale in", "Flessi a tangente orizzontale in",
             level);
  // A vertical tangent found with the concavity is a point without derivative too.
  std::vector<Item> upright;
  for (const Inflection& i : st.inflections) {
    bool listed = false;
    for (const Kink& k : st.kinks) listed = listed || (k.kind == KinkKind::kVertical && k.x == i.x);
    if (i.kind == InflectionKind::kVerticalTangent && !listed) {
      upright.push_back({PointText(i.x, i.y), KinkHow(KinkKind::kVertical)});
    }
  }
  AddGrouped(first.lines, "Flesso a tangente verticale in", "Flessi a tangente verticale in",
             upright);
  for (const KinkKind kind : {KinkKind::kCorner, KinkKind::kCusp, KinkKind::kVertical}) {
    std::vector<Item> kinks;
    for (const Kink& k : st.kinks) {
      if (k.kind == kind) kinks.push_back({PointText(k.x, k.y), KinkHow(kind)});
    }
    AddGrouped(first.lines, KinkName(kind), KinkName(kind), kinks);
  }
  return first;
}

ReportSection SecondDerivativeSection(const Study& st) {
  ReportSection second{"Derivata seconda", {}};
  const std::string secondHow =
      "il segno di f'' fra un punto in cui f'' cambia segno e il successivo";
  second.lines.push_back({st.concaveUp.empty()
                              ? "f non ha la concavità verso l'alto in alcun intervallo."
                              : "Concavità verso l'alto in " + EachOf(st.concaveUp),
                          st.concaveUp.empty() ? "" : secondHow});
  AddMore(second.lines, st.concaveUp.size());
  second.lines.push_back({st.concaveDown.empty()
                              ? "f non ha la concavità verso il basso in alcun intervallo."
                              : "Concavità verso il basso in " + EachOf(st.concaveDown),
                          st.concaveUp.empty() && !st.concaveDown.empty() ? secondHow : ""});
  AddMore(second.lines, st.concaveDown.size());
  if (st.inflections.empty()) second.lines.push_back({"Flessi: nessuno", ""});
  for (const InflectionKind kind :
       {InflectionKind::kSecondDerivativeZero, InflectionKind::kSecondDerivativeJump,
        InflectionKind::kHorizontalTangent, InflectionKind::kVerticalTangent}) {
    std::vector<Item> flexes;
    for (const Inflection& i : st.inflections) {
      if (i.kind == kind) flexes.push_back({PointText(i.x, i.y), InflectionHow(i, st)});
    }
    const bool horizontalTangent = kind == InflectionKind::kHorizontalTangent;
    const bool verticalTangent = kind == InflectionKind::kVerticalTangent;
    AddGrouped(second.lines,
               horizontalTangent ? "Flesso a tangente orizzontale in"
               : verticalTangent ? "Flesso a tangente verticale in"
                                 : "Flesso in",
               horizontalTangent ? "Flessi a tangente orizzontale in"
               : verticalTangent ? "Flessi a tangente verticale in"
                                 : "Flessi in",
               flexes);
  }
  return second;
}

}  // namespace

std::vector<ReportSection> ReportSections(const Study& st) {
  std::vector<ReportSection> sections = {DomainSection(st),
                                         SymmetrySection(st),
                                         AxesSection(st),
                                         SignSection(st),
                                         LimitsSection(st),
                                         FirstDerivativeSection(st),
                                         SecondDerivativeSection(st)};
  AddSymbolicParts(st, sections);
  return sections;
}

}  // namespace curvatel::study
