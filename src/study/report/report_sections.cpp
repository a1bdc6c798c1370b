// The sections of the report, one builder each, fed the record of its section and the
// wording table: each fact written once, its closed form first where the study
// confirmed one, the decimal after it; how each result was found and checked is
// gathered in the Verifiche at the end.
#include "study/report/report_sections.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pc/cp437.h"
#include "study/report/number_words.h"
#include "study/report/reading_words.h"
#include "study/report/symbolic_words.h"
#include "symbolic/domain.h"
#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/simplify.h"

namespace curvatel::study {

// Flattens pieces to one string, formulas in Unicode notation and numbers through Num. The text
// also serves as a comparison key: AddGrouped and DistinctHows merge reasons whose text is equal,
// and PointOf drops decimals that read the same as the closed form, so a change of formatting here
// changes what gets merged.
std::string UnicodeText(const Pieces& pieces) {
  std::string s;
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Kind::kWords:
        s += p.words;
        break;
      case Piece::Kind::kFormula:
        // Dereferenced without a check: a piece of kind kFormula must carry its formula, as those
        // built by Formula() do.
        s += symbolic::Format(*p.formula, symbolic::Notation::kUnicode);
        break;
      case Piece::Kind::kNumber:
        s += Num(p.number);
        break;
    }
  }
  return s;
}

std::string MoreEntriesText(size_t more, const Wording& w) {
  return Say(w, Phrase::kMoreEntries) + std::to_string(more) + Say(w, Phrase::kMoreEntriesEnd);
}

// Each bracket follows its own flag, so half-open intervals come out as "[0; 2)". Interval below
// builds the same text as pieces, and the two must stay in step.
std::string IntervalText(const Range& r) {
  return std::string(r.fromIncluded ? "[" : "(") + Num(r.from) + "; " + Num(r.to) +
         (r.toIncluded ? "]" : ")");
}

// One text for each warning, in the order of st.warnings, and the same advised text is handed to
// every call.
std::vector<std::string> WarningTexts(const Study& st) {
  std::vector<std::string> texts;
  for (const ReadingWarning w : st.warnings) texts.push_back(WarningText(w, st.advised));
  return texts;
}

// Two wordings that share the window, the sample count and the tolerance on x: the first where no
// symbolic study is available, the second where there is one.
std::string PrecisionText(const Study& st, const Wording& w) {
  using P = Phrase;
  const std::string window = "[" + Num(st.from) + "; " + Num(st.to) + "]";
  if (!st.symbolic.study.available) {
    return Say(w, P::kPrecisionNumeric) + window + Say(w, P::kPrecisionNumericSamples) +
           std::to_string(st.samples) + Say(w, P::kPrecisionTolerance) + Num(st.xTolerance) +
           Say(w, P::kPrecisionLimits);
  }
  return Say(w, P::kPrecisionExact) + window + Say(w, P::kPrecisionSamples) +
         std::to_string(st.samples) + Say(w, P::kPrecisionTolerance) + Num(st.xTolerance) +
         Say(w, P::kPrecisionChecks);
}

namespace {

using P = Phrase;
using symbolic::Expr;

// Builds a piece by position (kind, words, formula, number), as do the two builders after it, so
// reordering the fields of Piece would break all three.
Piece Words(std::string s) {
  return {Piece::Kind::kWords, std::move(s)};
}

Piece Formula(const Expr& e) {
  return {Piece::Kind::kFormula, "", e};
}

// The formula slot is filled with nullopt just to reach the number, which comes last in the
// aggregate.
Piece Number(Real v) {
  return {Piece::Kind::kNumber, "", std::nullopt, v};
}

// The two arguments must be different objects: inserting a vector's own range into itself is
// undefined behaviour.
void Append(Pieces& to, const Pieces& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// What every builder reads: the study and the words.
struct Context {
  // Held by reference, so a Context must not outlive the study and the wording it was built from;
  // ReportSections keeps it for the length of one call.
  const Study& st;
  const Wording& w;
  // S wraps the phrase in a piece to be appended to a line, while T gives the plain string, for
  // titles and for letters that are joined to other text.
  Piece S(P p) const { return Words(Say(w, p)); }
  const std::string& T(P p) const { return Say(w, p); }
};

// The first kReportListShown entries of a list.
template <typename T>
std::vector<T> Shown(const std::vector<T>& list) {
  // Returns a copy, whole when the list has exactly kReportListShown entries. Callers that cut a
  // list this way pass the full size to AddMore, which uses the same threshold, so the line on the
  // others appears exactly when something was cut.
  return list.size() > kReportListShown
             ? std::vector<T>(list.begin(), list.begin() + kReportListShown)
             : list;
}

// The line on the entries of a list of `total` left out, where there are any.
void AddMore(const Context& c, std::vector<ReportLine>& lines, size_t total) {
  // Takes the size of the full list, not of the shown one; passing the shown size would never
  // exceed the limit, and the line would be lost.
  if (total > kReportListShown) {
    lines.push_back({{Words(MoreEntriesText(total - kReportListShown, c.w))}});
  }
}

// The pieces form of IntervalText: the ends stay numbers instead of becoming text, so whoever
// renders the pieces can still tell them from words.
Pieces Interval(const Range& r) {
  return {Words(r.fromIncluded ? "[" : "("), Number(r.from), Words("; "), Number(r.to),
          Words(r.toIncluded ? "]" : ")")};
}

// The studied window [A; B], closed at both ends.
Pieces Window(const Study& st) {
  return Interval({st.from, st.to, true, true});
}

// Intervals where one thing holds in each, not on their union: "(a; b), in (c; d) e in
// (e; f)"; a list cut short ends in ", …" (the line on the others follows it).
Pieces EachOf(const Context& c, const std::vector<Range>& all) {
  // Works on the cut list and compares its size with the full one, because the cut changes the
  // last separator.
  const std::vector<Range> ranges = Shown(all);
  const bool cut = ranges.size() < all.size();
  Pieces s;
  for (size_t i = 0; i < ranges.size(); ++i) {
    // The closing "and" goes before the last interval, and only if the list is complete. Three
    // intervals give a, kEachIn, b, kAndIn, c; a cut list uses kEachIn throughout, since its last
    // shown interval is not the last one.
    if (i > 0) s.push_back(c.S(i + 1 == ranges.size() && !cut ? P::kAndIn : P::kEachIn));
    Append(s, Interval(ranges[i]));
  }
  if (cut) s.push_back(Words(", …"));
  return s;
}

// Writes a union, cut at kReportListShown with a trailing "∪ …". An empty list gives no pieces,
// which lets AddSplit append the result after a "never" phrase without a special case.
Pieces Join(const std::vector<Range>& ranges) {
  Pieces s;
  for (const Range& r : Shown(ranges)) {
    if (!s.empty()) s.push_back(Words(" ∪ "));
    Append(s, Interval(r));
  }
  if (ranges.size() > kReportListShown) s.push_back(Words(" ∪ …"));
  return s;
}

// An interval over ℝ is written open at both ends; an end that is absent stands for infinity on
// that side.
Pieces RealIntervalOf(const RealInterval& r) {
  return {Words("("), r.from ? Formula(r.from->value) : Words("-∞"), Words("; "),
          r.to ? Formula(r.to->value) : Words("+∞"), Words(")")};
}

// What holds on each of a list of intervals: their union (the sign of f) or each of
// them ("crescente in (a; b) e in (c; d)": a function increasing on each is not on their
// union).
struct Said {
  P in;     // "f crescente in "
  P never;  // "f non è mai crescente."
  P why;    // how the intervals on [A; B] were found
};

// The choice between union and separate intervals for lists found on [A; B]; RealListOf and
// PeriodListOf make the same choice inside their loops.
Pieces ListOf(const Context& c, const std::vector<Range>& ranges, bool joined) {
  return joined ? Join(ranges) : EachOf(c, ranges);
}

// Writes the list whole, without the cut of Join and EachOf, which is why AddSplit adds no line on
// further entries after it.
Pieces RealListOf(const Context& c, const std::vector<RealInterval>& list, bool joined) {
  Pieces s;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0)
      s.push_back(joined ? Words(" ∪ ") : c.S(i + 1 == list.size() ? P::kAndIn : P::kEachIn));
    Append(s, RealIntervalOf(list[i]));
  }
  return s;
}

