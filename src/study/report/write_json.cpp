// The JSON report, through nlohmann-json: numbers as JSON numbers, x and y rounded to 10
// significant digits, lists in increasing x, empty lists where there is nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "pc/cp437.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

using json = nlohmann::ordered_json;

double Round10(double v) {
  if (v == 0 || !std::isfinite(v)) return 0;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9e", v);
  const double r = std::strtod(buffer, nullptr);
  return r == 0 ? 0 : r;  // no negative zero
}

json Ranges(const std::vector<Range>& ranges) {
  json list = json::array();
  for (const Range& r : ranges) list.push_back({{"from", Round10(r.from)}, {"to", Round10(r.to)}});
  return list;
}

json Extrema(const std::vector<Extremum>& list) {
  json out = json::array();
  for (const Extremum& e : list) {
    out.push_back({{"x", Round10(e.x)}, {"y", Round10(e.y)}, {"absolute", e.absolute}});
  }
  return out;
}

json OneStudy(const Study& st) {
  json j;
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
  json zeros = json::array();
  for (const Zero& z : st.zeros) zeros.push_back(Round10(z.x));
  j["zeros"] = zeros;
  json sign = json::array();
  for (const SignPiece& p : st.sign) {
    sign.push_back(
        {{"from", Round10(p.from)}, {"to", Round10(p.to)}, {"sign", p.sign > 0 ? "+" : "-"}});
  }
  j["sign"] = sign;
  json vertical = json::array();
  for (const Asymptote& a : st.vertical) vertical.push_back(Round10(a.x));
  json horizontal = json::array();
  for (const Asymptote& a : st.horizontal) {
    horizontal.push_back({{"side", a.side > 0 ? "+inf" : "-inf"}, {"y", Round10(a.q)}});
  }
  json oblique = json::array();
  for (const Asymptote& a : st.oblique) {
    oblique.push_back(
        {{"side", a.side > 0 ? "+inf" : "-inf"}, {"m", Round10(a.m)}, {"q", Round10(a.q)}});
  }
  j["asymptotes"] = {{"vertical", vertical}, {"horizontal", horizontal}, {"oblique", oblique}};
  j["increasing"] = Ranges(st.increasing);
  j["decreasing"] = Ranges(st.decreasing);
  j["maxima"] = Extrema(st.maxima);
  j["minima"] = Extrema(st.minima);
  j["concave_up"] = Ranges(st.concaveUp);
  j["concave_down"] = Ranges(st.concaveDown);
  json inflections = json::array();
  for (const Inflection& i : st.inflections)
    inflections.push_back({{"x", Round10(i.x)}, {"y", Round10(i.y)}});
  j["inflections"] = inflections;
  return j;
}

}  // namespace

std::string WriteJson(const std::vector<Study>& studies, bool asList) {
  if (!asList && studies.size() == 1) return OneStudy(studies.front()).dump(2) + "\n";
  json list = json::array();
  for (const Study& st : studies) list.push_back(OneStudy(st));
  return list.dump(2) + "\n";
}

}  // namespace curvatel::study
