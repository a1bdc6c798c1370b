// The JSON report, through nlohmann-json: numbers as JSON numbers, x and y rounded to 10
// significant digits, lists in increasing x, empty lists where there is nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "pc/cp437.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"
#include "symbolic/format.h"

namespace curvatel::study {
namespace {

using json = nlohmann::ordered_json;

// Rounds by printing and reading back: %.9e writes one digit before the point and nine after, so
// 1/3 becomes 3.333333333e-01 and returns as 0.3333333333. Both steps use the same locale, so they
// agree on the decimal point.
double Round10(double v) {
  // JSON has no infinity or NaN, so these become 0 and a reader cannot tell them from a real 0;
  // where absence matters, callers write null instead.
  if (v == 0 || !std::isfinite(v)) return 0;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9e", v);
  const double r = std::strtod(buffer, nullptr);
  return r == 0 ? 0 : r;  // no negative zero
}

// Keeps the order of the input. The list starts as json::array() because a default json is null,
// and an empty input would then print null instead of [].
json Ranges(const std::vector<Range>& ranges) {
  json list = json::array();
  for (const Range& r : ranges) list.push_back({{"from", Round10(r.from)}, {"to", Round10(r.to)}});
  return list;
}

// A closed form in the plain syntax, or null.
json Exact(const std::optional<symbolic::Expr>& e) {
  // nullptr becomes JSON null, so the key is still present when there is no closed form.
  if (!e) return nullptr;
  return symbolic::Format(*e, symbolic::Notation::kPlain);
}

json Extrema(const std::vector<Extremum>& list) {
  json out = json::array();
  for (const Extremum& e : list) {
    out.push_back({{"x", Round10(e.x)},
                   {"y", Round10(e.y)},
                   {"absolute", e.absolute},
                   {"x_exact", Exact(e.exact.x)},
                   {"y_exact", Exact(e.exact.y)}});
  }
  return out;
}

// Null means the domain over ℝ was not solved, while an empty list means it was solved and has no
// pieces.
json DomainReal(const symbolic::RealDomain& d) {
  if (!d.solved) return nullptr;
  json pieces = json::array();
  for (const symbolic::DomainPiece& p : d.pieces) {
    // Both branches are wrapped in json because a number and nullptr have no common type for the
    // conditional. A piece with no lower end and an upper end at 2 gives "from": null, "to": 2.0.
    pieces.push_back({{"from", p.from ? json(Round10(p.from->approx)) : json(nullptr)},
                      {"to", p.to ? json(Round10(p.to->approx)) : json(nullptr)},
                      {"from_closed", p.fromClosed},
                      {"to_closed", p.toClosed}});
  }
  return pieces;
}

// Intervals over ℝ: each end as a number and in the plain syntax, null for ∓∞; the
// whole list null where the study does not know them over ℝ.
json RealIntervals(const RealSplit& split, bool plus) {
  if (!split.known) return nullptr;
  const auto end = [](const std::optional<symbolic::ExactNumber>& e) {
    return e ? json(Round10(e->approx)) : json(nullptr);
  };
  const auto exact = [](const std::optional<symbolic::ExactNumber>& e) {
    return e ? json(symbolic::Format(e->value, symbolic::Notation::kPlain)) : json(nullptr);
  };
  json list = json::array();
  // The same split serves sign, monotony and concavity: plus holds the intervals where f, f' or
  // f'' is positive, minus those where it is negative.
  for (const RealInterval& r : plus ? split.plus : split.minus) {
    list.push_back({{"from", end(r.from)},
                    {"to", end(r.to)},
                    {"from_exact", exact(r.from)},
                    {"to_exact", exact(r.to)}});
  }
  return list;
}

// The families of one kind of point, x = first + k·step, each first in [0; step): first,
// step (and y) as numbers and in the plain syntax; "x" and "x_exact" are the first.
json FamilyList(const std::vector<Family>& list, bool withY) {
  json out = json::array();
  for (const Family& f : list) {
    json item = {{"x", Round10(f.first)},
                 {"x_exact", Exact(f.firstExact)},
                 {"step", Round10(f.step)},
                 {"step_exact", Exact(f.stepExact)}};
    // Without withY the keys y and y_exact are left out altogether, not set to null; the zeros use
    // this, since their y is 0 by definition.
    if (withY) {
      item["y"] = Round10(f.y);
      item["y_exact"] = Exact(f.yExact);
    }
    out.push_back(item);
  }
  return out;
}

// The intervals of one period [0; T), their ends as numbers and in the plain syntax.
json PeriodRanges(const std::vector<PeriodRange>& list) {
  json out = json::array();
  for (const PeriodRange& r : list) {
    out.push_back({{"from", Round10(r.from)},
                   {"to", Round10(r.to)},
                   {"from_exact", Exact(r.fromExact)},
                   {"to_exact", Exact(r.toExact)},
                   {"from_closed", r.fromIncluded},
                   {"to_closed", r.toIncluded}});
  }
  return out;
}

// Null when the study was not made on one period. Otherwise each key is present, with an empty
// list where a kind of point or interval does not occur.
json FamiliesJson(const std::optional<OnePeriodStudy>& p) {
  if (!p) return nullptr;
  return {{"period", Round10(p->period)},
          {"period_exact", Exact(p->periodExact)},
          {"zeros", FamilyList(p->zeros, false)},
          {"maxima", FamilyList(p->maxima, true)},
          {"minima", FamilyList(p->minima, true)},
          {"inflections", FamilyList(p->inflections, true)},
          {"positive", PeriodRanges(p->positive)},
          {"negative", PeriodRanges(p->negative)},
          {"increasing", PeriodRanges(p->increasing)},
          {"decreasing", PeriodRanges(p->decreasing)},
          {"concave_up", PeriodRanges(p->concaveUp)},
          {"concave_down", PeriodRanges(p->concaveDown)}};
}

// The keys come out in the order they are assigned here, because ordered_json keeps insertion
// order; moving a line changes the layout of the report.
json OneStudy(const Study& st) {
  json j;
  // The stored text is in code page 437 and must be converted, since dump throws on a string that
  // is not valid UTF-8.
  j["function"] = pc::Cp437ToUtf8(st.function.View());
  j["from"] = Round10(st.from);
  j["to"] = Round10(st.to);
  j["warnings"] = WarningTexts(st);
  json points = json::array();
  for (const Real x : st.points) points.push_back(Round10(x));
  j["domain"] = {{"gaps", Ranges(st.gaps)}, {"points", points}};
  j["parity"] = st.parity == Parity::kEven ? "even" : st.parity == Parity::kOdd ? "odd" : "none";
  j["period"] = st.period ? json(Round10(st.period->value)) : json(nullptr);
  j["y_intercept"] = st.yIntercept ? json(Round10(*st.yIntercept)) : json(nullptr);
  j["y_intercept_exact"] = Exact(st.yInterceptExact);
  // zeros and zeros_exact run in parallel: entry i of both is the same zero. One without a closed
  // form still pushes null, so zeros at 1 and 2.5 with only the first known exactly give two
  // entries in each list.
  json zeros = json::array();
  json zerosExact = json::array();
  for (const Zero& z : st.zeros) {
    zeros.push_back(Round10(z.x));
    zerosExact.push_back(Exact(z.exact));
  }
  j["zeros"] = zeros;
  j["zeros_exact"] = zerosExact;
  json sign = json::array();
  for (const SignPiece& p : st.sign) {
    // Any sign that is not above 0 is written "-", so stretches where f is 0 must be kept out of
    // st.sign; they are reported under zero_on.
    sign.push_back(
        {{"from", Round10(p.from)}, {"to", Round10(p.to)}, {"sign", p.sign > 0 ? "+" : "-"}});
  }
  j["sign"] = sign;
  // Where f is 0 on a whole interval (ends included): no zero or sign piece lies inside.
  j["zero_on"] = Ranges(st.zeroOn);
  json vertical = json::array();
  json verticalExact = json::array();
  for (const Asymptote& a : st.vertical) {
    vertical.push_back(Round10(a.x));
    verticalExact.push_back(Exact(a.exactX));
  }
  json horizontal = json::array();
  // A horizontal asymptote keeps its height in q, the same field that holds the intercept of an
  // oblique one, y = mx + q.
  for (const Asymptote& a : st.horizontal) {
    horizontal.push_back({{"side", a.side > 0 ? "+inf" : "-inf"},
                          {"y", Round10(a.q)},
                          {"y_exact", Exact(a.exactQ)}});
  }
  json oblique = json::array();
  for (const Asymptote& a : st.oblique) {
    oblique.push_back({{"side", a.side > 0 ? "+inf" : "-inf"},
                       {"m", Round10(a.m)},
                       {"q", Round10(a.q)},
                       {"m_exact", Exact(a.exactM)},
                       {"q_exact", Exact(a.exactQ)}});
  }
  j["asymptotes"] = {{"vertical", vertical},
                     {"vertical_exact", verticalExact},
                     {"horizontal", horizontal},
                     {"oblique", oblique}};
  j["increasing"] = Ranges(st.increasing);
  j["decreasing"] = Ranges(st.decreasing);
  j["maxima"] = Extrema(st.maxima);
  j["minima"] = Extrema(st.minima);
  j["concave_up"] = Ranges(st.concaveUp);
  j["concave_down"] = Ranges(st.concaveDown);
  json inflections = json::array();
  for (const Inflection& i : st.inflections) {
    inflections.push_back({{"x", Round10(i.x)},
                           {"y", Round10(i.y)},
                           {"x_exact", Exact(i.exact.x)},
                           {"y_exact", Exact(i.exact.y)}});
  }
  j["inflections"] = inflections;
  const symbolic::SymbolicStudy& s = st.symbolic.study;
  // first and second are read only when the symbolic study is available; otherwise both keys are
  // null.
  j["derivative"] = s.available ? Exact(s.first) : json(nullptr);
  j["second_derivative"] = s.available ? Exact(s.second) : json(nullptr);
  json conditions = json::array();
  for (const symbolic::Condition& c : s.domain.conditions) {
    conditions.push_back(symbolic::ConditionText(c));
  }
  // An empty list says that f has no conditions, null that there is no symbolic study to take them
  // from.
  j["domain_conditions"] = s.available ? conditions : json(nullptr);
  j["domain_real"] = s.available ? DomainReal(s.domain) : json(nullptr);
  const SymbolicPart& part = st.symbolic;
  // No test of available is needed here: RealIntervals returns null by itself when a split is not
  // known.
  j["positive_real"] = RealIntervals(part.sign, true);
  j["negative_real"] = RealIntervals(part.sign, false);
  j["increasing_real"] = RealIntervals(part.monotony, true);
  j["decreasing_real"] = RealIntervals(part.monotony, false);
  j["concave_up_real"] = RealIntervals(part.concavity, true);
  j["concave_down_real"] = RealIntervals(part.concavity, false);
  j["families"] = FamiliesJson(st.onePeriod);
  return j;
}

}  // namespace

// Several studies always form an array, whatever asList says; a single one is a bare object unless
// asList is true. No studies give an empty array in both cases.
std::string WriteJson(const std::vector<Study>& studies, bool asList) {
  if (studies.empty()) return "[]\n";
  const bool list = asList || studies.size() != 1;
  std::string out = ReportStart(ReportFormat::kJson, list);
  for (size_t n = 0; n < studies.size(); ++n) out += JsonPiece(studies[n], n, list);
  return out + ReportEnd(ReportFormat::kJson, list);
}

// In a list each object is indented one step more, as the whole array's dump would
// indent it.
std::string JsonPiece(const Study& st, size_t index, bool asList) {
  const std::string object = OneStudy(st).dump(2);
  if (!asList) return object + "\n";
  // The comma goes before each object but the first, so a piece can be written without knowing
  // whether another follows.
  std::string out = index > 0 ? ",\n  " : "  ";
  for (const char c : object) {
    out += c;
    // Line breaks inside JSON strings are escaped by dump, so each raw newline belongs to the
    // layout and the added spaces never alter a value.
    if (c == '\n') out += "  ";
  }
  return out;
}

}  // namespace curvatel::study