// Every end of the intervals of one period in closed form: only then are they written
// over the period rather than on [A; B].
bool ExactEnds(const std::vector<PeriodRange>& list) {
  // True for an empty list as well, so a function that is never negative over its period can still
  // be reported over the period, with the "never" phrase on that line.
  return std::all_of(list.begin(), list.end(),
                     [](const PeriodRange& r) { return r.fromExact && r.toExact; });
}

// "[0; 3π/4) ∪ (7π/4; 2π)": the intervals of one period, their ends exact.
Pieces PeriodListOf(const Context& c, const std::vector<PeriodRange>& list, bool joined) {
  // Dereferences both exact ends of each interval, so ExactEnds must hold for the list. AddSplit
  // is given period lists only when OnePeriodIntervals has checked that.
  Pieces s;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0)
      s.push_back(joined ? Words(" ∪ ") : c.S(i + 1 == list.size() ? P::kAndIn : P::kEachIn));
    s.push_back(Words(list[i].fromIncluded ? "[" : "("));
    s.push_back(Formula(*list[i].fromExact));
    s.push_back(Words("; "));
    s.push_back(Formula(*list[i].toExact));
    s.push_back(Words(list[i].toIncluded ? "]" : ")"));
  }
  return s;
}

// The two lines of a split of the domain, "f > 0 in ..." and "f < 0 in ...": over ℝ
// with exact ends where the record has them, on [A; B] from the values otherwise.
void AddSplit(const Context& c, std::vector<ReportLine>& lines, const RealSplit& real,
              const std::vector<Range>& plus, const std::vector<Range>& minus, Said up, Said down,
              bool joined, const std::vector<PeriodRange>* periodPlus = nullptr,
              const std::vector<PeriodRange>* periodMinus = nullptr) {
  // The source is chosen in this order: exact intervals over ℝ if known, then one period if both
  // period lists were passed, then the values found on [A; B]. The first two return early, so a
  // split is never written from two sources.
  if (!real.known && periodPlus && periodMinus) {
    // Set once a reason has been written, so that it stands on the first line that lists intervals
    // and is not repeated on the second. If the plus list is empty, its "never" line has no reason
    // and the minus line carries it.
    bool said = false;
    for (const auto& [list, w] : {std::pair{periodPlus, up}, std::pair{periodMinus, down}}) {
      Pieces text{c.S(list->empty() ? w.never : w.in)};
      Append(text, PeriodListOf(c, *list, joined));
      lines.push_back({text, !said && !list->empty() ? Pieces{c.S(P::kOnePeriodWhy)} : Pieces{}});
      said = said || !list->empty();
    }
    return;
  }
  // The lists over ℝ share one reason, kChartWhy, whatever is being split; the reason passed in
  // w.why belongs to the lists found on [A; B].
  if (real.known) {
    bool said = false;
    for (const auto& [list, w] : {std::pair{&real.plus, up}, std::pair{&real.minus, down}}) {
      Pieces text{c.S(list->empty() ? w.never : w.in)};
      Append(text, RealListOf(c, *list, joined));
      lines.push_back({text, !said && !list->empty() ? Pieces{c.S(P::kChartWhy)} : Pieces{}});
      said = said || !list->empty();
    }
    return;
  }
  bool said = false;
  for (const auto& [list, w] : {std::pair{&plus, up}, std::pair{&minus, down}}) {
    Pieces text{c.S(list->empty() ? w.never : w.in)};
    Append(text, ListOf(c, *list, joined));
    lines.push_back({text, !said && !list->empty() ? Pieces{c.S(w.why)} : Pieces{}});
    said = said || !list->empty();
    // Needed here alone of the three branches, because ListOf cuts long lists. It follows its own
    // line directly, so the count of entries left out reads as belonging to it.
    AddMore(c, lines, list->size());
  }
}

// The closed form with its decimal after it, "3 - √2 ≈ 1,58579"; the closed form alone
// where the decimal says the same (a whole number, a short fraction).
Pieces ExactWithDecimal(const Expr& e) {
  Pieces s{Formula(e)};
  // Without a numeric value there is nothing to compare or to append, so the closed form stands
  // alone.
  const std::optional<double> v = symbolic::ValueOf(e);
  if (!v) return s;
  // The decimal is dropped when it prints exactly as the closed form does, and for a whole-number
  // constant even if the two texts differ.
  if (Num(*v) == UnicodeText(s) || (e.op == symbolic::Op::kNumber && symbolic::IsInteger(e.value)))
    return s;
  // Reached only when the decimal adds something, as for 3 - √2, whose value is about 1,58579.
  s.push_back(Words(" ≈ "));
  s.push_back(Number(*v));
  return s;
}

// A point as a teacher writes it, "M(-2√3; -3√3) ≈ (-3,4641; -5,19615)": the closed
// form where the study confirmed x, the decimals after it where they say more.
Pieces PointOf(const std::string& letter, Real x, Real y, const ExactPoint* exact) {
  Pieces numeric{Words("("), Number(x), Words("; "), Number(y), Words(")")};
  Pieces s{Words(letter)};
  // An exact x is what makes a closed form worth writing; an exact y with no exact x is not used,
  // and the point is written in decimals.
  if (exact == nullptr || !exact->x) {
    Append(s, numeric);
    return s;
  }
  // A y without a closed form is written as its decimal inside the closed point, so the result can
  // be mixed, such as (√2; 0,73).
  Pieces closed{Words("("), Formula(*exact->x), Words("; "),
                exact->y ? Formula(*exact->y) : Number(y), Words(")")};
  Append(s, closed);
  // Compares the two points as whole texts: M(0; 4) is written once, while a point with a root in
  // either coordinate gets its decimals after "≈".
  if (UnicodeText(closed) != UnicodeText(numeric)) {
    s.push_back(Words(" ≈ "));
    Append(s, numeric);
  }
  return s;
}

// Points that share their reason on one line: "Massimo relativo: M(0; 4)", "Massimi
// assoluti: M(-4,71239; 1), M(1,5708; 1)"; the first kReportListShown of them, and the
// line on the others.
struct Item {
  // A point and its reason. Points fall on the same line when the text of how is equal, so
  // anything added to a reason also splits the groups.
  Pieces point;
  Pieces how;
};

void AddGrouped(const Context& c, std::vector<ReportLine>& lines, P one, P many,
                const std::vector<Item>& all) {
  // The cut comes before the grouping, so the limit counts points, not lines, and a reason found
  // only beyond the limit does not appear.
  const std::vector<Item> items = Shown(all);
  std::vector<bool> done(items.size(), false);
  // Each point not yet written opens a line and collects the later ones with the same reason. With
  // reasons a, b, a the first line holds points 1 and 3, the second point 2; lines keep the order
  // in which reasons first appear.
  for (size_t i = 0; i < items.size(); ++i) {
    if (done[i]) continue;
    const std::string how = UnicodeText(items[i].how);
    Pieces points;
    int count = 0;
    for (size_t j = i; j < items.size(); ++j) {
      if (done[j] || UnicodeText(items[j].how) != how) continue;
      done[j] = true;
      // The post-increment makes the test see the number of points already written, so the first
      // gets no comma; afterwards count holds the group's size and picks singular or plural.
      if (count++ > 0) points.push_back(Words(", "));
      Append(points, items[j].point);
    }
    Pieces text{c.S(count > 1 ? many : one)};
    Append(text, points);
    lines.push_back({text, items[i].how});
  }
  AddMore(c, lines, all.size());
}

// "+∞", "-∞".
Pieces SideName(int side) {
  // Any value that is not positive gives "-∞", so the caller must pass a real side and not 0.
  return {Words(side > 0 ? "+∞" : "-∞")};
}

// "2π", "π/2".
std::string PeriodName(const Period& p) {
  // A numerator or denominator of 1 is left out: 1/1 gives "π", 2/1 gives "2π", 1/2 gives "π/2"
  // and 2/3 gives "2π/3".
  return (p.numerator == 1 ? "" : std::to_string(p.numerator)) + "π" +
         (p.denominator == 1 ? "" : "/" + std::to_string(p.denominator));
}

// Where a limit is taken: "-∞", "2⁺", the place in closed form where the rules give it.
Pieces Where(const Limit& l) {
  // At infinity the side is the place itself; at a point it becomes a superscript sign after the
  // place, plus for a limit from the right.
  if (l.atInfinity) return SideName(l.side);
  const std::string side = l.side > 0 ? "⁺" : "⁻";
  if (l.rules && l.rules->x) return {Formula(l.rules->x->value), Words(side)};
  return {Number(l.x), Words(side)};
}

// f at the three points of a limit's values, each written as its distance from the
// place of a limit at a point (f(1 + 2·10⁻⁸)), so that points very close to it stay
// apart on paper.
Pieces Approach(const Context& c, const Limit& l) {
  // Reads exactly three probes from the limit, in their stored order.
  Pieces s;
  for (int k = 0; k < 3; ++k) {
    const Point& p = l.probes[k];
    if (k > 0) s.push_back(Words(", "));
    s.push_back(Words("f("));
    if (l.atInfinity) {
      s.push_back(Number(p.x));
    } else {
      // The signed distance from the place chooses between " - " and " + ", and its absolute value
      // is printed, so the sign never appears twice. For a place 2 and a probe at 1.5 the text is
      // f(2 - 0,5).
      const Real d = p.x - l.x;
      Append(s, {Number(l.x), Words(d < 0 ? " - " : " + "), Number(std::fabs(d))});
    }
    s.push_back(Words(")"));
    if (p.Finite()) {
      Append(s, {Words(" = "), Number(p.y)});
    } else {
      // A value that is not finite has two possible causes: f is defined there but its value is
      // beyond the numbers handled, or f has no value at that point.
      s.push_back(c.S(p.Defined() ? P::kBeyondNumbers : P::kNoValue));
    }
  }
  return s;
}

// Whether the values found agree with the limit the rules decide.
bool ValuesConfirm(const Limit& l) {
  // Reads the rules' result without a check, so it may be called only where l.rules is set, as
  // LimitCheck does.
  const symbolic::ExactLimit& r = *l.rules;
  if (r.none) return l.outcome == LimitOutcome::kOscillating || l.outcome == LimitOutcome::kNone;
  // A result that is neither "none" nor a value is infinite, and then the sign of the infinity
  // must agree as well.
  if (!r.value) return l.outcome == LimitOutcome::kInfinite && l.infinite == r.infinite;
  const std::optional<double> v = symbolic::ValueOf(*r.value);
  // The tolerance is relative for large limits and about 1e-4 near 0. For an exact limit of 2 it
  // is 1e-4 · 3 = 0.0003, so an estimate of 2.0002 confirms it and one of 2.0004 does not.
  return l.outcome == LimitOutcome::kFinite && v && l.value &&
         std::fabs(*l.value - *v) <= 1e-4 * (1 + std::fabs(*v));
}

// One line for each limit: the rules' result where they decide it, with the form met,
// the values' estimate otherwise.
ReportLine LimitLine(const Context& c, const Limit& l) {
  // Whether the values agree with the rules is not said on this line; LimitCheck says it in the
  // closing section.
  Pieces text{c.S(P::kLimit)};
  Append(text, Where(l));
  text.push_back(c.S(P::kLimitOf));
  // Where the rules decide, the function returns before the switch, so the outcome estimated from
  // the values cannot override or add to an exact result.
  if (l.rules) {
    const symbolic::ExactLimit& r = *l.rules;
    if (r.none) {
      text.push_back(c.S(P::kLimitNone));
    } else {
      text.push_back(Words(" = "));
      if (r.value) {
        Append(text, ExactWithDecimal(*r.value));
      } else {
        Append(text, SideName(r.infinite));
      }
    }
    // The form met, if there was one, goes in parentheses after the result, also when the limit
    // does not exist.
    if (!r.form.empty()) Append(text, {Words(" ("), c.S(P::kForm), Words(r.form + ")")});
    return {text};
  }
  switch (l.outcome) {
    case LimitOutcome::kFinite:
      // Dereferences the estimated value, so a limit with the outcome kFinite must carry one. The
      // sign is "≈" because the number comes from samples, unlike the "=" used for the rules.
      Append(text, {Words(" ≈ "), Number(*l.value)});
      return {text, {c.S(P::kEstimate)}};
    case LimitOutcome::kInfinite:
      text.push_back(Words(" = "));
      Append(text, SideName(l.infinite));
      return {text, {c.S(P::kEstimate)}};
    case LimitOutcome::kOscillating: {
      text.push_back(c.S(P::kOscillates));
      // Bounded oscillation names its two extremes. Otherwise the wording depends on whether the
      // function has a period, which is then also named at the end of the line.
      if (l.bounded) {
        Append(text, {c.S(P::kOscillatesBetween), Number(l.low), c.S(P::kAnd), Number(l.high)});
      } else {
        text.push_back(c.S(c.st.period ? P::kOscillatesUnbounded : P::kOscillatesWider));
      }
      if (c.st.period) Append(text, {c.S(P::kOfPeriod), Words(PeriodName(*c.st.period))});
      return {text};
    }
    case LimitOutcome::kUndecided:
      text.push_back(c.S(P::kUndecided));
      return {text};
    case LimitOutcome::kNone:
      text.push_back(c.S(P::kLimitNone));
      return {text};
    case LimitOutcome::kUndefined:
      text.push_back(c.S(P::kUndefinedLimit));
      return {text};
  }
  // Covers an outcome outside the enumerators: the line then ends after naming the limit, with no
  // result.
  return {text};
}

// How a limit was found, for the Verifiche: the rules, the values that confirm them or
// that estimate it.
ReportLine LimitCheck(const Context& c, const Limit& l) {
  // Counterpart of LimitLine for the closing section: it names the limit in the same way, then
  // tells how it was found and lists the three values used.
  Pieces text{c.S(P::kLimit)};
  Append(text, Where(l));
  if (l.rules) {
    text.push_back(c.S(ValuesConfirm(l) ? P::kLimitByRulesConfirmed : P::kLimitByRulesValues));
  } else {
    text.push_back(c.S(P::kLimitByValues));
  }
  Append(text, Approach(c, l));
  // The two additions explain an estimate, so they are left out when the rules have decided the
  // limit, even if the values oscillate or settle nothing.
  if (!l.rules && l.outcome == LimitOutcome::kOscillating) text.push_back(c.S(P::kRisesAndFalls));
  if (!l.rules && l.outcome == LimitOutcome::kUndecided) {
    Append(text, {Words(": "), c.S(P::kUndecidedWhy)});
  }
  return {text};
}

Pieces ZeroHow(const Context& c, const Zero& z) {
  // Computed for every kind but used only by a crossing. The sign before the zero is enough,
  // because at a crossing the sign after it is the opposite.
  const Piece change = c.S(z.signBefore < 0 ? P::kFromMinusToPlus : P::kFromPlusToMinus);
  switch (z.kind) {
    case ZeroKind::kCrossing:
      return {c.S(z.atSample ? P::kZeroCrossingAtSample : P::kZeroCrossing), change};
    case ZeroKind::kTouch:
      return {c.S(P::kZeroTouch)};
    case ZeroKind::kAtDomainBorder:
      return {c.S(P::kZeroAtBorder)};
    case ZeroKind::kValue:
      return {c.S(P::kZeroValue)};
    case ZeroKind::kExtremum:
      // A zero that is also an extremum: if f is negative before it, f rises to 0 from below and
      // the point is a maximum; otherwise it is a minimum.
      return {c.S(z.signBefore < 0 ? P::kZeroExtremumMax : P::kZeroExtremumMin)};
  }
  return {};
}

Pieces ExtremumHow(const Context& c, const Extremum& e, bool max) {
  // The sign change of f' shared by three kinds: plus to minus for a maximum, minus to plus for a
  // minimum. Corners and cusps put their own phrase before it, and only the stationary case adds
  // f' = 0.
  const Pieces change{c.S(P::kStationary), c.S(max ? P::kFromPlusToMinus : P::kFromMinusToPlus)};
  Pieces how;
  switch (e.kind) {
    case ExtremumKind::kStationary:
      how = change;
      how.push_back(Words(", f' = 0"));
      break;
    case ExtremumKind::kCorner:
      how = {c.S(P::kCornerExtremum)};
      Append(how, change);
      break;
    case ExtremumKind::kCusp:
      how = {c.S(P::kCuspExtremum)};
      Append(how, change);
      break;
    case ExtremumKind::kDomainBorder: {
      // A maximum where the domain lies to the right: f decreases from it.
      const bool grows = (e.domainSide > 0) != max;
      // With the domain on the right, a maximum falls away from the border and a minimum grows
      // from it; with the domain on the left the two are swapped. The test on domainSide and max
      // gives all four cases.
      how = {c.S(grows ? P::kBorderGrows : P::kBorderFalls),
             c.S(e.domainSide > 0 ? P::kBorderRight : P::kBorderLeft)};
      if (e.verticalHalfTangent) how.push_back(c.S(P::kHalfTangent));
      break;
    }
  }
  return how;
}

// Starts from the change of sign of f'', read from the sign before the point, then adds what
// happens at the point itself for that kind.
Pieces InflectionHow(const Context& c, const Inflection& i) {
  Pieces how{c.S(P::kSecondChanges),
             c.S(i.signBefore > 0 ? P::kFromPlusToMinus : P::kFromMinusToPlus)};
  switch (i.kind) {
    case InflectionKind::kSecondDerivativeZero:
      how.push_back(c.S(P::kSecondZero));
      break;
    case InflectionKind::kSecondDerivativeJump:
      how.push_back(c.S(P::kSecondJump));
      break;
    case InflectionKind::kHorizontalTangent:
      how.push_back(c.S(P::kSecondAndFirstZero));
      break;
    case InflectionKind::kVerticalTangent:
      how.push_back(c.S(P::kSecondVertical));
      break;
  }
  // The uncertainty is told only when it is wider than the usual tolerance and no exact x makes it
  // irrelevant. Since it enters the reason's text, inflections with different uncertainties end up
  // on separate lines.
  if (i.uncertainty > c.st.xTolerance && !i.exact.x)
    Append(how, {c.S(P::kKnownTo), Number(i.uncertainty)});
  return how;
}

// The operand of a failing operation as typed, blanks and one pair of parentheses around
// the whole of it left out.
std::string Operand(const Study& st, const NoValue& r) {
  // The positions count characters of the typed text in code page 437, one byte each, so the cut
  // must be made before the conversion to UTF-8, where a character may take more bytes.
  const std::string_view typed = st.function.View();
  // The positions are 1-based and inclusive: first 3 and last 7 take five characters from offset
  // 2. A range that does not fit the text gives an empty operand, and the check also keeps substr
  // from throwing.
  if (r.first < 1 || r.last < r.first || r.last > static_cast<int>(typed.size())) return "";
  std::string op(
      typed.substr(static_cast<size_t>(r.first - 1), static_cast<size_t>(r.last - r.first + 1)));
  while (!op.empty() && op.back() == ' ') op.pop_back();
  while (!op.empty() && op.front() == ' ') op.erase(0, 1);
  // Starting with "(" and ending with ")" does not prove that the two match each other, so the
  // depth is followed through the text.
  if (op.size() >= 2 && op.front() == '(' && op.back() == ')') {
    int depth = 0;
    bool encloses = true;
    for (size_t i = 0; i < op.size(); ++i) {
      depth += op[i] == '(' ? 1 : op[i] == ')' ? -1 : 0;
      // Back at depth 0 before the last character, the first parenthesis has closed early. In
      // "(x-1)(x+1)" this happens at the fifth character, so nothing is removed; "(x-1)" reaches 0
      // only at its end and becomes "x-1".
      if (depth == 0 && i + 1 < op.size()) encloses = false;
    }
    if (encloses) op = op.substr(1, op.size() - 2);
  }
  return pc::Cp437ToUtf8(op);
}

// Which condition fails where f has no value: "divisione per 0: x-1 = 0".
Pieces NoValueHow(const Context& c, const NoValue& r) {
  const std::string op = Operand(c.st, r);
  // Adds the operand and the failed condition to the phrase; with an empty operand the phrase
  // stands alone, because a condition such as " = 0" means nothing without its left side.
  const auto with = [&](P what, const char* condition) {
    Pieces s{c.S(what)};
    if (!op.empty()) s.push_back(Words(": " + op + condition));
    return s;
  };
  switch (r.kind) {
    case NoValueKind::kDivisorZero:
      return with(P::kDivisorZero, " = 0");
    case NoValueKind::kRootOfNegative:
      return with(P::kRootOfNegative, " < 0");
    case NoValueKind::kLogOfNotPositive:
      return with(P::kLogOfNotPositive, " ≤ 0");
    case NoValueKind::kZeroBase:
      return with(P::kZeroBase, " = 0");
    case NoValueKind::kNegativeBase:
      return with(P::kNegativeBase, " < 0");
    case NoValueKind::kUnknown:
      break;
  }
  // The general reason, for a failure of unknown kind.
  return {c.S(P::kNoValueWhy)};
}

// "2kπ", "kπ", "kπ/2", "2kπ/3": k steps of a family, its step a rational multiple of π
// written with k before π; any other step as "k·" and the step.
std::string KSteps(const Family& f) {
  const std::string step = UnicodeText({Formula(*f.stepExact)});
  // Looks for π in the written step and puts k right before it: "2π/3" is split after the 2 and
  // becomes "2kπ/3", and "π" becomes "kπ". With no π, or with two, the product is written as "k·"
  // and the step.
  const size_t pi = step.find("π");
  if (pi != std::string::npos && step.find("π", pi + 1) == std::string::npos)
    return step.substr(0, pi) + "k" + step.substr(pi);
  return "k·" + step;
}

// "π/4 + 2kπ", "2kπ".
Pieces FamilyX(const Family& f) {
  // A family that starts at 0 is written by its step alone, "2kπ" rather than "0 + 2kπ". Both
  // exact fields are dereferenced here; FamiliesOf returns only lists where they are set.
  if (f.firstExact->op == symbolic::Op::kNumber && f.firstExact->value == 0)
    return {Words(KSteps(f))};
  return {Formula(*f.firstExact), Words(" + " + KSteps(f))};
}

// A line of families: "Massimi assoluti: M(π/4 + 2kπ; √2), k ∈ ℤ"; zeros without a
// letter, "x = 3π/4 + 2kπ; x = 7π/4 + 2kπ, k ∈ ℤ".
Pieces FamilyPoints(const Context& c, const std::string& letter,
                    const std::vector<Family>& families) {
  Pieces s;
  for (size_t i = 0; i < families.size(); ++i) {
    const Family& f = families[i];
    // Zeros are separated by "; " because each is a full equation, points with a letter by ", ".
    if (i > 0) s.push_back(Words(letter.empty() ? "; " : ", "));
    if (letter.empty()) {
      s.push_back(Words("x = "));
      Append(s, FamilyX(f));
      continue;
    }
    s.push_back(Words(letter + "("));
    Append(s, FamilyX(f));
    s.push_back(Words("; "));
    // y may lack a closed form even though x must have one; its decimal is then written inside the
    // point.
    s.push_back(f.yExact ? Formula(*f.yExact) : Number(f.y));
    s.push_back(Words(")"));
  }
  // The note on k closes the line once and covers every family on it.
  s.push_back(c.S(P::kFamilyEnd));
  return s;
}

// The families of a kind, where the study on one period has them and each is exact.
const std::vector<Family>* FamiliesOf(const Study& st, std::vector<Family> OnePeriodStudy::*kind) {
  // Returns a pointer into the study, valid as long as the study is. Null means the caller has to
  // list the points found on [A; B] instead.
  if (!st.onePeriod || !st.onePeriod->periodExact) return nullptr;
  const std::vector<Family>& list = (*st.onePeriod).*kind;
  if (list.empty()) return nullptr;
  // One family without an exact start or step rejects the whole kind, so a line never mixes
  // families with decimals.
  for (const Family& f : list)
    if (!f.firstExact || !f.stepExact) return nullptr;
  return &list;
}

// Whether the report gives a kind of points as families, and the intervals of f's sign,
// monotony and concavity over one period: where none of them is known over ℝ and every
// end is exact.
bool OnePeriodFamilies(const Study& st) {
  // One kind with usable families is enough. The other kinds may still be listed point by point,
  // since each section asks FamiliesOf for its own.
  for (auto kind : {&OnePeriodStudy::zeros, &OnePeriodStudy::maxima, &OnePeriodStudy::minima,
                    &OnePeriodStudy::inflections}) {
    if (FamiliesOf(st, kind)) return true;
  }
  return false;
}
bool OnePeriodIntervals(const Study& st) {
  // Also guards the callers: where this or OnePeriodFamilies is true, onePeriod and its
  // periodExact are set, and the sections dereference them on that basis.
  if (!st.onePeriod || !st.onePeriod->periodExact) return false;
  // All or nothing across sign, monotony and concavity: if one is known over ℝ, none is written
  // over a period, so the report can announce the period once for all the intervals.
  if (st.symbolic.sign.known || st.symbolic.monotony.known || st.symbolic.concavity.known)
    return false;
  const OnePeriodStudy& p = *st.onePeriod;
  for (const auto* list :
       {&p.positive, &p.negative, &p.increasing, &p.decreasing, &p.concaveUp, &p.concaveDown}) {
    // A single end without a closed form sends all six lists back to the intervals found on [A;
    // B].
    if (!ExactEnds(*list)) return false;
  }
  return true;
}

// The distinct reasons of a list, each once.
template <typename T, typename How>
Pieces DistinctHows(const std::vector<T>& list, How how) {
  // Compares reasons by their text and keeps the first of each, in list order, joined by "; ".
  // Empty reasons are skipped, so they leave no stray separator. It reads the full list, not the
  // shown part.
  Pieces out;
  std::vector<std::string> said;
  for (const T& item : list) {
    const Pieces one = how(item);
    const std::string text = UnicodeText(one);
    if (text.empty() || std::find(said.begin(), said.end(), text) != said.end()) continue;
    said.push_back(text);
    if (!out.empty()) out.push_back(Words("; "));
    Append(out, one);
  }
  return out;
}

ReportSection DomainSection(const Context& c) {
  const Study& st = c.st;
  const symbolic::SymbolicStudy& s = st.symbolic.study;
  ReportSection domain{SectionId::kDomain, c.T(P::kDomainTitle), {}};
  if (s.available) {
    // The formula comes first, and the conditions follow it even when there are none, in which
    // case the line says so.
    domain.lines.push_back({{Words("f(x) = "), Formula(s.f)}});
    std::string conditions;
    for (const symbolic::Condition& k : s.domain.conditions) {
      conditions += (conditions.empty() ? "" : "; ") + symbolic::ConditionText(k);
    }
    domain.lines.push_back(
        {{c.S(P::kConditions), conditions.empty() ? c.S(P::kNone) : Words(conditions)}});
  }
  // The domain over ℝ where the conditions are solved, and in place of the one the
  // values found on [A; B].
  if (s.available && s.domain.solved) {
    // A solved domain over ℝ replaces the description from values entirely: gaps and single points
    // found on [A; B] are not listed after it.
    domain.lines.push_back({{Words(symbolic::DomainText(s.domain))}, {c.S(P::kDomainOverRealWhy)}});
  } else if (st.domainPieces.empty()) {
    Pieces text{c.S(P::kNotDefinedAnywhere)};
    Append(text, Window(st));
    text.push_back(Words("."));
    // With no piece of domain in the window, the first recorded reason stands for the whole
    // window; without one, the general reason is used.
    domain.lines.push_back({text, st.gapReasons.empty() ? Pieces{c.S(P::kNoValueWhy)}
                                                        : NoValueHow(c, st.gapReasons.front())});
  } else if (st.gaps.empty() && st.points.empty()) {
    // No gaps and no isolated points means f has a value across the whole window, so one sentence
    // replaces the union.
    Pieces text{c.S(P::kDefinedEverywhere)};
    Append(text, Window(st));
    text.push_back(Words("."));
    domain.lines.push_back({text});
  } else {
    Pieces text{Words("D = ")};
    Append(text, Join(st.domainPieces));
    domain.lines.push_back({text});
    AddMore(c, domain.lines, st.domainPieces.size());
    // Counts by index instead of using Shown, because the same index picks the reason from the
    // parallel list gapReasons. That list may be shorter, and the general reason then fills in.
    // The isolated points below work in the same way.
    for (size_t i = 0; i < std::min(st.gaps.size(), kReportListShown); ++i) {
      Pieces gap{c.S(P::kNotDefinedIn)};
      Append(gap, Interval(st.gaps[i]));
      domain.lines.push_back({gap, i < st.gapReasons.size() ? NoValueHow(c, st.gapReasons[i])
                                                            : Pieces{c.S(P::kNoValueWhy)}});
    }
    AddMore(c, domain.lines, st.gaps.size());
    for (size_t i = 0; i < std::min(st.points.size(), kReportListShown); ++i) {
      domain.lines.push_back({{c.S(P::kNotDefinedAt), Number(st.points[i])},
                              i < st.pointReasons.size() ? NoValueHow(c, st.pointReasons[i])
                                                         : Pieces{c.S(P::kNoValueWhy)}});
    }
    AddMore(c, domain.lines, st.points.size());
  }
  // Written after any of the four descriptions above, the exact domain included: f is defined in
  // these places, but its value goes beyond the numbers handled.
  for (const Range& r : Shown(st.beyondRange)) {
    Pieces text;
    // A range of zero width is a single point and is written as "x = …" rather than as an interval
    // with equal ends.
    if (r.from == r.to) {
      text = {c.S(P::kAtX), Number(r.from)};
    } else {
      text = {c.S(P::kIn)};
      Append(text, Interval(r));
    }
    text.push_back(c.S(P::kBeyondRange));
    domain.lines.push_back({text, {c.S(P::kBeyondRangeWhy)}});
  }
  AddMore(c, domain.lines, st.beyondRange.size());
  // Tells the reader why the report has no formulas. For kNone the reason stays empty and the
  // sentence stands alone.
  if (!s.available) {
    Pieces why;
    switch (s.leftOut) {
      case symbolic::LeftOut::kUnreadable:
        why = {c.S(P::kLeftOutUnreadable), Words(s.parseProblem)};
        break;
      case symbolic::LeftOut::kReadsOtherwise:
        why = {c.S(P::kLeftOutReadsOtherwise), Number(s.disagreesAt)};
        break;
      case symbolic::LeftOut::kTooLarge:
        why = {c.S(P::kLeftOutTooLarge)};
        break;
      case symbolic::LeftOut::kNone:
        break;
    }
    domain.lines.push_back({{c.S(P::kNoFormulas)}, why});
  }
  return domain;
}

ReportSection SymmetrySection(const Context& c) {
  const Study& st = c.st;
  ReportSection symmetry{SectionId::kSymmetry, c.T(P::kSymmetryTitle), {}};
  Pieces how;
  // Even and odd report how many pairs of points were compared, since the statement rests on
  // those; the neutral case gives a reason without a count.
  switch (st.parity) {
    case Parity::kEven:
      how = {c.S(P::kEvenWhy), Words(std::to_string(st.parityPairs)), c.S(P::kPairs),
             c.S(P::kAboutYAxis)};
      break;
    case Parity::kOdd:
      how = {c.S(P::kOddWhy), Words(std::to_string(st.parityPairs)), c.S(P::kPairs),
             c.S(P::kAboutOrigin)};
      break;
    case Parity::kNone:
      how = {c.S(P::kNeitherWhy)};
      break;
  }
  symmetry.lines.push_back({{c.S(st.parity == Parity::kEven  ? P::kEven
                                 : st.parity == Parity::kOdd ? P::kOdd
                                                             : P::kNeither)},
                            how});
  if (st.period) {
    symmetry.lines.push_back({{c.S(P::kPeriodic), Words(PeriodName(*st.period) + " ≈ "),
                               Number(st.period->value), Words(".")},
                              {c.S(P::kPeriodicWhy), Words(std::to_string(st.period->compared / 2)),
                               c.S(P::kPeriodicPoints)}});
    // Tells the reader how to take the later sections: one of them writes over a single period
    // only if one of these two tests holds.
    if (OnePeriodFamilies(st) || OnePeriodIntervals(st)) {
      Pieces text{c.S(P::kOnePeriod), Formula(*st.onePeriod->periodExact)};
      // If the intervals qualify, everything is told over one period. Otherwise just the points
      // are given as families, and the text adds that the rest refers to the window [A; B].
      if (OnePeriodIntervals(st)) {
        text.push_back(c.S(P::kOnePeriodWhole));
      } else {
        text.push_back(c.S(P::kOnePeriodPoints));
        Append(text, Window(st));
        text.push_back(Words("."));
      }
      symmetry.lines.push_back({text});
    }
  } else {
    symmetry.lines.push_back({{c.S(P::kNoPeriod)}});
  }
  return symmetry;
}

ReportSection AxesSection(const Context& c) {
  const Study& st = c.st;
  ReportSection axes{SectionId::kAxes, c.T(P::kAxesTitle), {}};
  if (!st.zeroOn.empty()) {
    // f is 0 on a whole interval: said once, no points listed there.
    Pieces text{c.S(P::kAxisXZeroOn)};
    Append(text, Join(st.zeroOn));
    axes.lines.push_back({text, {c.S(P::kZeroOnWhy)}});
  }
  if (st.zeros.empty()) {
    // If f is 0 on whole intervals, the line above has already told of the zeros, so saying that
    // there are none would contradict it.
    if (st.zeroOn.empty()) {
      Pieces text{c.S(P::kAxisXNone)};
      Append(text, Window(st));
      text.push_back(Words("."));
      axes.lines.push_back({text});
    }
  } else if (const std::vector<Family>* families = FamiliesOf(st, &OnePeriodStudy::zeros)) {
    Pieces text{c.S(P::kAxisX)};
    Append(text, FamilyPoints(c, "", *families));
    // The reasons come from the zeros found on [A; B], not from the families, which hold only the
    // positions written here.
    axes.lines.push_back(
        {text, DistinctHows(st.zeros, [&](const Zero& z) { return ZeroHow(c, z); })});
  } else {
    // The zeros in increasing order on one line, the reasons each once.
    Pieces text{c.S(P::kAxisX)};
    Pieces how;
    std::vector<std::string> hows;
    const std::vector<Zero> zeros = Shown(st.zeros);
    for (size_t i = 0; i < zeros.size(); ++i) {
      if (i > 0) text.push_back(Words("; "));
      text.push_back(Words("x = "));
      Append(text, zeros[i].exact ? ExactWithDecimal(*zeros[i].exact) : Pieces{Number(zeros[i].x)});
      const Pieces one = ZeroHow(c, zeros[i]);
      const std::string said = UnicodeText(one);
      // The zero itself is already in the text at this point, so the continue skips only the
      // repeated reason. Moving the test higher would drop zeros from the line.
      if (std::find(hows.begin(), hows.end(), said) != hows.end()) continue;
      hows.push_back(said);
      if (!how.empty()) how.push_back(Words("; "));
      Append(how, one);
    }
    // The ellipsis marks the cut within the line, and the count of the rest follows on a line of
    // its own.
    if (zeros.size() < st.zeros.size()) text.push_back(Words("; …"));
    axes.lines.push_back({text, how});
    AddMore(c, axes.lines, st.zeros.size());
  }
  if (st.yIntercept) {
    // PointOf writes a closed form only if x is exact, so x = 0 is supplied as an exact number.
    // With an exact y of √2 the point reads (0; √2) ≈ (0; 1,41421); without one, null is passed
    // and the decimals are used.
    ExactPoint y0;
    y0.x = symbolic::Number(0);
    y0.y = st.yInterceptExact;
    Pieces text{c.S(P::kAxisY)};
    Append(text, PointOf("", 0, *st.yIntercept, st.yInterceptExact ? &y0 : nullptr));
    axes.lines.push_back({text});
  } else {
    axes.lines.push_back({{c.S(P::kAxisYNone)}});
  }
  return axes;
}

ReportSection SignSection(const Context& c) {
  const Study& st = c.st;
  ReportSection sign{SectionId::kSign, c.T(P::kSignTitle), {}};
  std::vector<Range> positive;
  std::vector<Range> negative;
  // Splits the sign pieces into two lists, keeping their order. A piece goes to the negative list
  // whenever its sign is not positive, and the included flags keep the defaults of Range.
  for (const SignPiece& p : st.sign) (p.sign > 0 ? positive : negative).push_back({p.from, p.to});
  // Joined is true here, unlike for monotony and concavity: the sign of f holds on the union of
  // the intervals, so "∪" is correct.
  AddSplit(c, sign.lines, st.symbolic.sign, positive, negative,
           {P::kPositiveIn, P::kNeverPositive, P::kSignWhy},
           {P::kNegativeIn, P::kNeverNegative, P::kSignWhy}, true,
           OnePeriodIntervals(st) ? &st.onePeriod->positive : nullptr,
           OnePeriodIntervals(st) ? &st.onePeriod->negative : nullptr);
  const symbolic::SymbolicStudy& s = st.symbolic.study;
  if (s.available && s.signChart) {
    sign.charts.push_back(SignChartTable(c.T(P::kChartOfF), c.T(P::kChartOn), *s.signChart, st,
                                         symbolic::ChartOf::kFunction));
  }
  return sign;
}

}  // namespace

// m·x + q as a teacher writes a line: the x term first, its coefficient before it
// (-x, 2x/3, -π/2·x), then q with its sign (-π/2·x - 1/2, -x + 2), q alone for m = 0.
Pieces ExactLinePieces(const Expr& m, const Expr& q) {
  Pieces s;
  // A slope of exactly 0 drops the x term and changes how q is written: alone, without a leading
  // sign between spaces, even when q is 0.
  const bool noSlope = symbolic::IsNumber(m, 0);
  if (!noSlope) {
    if (symbolic::IsNumber(m)) {
      // A numeric slope is multiplied by x and simplified, so the formatter writes the product as
      // one term, "-x" rather than "-1·x". Any other slope is written first, with "·x" after it.
      s.push_back(Formula(symbolic::Simplify(symbolic::Mul(m, symbolic::X()))));
    } else {
      s.push_back(Formula(m));
      s.push_back(Words("·x"));
    }
  }
  // The sign of q is decided by its value, since a closed form such as 1 - √2 does not show it. If
  // no value can be computed, q is added with " + ".
  const std::optional<double> v = symbolic::ValueOf(q);
  if (noSlope) {
    s.push_back(Formula(q));
  } else if (v && *v < 0) {
    s.push_back(Words(" - "));
    // The minus is already written, so q is negated: slope -π/2 and q = -1/2 give "-π/2·x", " - ",
    // "1/2".
    s.push_back(Formula(symbolic::Simplify(symbolic::Neg(q))));
  } else if (!symbolic::IsNumber(q, 0)) {
    s.push_back(Words(" + "));
    s.push_back(Formula(q));
  }
  return s;
}

namespace {

// y = m·x + q: the closed form where the study confirmed it, the decimals otherwise.
Pieces LineOf(const Asymptote& a, bool oblique) {
  // A horizontal asymptote has slope 0 by definition, so just q needs a closed form. An oblique
  // one needs both; with either lacking, the whole equation is written in decimals.
  const std::optional<Expr> m = oblique ? a.exactM : symbolic::Number(0);
  if (m && a.exactQ) {
    Pieces s{Words("y = ")};
    Append(s, ExactLinePieces(*m, *a.exactQ));
    return s;
  }
  return {Words(LineEquation(oblique ? a.m : 0, a.q))};
}

ReportSection LimitsSection(const Context& c) {
  const Study& st = c.st;
  ReportSection limits{SectionId::kLimits, c.T(P::kLimitsTitle), {}};
  for (const Limit& l : Shown(st.limits)) limits.lines.push_back(LimitLine(c, l));
  AddMore(c, limits.lines, st.limits.size());
  for (const Discontinuity& d : Shown(st.discontinuities)) {
    switch (d.kind) {
      case DiscontinuityKind::kRemovable:
        limits.lines.push_back(
            {{c.S(P::kAtX), Number(d.x), c.S(P::kRemovable)},
             {c.S(P::kRemovableWhy), Number(d.right), c.S(P::kRemovableWhyEnd), Number(d.x)}});
        break;
      case DiscontinuityKind::kJump:
        // The jump is the right value minus the left one, with its sign: from 3 on the left to 1
        // on the right it is -2.
        limits.lines.push_back(
            {{c.S(P::kAtX), Number(d.x), c.S(P::kJump), Number(d.right - d.left), Words(")")},
             {c.S(P::kJumpWhyLeft), Number(d.left), c.S(P::kJumpWhyRight), Number(d.right),
              c.S(P::kJumpWhyEnd)}});
        break;
      case DiscontinuityKind::kSecond:
        limits.lines.push_back(
            {{c.S(P::kAtX), Number(d.x), c.S(P::kSecondKind)}, {c.S(P::kSecondKindWhy)}});
        break;
    }
  }
  AddMore(c, limits.lines, st.discontinuities.size());
  Pieces vertical{c.S(P::kVerticalAsymptotes)};
  for (const Asymptote& a : Shown(st.vertical)) {
    // The first piece is the heading, so a size above 1 means that an asymptote is already there.
    // The same convention makes a size of exactly 1 mean "none" after the loop, and the horizontal
    // ones rely on it too.
    if (vertical.size() > 1) vertical.push_back(Words("; "));
    vertical.push_back(Words("x = "));
    Append(vertical, a.exactX ? ExactWithDecimal(*a.exactX) : Pieces{Number(a.x)});
  }
  if (vertical.size() == 1) vertical.push_back(c.S(P::kNoneOfThem));
  limits.lines.push_back({vertical});
  AddMore(c, limits.lines, st.vertical.size());
  // The same line on both sides is one asymptote for x → ±∞.
  const auto both = [](const std::vector<Asymptote>& list) {
    // Compares the stored slopes and intercepts exactly, without a tolerance: two sides whose
    // estimates differ in the last digit stay two asymptotes.
    return list.size() == 2 && list[0].m == list[1].m && list[0].q == list[1].q;
  };
  Pieces horizontal{c.S(P::kHorizontalAsymptotes)};
  if (both(st.horizontal)) {
    Append(horizontal, LineOf(st.horizontal[0], false));
    Append(horizontal, {c.S(P::kForXTo), Words("±∞")});
  } else {
    for (const Asymptote& a : st.horizontal) {
      if (horizontal.size() > 1) horizontal.push_back(Words("; "));
      Append(horizontal, LineOf(a, false));
      horizontal.push_back(c.S(P::kForXTo));
      Append(horizontal, SideName(a.side));
    }
  }
  if (horizontal.size() == 1) horizontal.push_back(c.S(P::kNoneOfThem));
  limits.lines.push_back({horizontal});
  // Oblique asymptotes get a line each, because each carries its own m and q as the reason; the
  // line for none is therefore written apart.
  if (st.oblique.empty()) {
    limits.lines.push_back({{c.S(P::kObliqueAsymptotes), c.S(P::kNoneOfThem)}});
  }
  const bool once = both(st.oblique);
  // When both sides share the line, the loop stops after the first entry, which is then written
  // for x → ±∞.
  for (size_t i = 0; i < (once ? 1 : st.oblique.size()); ++i) {
    const Asymptote& a = st.oblique[i];
    Pieces text{c.S(P::kObliqueAsymptote)};
    Append(text, LineOf(a, true));
    text.push_back(c.S(P::kForXTo));
    Append(text, once ? Pieces{Words("±∞")} : SideName(a.side));
    Pieces how{c.S(P::kObliqueWhy), Words("m = ")};
    Append(how, a.exactM ? Pieces{Formula(*a.exactM)} : Pieces{Number(a.m)});
    how.push_back(Words(", q = "));
    Append(how, a.exactQ ? Pieces{Formula(*a.exactQ)} : Pieces{Number(a.q)});
    limits.lines.push_back({text, how});
  }
  return limits;
}

// Any kind other than a corner or a cusp is taken as a vertical tangent.
Pieces KinkWhy(const Context& c, KinkKind kind) {
  return {c.S(kind == KinkKind::kCorner ? P::kCornerWhy
              : kind == KinkKind::kCusp ? P::kCuspWhy
                                        : P::kVerticalTangentWhy)};
}

ReportSection FirstDerivativeSection(const Context& c) {
  const Study& st = c.st;
  const symbolic::SymbolicStudy& s = st.symbolic.study;
  ReportSection first{SectionId::kFirstDerivative, c.T(P::kFirstTitle), {}};
  if (s.available && s.first) first.lines.push_back({{Words("f'(x) = "), Formula(*s.first)}});
  // Joined is false: a function increasing on each of two intervals need not be increasing on
  // their union, so the intervals are listed one by one.
  AddSplit(c, first.lines, st.symbolic.monotony, st.increasing, st.decreasing,
           {P::kIncreasingIn, P::kNeverIncreasing, P::kMonotonyWhy},
           {P::kDecreasingIn, P::kNeverDecreasing, P::kMonotonyWhy}, false,
           OnePeriodIntervals(st) ? &st.onePeriod->increasing : nullptr,
           OnePeriodIntervals(st) ? &st.onePeriod->decreasing : nullptr);
  if (!st.constant.empty()) {
    Pieces flat{c.S(P::kConstantIn)};
    Append(flat, EachOf(c, st.constant));
    first.lines.push_back({flat, {c.S(P::kConstantWhy)}});
    AddMore(c, first.lines, st.constant.size());
  }
  for (const bool max : {true, false}) {
    const std::vector<Extremum>& list = max ? st.maxima : st.minima;
    if (list.empty()) first.lines.push_back({{c.S(max ? P::kMaximaNone : P::kMinimaNone)}});
    const std::string letter = c.T(max ? P::kLetterMaximum : P::kLetterMinimum);
    if (const std::vector<Family>* families =
            FamiliesOf(st, max ? &OnePeriodStudy::maxima : &OnePeriodStudy::minima)) {
      // The plural "absolute" heading covers all the families on the line, so it is used only if
      // every extremum found on [A; B] is absolute; a single relative one makes the whole line
      // relative.
      const bool absolute =
          std::all_of(list.begin(), list.end(), [](const Extremum& e) { return e.absolute; });
      Pieces text{c.S(max ? (absolute ? P::kAbsoluteMaxima : P::kRelativeMaxima)
                          : (absolute ? P::kAbsoluteMinima : P::kRelativeMinima))};
      Append(text, FamilyPoints(c, letter, *families));
      first.lines.push_back(
          {text, DistinctHows(list, [&](const Extremum& e) { return ExtremumHow(c, e, max); })});
      // The families already stand for these points; going on would list them a second time, one
      // by one.
      continue;
    }
    // Absolute extrema come before relative ones. The two groups go through AddGrouped separately,
    // so the limit on shown entries applies to each by itself.
    for (const bool absolute : {true, false}) {
      std::vector<Item> items;
      for (const Extremum& e : list) {
        if (e.absolute == absolute) {
          items.push_back({PointOf(letter, e.x, e.y, &e.exact), ExtremumHow(c, e, max)});
        }
      }
      const P one = max ? (absolute ? P::kAbsoluteMaximum : P::kRelativeMaximum)
                        : (absolute ? P::kAbsoluteMinimum : P::kRelativeMinimum);
      const P many = max ? (absolute ? P::kAbsoluteMaxima : P::kRelativeMaxima)
                         : (absolute ? P::kAbsoluteMinima : P::kRelativeMinima);
      AddGrouped(c, first.lines, one, many, items);
    }
  }
  // The points without derivative that are no extremum; a vertical tangent that is an
  // inflection is written with the inflections.
  for (const KinkKind kind : {KinkKind::kCorner, KinkKind::kCusp, KinkKind::kVertical}) {
    std::vector<Item> kinks;
    for (const Kink& k : st.kinks) {
      bool inflection = false;
      // Matches by exact equality of x, so a kink and an inflection count as one point only if the
      // study stored the same number for both.
      for (const Inflection& i : st.inflections) inflection = inflection || i.x == k.x;
      if (k.kind == kind && !(kind == KinkKind::kVertical && inflection)) {
        kinks.push_back({PointOf("", k.x, k.y, nullptr), KinkWhy(c, kind)});
      }
    }
    const P name = kind == KinkKind::kCorner ? P::kCorner
                   : kind == KinkKind::kCusp ? P::kCusp
                                             : P::kVerticalTangentPoint;
    // Singular and plural are the same phrase here, so the count of points does not change the
    // heading. A kind with no points adds no line.
    AddGrouped(c, first.lines, name, name, kinks);
  }
  if (s.available && s.firstChart) {
    first.charts.push_back(SignChartTable(c.T(P::kChartOfFirst), c.T(P::kChartOn), *s.firstChart,
                                          st, symbolic::ChartOf::kFirstDerivative));
  }
  return first;
}

ReportSection SecondDerivativeSection(const Context& c) {
  const Study& st = c.st;
  const symbolic::SymbolicStudy& s = st.symbolic.study;
  ReportSection second{SectionId::kSecondDerivative, c.T(P::kSecondTitle), {}};
  if (s.available && s.second) second.lines.push_back({{Words("f''(x) = "), Formula(*s.second)}});
  AddSplit(c, second.lines, st.symbolic.concavity, st.concaveUp, st.concaveDown,
           {P::kConcaveUpIn, P::kNeverConcaveUp, P::kConcavityWhy},
           {P::kConcaveDownIn, P::kNeverConcaveDown, P::kConcavityWhy}, false,
           OnePeriodIntervals(st) ? &st.onePeriod->concaveUp : nullptr,
           OnePeriodIntervals(st) ? &st.onePeriod->concaveDown : nullptr);
  if (st.inflections.empty()) second.lines.push_back({{c.S(P::kInflectionsNone)}});
  const std::string letter = c.T(P::kLetterInflection);
  const std::vector<Family>* families = FamiliesOf(st, &OnePeriodStudy::inflections);
  // With exact families one line holds all the inflections, with the distinct reasons from the
  // points found on [A; B]. The loop over the kinds below then gets an empty list and adds
  // nothing.
  if (families != nullptr) {
    Pieces text{c.S(P::kInflections)};
    Append(text, FamilyPoints(c, letter, *families));
    second.lines.push_back({text, DistinctHows(st.inflections, [&](const Inflection& i) {
                              return InflectionHow(c, i);
                            })});
  }
  for (const InflectionKind kind :
       {InflectionKind::kSecondDerivativeZero, InflectionKind::kSecondDerivativeJump,
        InflectionKind::kHorizontalTangent, InflectionKind::kVerticalTangent}) {
    std::vector<Item> flexes;
    for (const Inflection& i : families != nullptr ? std::vector<Inflection>{} : st.inflections) {
      if (i.kind == kind)
        flexes.push_back({PointOf(letter, i.x, i.y, &i.exact), InflectionHow(c, i)});
    }
    const bool horizontal = kind == InflectionKind::kHorizontalTangent;
    const bool vertical = kind == InflectionKind::kVerticalTangent;
    // Zero and jump of f'' share a heading, but the loop handles them apart, so their points stay
    // on separate lines with their own reasons.
    AddGrouped(c, second.lines,
               horizontal ? P::kHorizontalInflection
               : vertical ? P::kVerticalInflection
                          : P::kInflection,
               horizontal ? P::kHorizontalInflections
               : vertical ? P::kVerticalInflections
                          : P::kInflections,
               flexes);
  }
  if (s.available && s.secondChart) {
    second.charts.push_back(SignChartTable(c.T(P::kChartOfSecond), c.T(P::kChartOn), *s.secondChart,
                                           st, symbolic::ChartOf::kSecondDerivative));
  }
  return second;
}

// How the exact points of a kind were confirmed, each way once: "f' vale 0 nel valore
// esatto a 50 cifre; l'argomento del valore assoluto vale 0 nel valore esatto".
Pieces PointsHow(const Context& c, const std::vector<const ExactPoint*>& points, P zero) {
  // Indexed by the value of ExactWhy, so the array must have a slot for each enumerator; adding
  // one to the enum means enlarging it, or the write below goes past the end.
  bool seen[3] = {false, false, false};
  Pieces how;
  for (const ExactPoint* p : points) {
    const int k = static_cast<int>(p->why);
    // Skips points that have no closed form, since nothing exact was confirmed for them, and ways
    // already told.
    if (!p->x || seen[k]) continue;
    seen[k] = true;
    if (!how.empty()) how.push_back(Words("; "));
    // The phrase for a confirmed zero comes from the caller, because for extrema the zero is that
    // of f' and for inflections that of f''.
    how.push_back(c.S(p->why == ExactWhy::kZero     ? zero
                      : p->why == ExactWhy::kBorder ? P::kBorderOverReal
                                                    : P::kAbsoluteArgumentZero));
  }
  return how;
}

ReportSection ChecksSection(const Context& c) {
  const Study& st = c.st;
  const symbolic::SymbolicStudy& s = st.symbolic.study;
  ReportSection checks{SectionId::kChecks, c.T(P::kChecksTitle), {}};
  if (s.available && s.first) checks.lines.push_back({{c.S(P::kFirstChecked)}});
  if (s.available && s.second) checks.lines.push_back({{c.S(P::kSecondChecked)}});
  // The same condition as in SymmetrySection, so the check of the period appears exactly when the
  // period was used; it also ensures that periodExact is set.
  if (OnePeriodFamilies(st) || OnePeriodIntervals(st)) {
    checks.lines.push_back(
        {{c.S(P::kPeriodChecked), Formula(*st.onePeriod->periodExact), c.S(P::kPeriodCheckedAt50),
          Words(std::to_string(st.onePeriod->periodCompared)), c.S(P::kPeriodCheckedPoints)}});
  }
  const bool exactZero = std::any_of(st.zeros.begin(), st.zeros.end(),
                                     [](const Zero& z) { return z.exact.has_value(); });
  if (exactZero) checks.lines.push_back({{c.S(P::kExactZeros), c.S(P::kZeroAt50)}});
  std::vector<const ExactPoint*> extrema;
  // Maxima and minima share one line of reasons. The pointers lead into the study itself, so the
  // loop must take each extremum by reference: a copy would leave them dangling.
  for (const auto* list : {&st.maxima, &st.minima}) {
    for (const Extremum& e : *list) extrema.push_back(&e.exact);
  }
  Pieces how = PointsHow(c, extrema, P::kFirstZeroAt50);
  // Empty when no extremum has a closed form; the heading would then have nothing after it, so the
  // line is dropped.
  if (!how.empty()) {
    Pieces text{c.S(P::kExactExtrema)};
    Append(text, how);
    checks.lines.push_back({text});
  }
  std::vector<const ExactPoint*> flexes;
  for (const Inflection& i : st.inflections) flexes.push_back(&i.exact);
  how = PointsHow(c, flexes, P::kSecondZeroAt50);
  if (!how.empty()) {
    Pieces text{c.S(P::kExactInflections)};
    Append(text, how);
    checks.lines.push_back({text});
  }
  // Walks the same cut list as LimitsSection, so each limit written there has its check here, in
  // the same order.
  for (const Limit& l : Shown(st.limits)) checks.lines.push_back(LimitCheck(c, l));
  AddMore(c, checks.lines, st.limits.size());
  return checks;
}

}  // namespace

std::vector<ReportSection> ReportSections(const Study& st, const Wording& w) {
  const Context c{st, w};
  // The order of this list is the order of the report. Each builder reads only the shared context
  // and returns its own section, so none depends on another having run first.
  return {DomainSection(c),
          SymmetrySection(c),
          AxesSection(c),
          SignSection(c),
          LimitsSection(c),
          FirstDerivativeSection(c),
          SecondDerivativeSection(c),
          ChecksSection(c)};
}

}  // namespace curvatel::study
