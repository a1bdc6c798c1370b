// The plan of the graph, step by step: the samples, the frame from the notable points,
// the curve joined to its limit points, the ticks, the markers with their exact
// coordinates, the asymptotes, and the labels placed among all of them.
#include "study/report/graph_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "symbolic/format.h"
#include "symbolic/simplify.h"

namespace curvatel::study {
namespace {

constexpr double kLeft = 58;
constexpr double kRight = 14;
constexpr double kTop = 14;
constexpr double kBottom = 40;
constexpr size_t kSampleStride = 2;  // of the study's 2001 samples, 1001 make the curve
constexpr double kLabelHeight = 14;

// The minus of mathematics for every ASCII hyphen: the graph writes numbers and
// formulas only.
std::string Minus(std::string s) {
  std::string out;
  for (const char c : s) out += c == '-' ? std::string("−") : std::string(1, c);
  return out;
}

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A short decimal for a label: two decimals, or three for a value below 0,1.
std::string LabelNum(double v) {
  const double a = std::fabs(v);
  if (a < 1e-12) return "0";
  if (a >= 1e5 || a < 1e-3) return Minus(Num(v));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", a < 0.1 ? 3 : 2, v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  for (char& c : s) c = c == '.' ? ',' : c;
  return Minus(s == "-0" ? "0" : s);
}

std::string Exact(const std::optional<symbolic::Expr>& e) {
  return e ? Minus(symbolic::Format(*e, symbolic::Notation::kUnicode)) : "";
}

// The exact form where it is short enough for a label, the decimal otherwise.
std::string Coordinate(const std::string& exact, double v) {
  const bool plain = exact.find('^') == std::string::npos;  // e^(3/2) reads better as 4,48
  return !exact.empty() && plain && CodePoints(exact) <= 9 ? exact : LabelNum(v);
}

// A step of 1, 2 or 5 times a power of ten giving at most `count` marks over the span.
double NiceStep(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The multiples k·step within [lo; hi], counted by k so that a step below the spacing of
// the doubles at lo cannot stall the walk; at most 64.
std::vector<double> Multiples(double lo, double hi, double step) {
  std::vector<double> marks;
  if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step)) return marks;
  const double first = std::ceil(lo / step - 1e-9);
  for (int k = 0; k < 64; ++k) {
    const double m = (first + k) * step;
    if (!(m <= hi + 1e-9 * step)) break;
    if (!marks.empty() && !(m > marks.back())) break;
    marks.push_back(std::fabs(m) < 1e-9 * step ? 0 : m);
  }
  return marks;
}

// "π/2", "−π", "3π/2": n halves of π.
std::string HalvesOfPi(long n) {
  if (n == 0) return "0";
  const std::string sign = n < 0 ? "−" : "";
  const long a = std::labs(n);
  if (a % 2 == 0) return sign + (a == 2 ? "" : std::to_string(a / 2)) + "π";
  return sign + (a == 1 ? "" : std::to_string(a)) + "π/2";
}

bool Trigonometric(const Study& st) {
  if (st.period) return true;
  const std::string text(st.function.View());
  for (const char* name : {"sin", "cos", "tan", "SIN", "COS", "TAN"}) {
    if (text.find(name) != std::string::npos) return true;
  }
  return false;
}

// The ticks of x: halves of π for a trigonometric function, 1, 2 or 5 times a power of
// ten otherwise; the step doubled until the labels stand apart.
std::vector<GraphTick> XTicks(const GraphView& v, bool trig) {
  const double pixelsPerUnit = (v.plot.x1 - v.plot.x0) / (v.x1 - v.x0);
  std::vector<GraphTick> ticks;
  for (int tries = 0; tries < 12; ++tries) {
    ticks.clear();
    double step = 0;
    if (trig) {
      step = std::numbers::pi / 2 * std::pow(2.0, tries);
      for (const double m : Multiples(v.x0, v.x1, step)) {
        ticks.push_back({m, HalvesOfPi(std::lround(m / (std::numbers::pi / 2)))});
      }
    } else {
      step = NiceStep(v.x1 - v.x0, 10) * std::pow(2.0, tries);
      for (const double m : Multiples(v.x0, v.x1, step)) ticks.push_back({m, LabelNum(m)});
    }
    double widest = 0;
    for (const GraphTick& t : ticks) widest = std::max(widest, LabelWidth(t.text));
    if (step * pixelsPerUnit >= widest + 8 && ticks.size() <= 16) break;
  }
  return ticks;
}

std::vector<GraphTick> YTicks(const GraphView& v) {
  const double pixelsPerUnit = (v.plot.y1 - v.plot.y0) / (v.y1 - v.y0);
  double step = NiceStep(v.y1 - v.y0, 8);
  while (step * pixelsPerUnit < kLabelHeight + 4) step *= 2;
  std::vector<GraphTick> ticks;
  for (const double m : Multiples(v.y0, v.y1, step)) ticks.push_back({m, LabelNum(m)});
  return ticks;
}

// Whether the interval is one the user chose: any but the default [-10; 10] of
// --study and of the program's reference frame. The graph then shows the whole of it.
bool WindowGiven(const Study& st) {
  return !(st.from == -10 && st.to == 10);
}

// The x of every notable point in [from; to].
std::vector<double> NotableXs(const Study& st) {
  std::vector<double> xs;
  for (const auto* list : {&st.maxima, &st.minima}) {
    for (const Extremum& e : *list) xs.push_back(e.x);
  }
  for (const Inflection& i : st.inflections) xs.push_back(i.x);
  for (const Zero& z : st.zeros) xs.push_back(z.x);
  for (const Hole& h : st.holes) xs.push_back(h.x);
  for (const Asymptote& a : st.vertical) xs.push_back(a.x);
  for (const Kink& k : st.kinks) xs.push_back(k.x);
  if (st.yIntercept) xs.push_back(0);
  for (const Range& p : st.domainPieces) {
    if (p.from > st.from) xs.push_back(p.from);
    if (p.to < st.to) xs.push_back(p.to);
  }
  std::vector<double> inside;
  for (const double x : xs) {
    if (x >= st.from && x <= st.to) inside.push_back(x);
  }
  return inside;
}

// The frame's x: every notable point, and beyond the outermost ones on each side where
// the domain goes on, room for the behaviour at the ends (half the points' span, at
// least 15 % of the interval); then a margin; always within [from; to].
void XFrame(const Study& st, double& x0, double& x1) {
  x0 = st.from;
  x1 = st.to;
  if (st.domainPieces.empty()) return;
  const double domainFrom = std::max(st.from, st.domainPieces.front().from);
  const double domainTo = std::min(st.to, st.domainPieces.back().to);
  const std::vector<double> xs = NotableXs(st);
  double lo = domainFrom;
  double hi = domainTo;
  if (!xs.empty()) {
    lo = *std::min_element(xs.begin(), xs.end());
    hi = *std::max_element(xs.begin(), xs.end());
    const double reach = std::max(0.5 * (hi - lo), 0.15 * (st.to - st.from));
    lo = std::max(domainFrom, lo - (lo > domainFrom ? reach : 0));
    hi = std::min(domainTo, hi + (hi < domainTo ? reach : 0));
  }
  if (!(hi > lo)) {
    lo = std::max(st.from, lo - 1);
    hi = std::min(st.to, hi + 1);
  }
  const double margin = 0.04 * (hi - lo);
  x0 = std::max(st.from, lo - margin);
  x1 = std::min(st.to, hi + margin);
  if (!(x1 > x0)) {
    x0 = st.from;
    x1 = st.to;
  }
}

// The frame's y: the named points with room around them, and the curve's values in the
// frame (their bulk, near a pole), so that a pole does not flatten the rest; over an
// interval the user gave, the whole curve but near a pole.
void YFrame(const Study& st, const std::vector<Point>& inFrame, const std::vector<double>& named0,
            double& lo, double& hi) {
  std::vector<double> values;
  for (const Point& p : inFrame) {
    if (p.Finite()) values.push_back(p.y);
  }
  std::vector<double> named = named0;
  for (const Asymptote& a : st.horizontal) named.push_back(a.q);
  std::sort(values.begin(), values.end());
  const bool any = !named.empty();
  const double namedLow = any ? *std::min_element(named.begin(), named.end()) : 0;
  const double namedHigh = any ? *std::max_element(named.begin(), named.end()) : 0;
  const bool hasTurns = !st.maxima.empty() || !st.minima.empty() || !st.inflections.empty();
  // Where the values run far beyond the named points (x⁴ - 2x² reaches large values at
  // the frame's ends, its extrema are 0 and -1), the named points decide, with room.
  if (hasTurns && !values.empty() && st.vertical.empty() && !WindowGiven(st)) {
    const double span = namedHigh - namedLow;
    if (span > 1e-6 * (1 + std::fabs(namedHigh)) && values.back() - values.front() > 12 * span) {
      lo = namedLow - 1.5 * span;
      hi = namedHigh + 1.5 * span;
      return;
    }
  }
  if (!values.empty()) {
    if (st.vertical.empty()) {
      named.push_back(values.front());
      named.push_back(values.back());
    } else {
      named.push_back(values[values.size() / 10]);
      named.push_back(values[values.size() * 9 / 10]);
    }
  }
  if (named.empty()) named = {-1, 1};
  lo = *std::min_element(named.begin(), named.end());
  hi = *std::max_element(named.begin(), named.end());
  if (!st.vertical.empty()) {
    const double span = std::max(hi - lo, 1.0);
    lo -= 0.5 * span;
    hi += 0.5 * span;
  }
  if (hi - lo < 1e-9 * (1 + std::fabs(hi))) {
    lo -= 1;
    hi += 1;
  }
  const double pad = 0.1 * (hi - lo);
  lo -= pad;
  hi += pad;
}

// Where the curve leaves the frame's y long before its x ends (x³ - 3x beyond its
// extrema), the x is narrowed to where the curve is, never past a notable point.
void TrimToCurve(const Study& st, const std::vector<Point>& inFrame, GraphView& v) {
  double lo = v.x1;
  double hi = v.x0;
  for (const Point& p : inFrame) {
    if (p.Finite() && p.y >= v.y0 && p.y <= v.y1) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
  }
  for (const double x : NotableXs(st)) {
    if (x >= v.x0 && x <= v.x1) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  if (!(hi > lo)) return;
  const double margin = 0.04 * (hi - lo);
  v.x0 = std::max(v.x0, lo - margin);
  v.x1 = std::min(v.x1, hi + margin);
}

const Limit* FiniteLimit(const Study& st, double x, int side) {
  for (const Limit& l : st.limits) {
    if (!l.atInfinity && l.side == side && l.x == x && l.outcome == LimitOutcome::kFinite &&
        l.value && std::isfinite(*l.value)) {
      return &l;
    }
  }
  return nullptr;
}

// The curve over each piece of the domain: the samples inside it, its ends where they
// belong to it, and its limit points where they do not (a hole, an open end).
std::vector<GraphCurve> Curves(const Text& f, const Study& st, const std::vector<Point>& points) {
  std::vector<GraphCurve> curves;
  for (const Range& piece : st.domainPieces) {
    std::vector<Point> run;
    if (piece.fromIncluded) {
      run.push_back(Probe(f, piece.from));
    } else if (const Limit* l = FiniteLimit(st, piece.from, +1)) {
      run.push_back({piece.from, *l->value, PointKind::kValue});
    }
    for (const Point& p : points) {
      if (p.x > piece.from && p.x < piece.to) run.push_back(p);
    }
    if (piece.toIncluded) {
      run.push_back(Probe(f, piece.to));
    } else if (const Limit* l = FiniteLimit(st, piece.to, -1)) {
      run.push_back({piece.to, *l->value, PointKind::kValue});
    }
    GraphCurve curve;
    const auto flush = [&] {
      if (curve.points.size() >= 2) curves.push_back(curve);
      curve.points.clear();
    };
    for (const Point& p : run) {
      if (p.Finite()) {
        curve.points.push_back(p);
      } else {
        flush();
      }
    }
    flush();
  }
  return curves;
}

std::string PointLabel(const char* letter, const std::string& x, const std::string& y) {
  return std::string(letter) + (*letter ? " " : "") + "(" + x + "; " + y + ")";
}

// The markers, each point once (the first kind named wins: a zero that is a minimum is
// the minimum), within the frame.
std::vector<GraphMarker> Markers(const Text& f, const Study& st, const GraphView& v) {
  std::vector<GraphMarker> markers;
  const auto add = [&](MarkerKind kind, double x, double y, std::string ex, std::string ey,
                       const char* letter) {
    if (!(x >= v.x0 && x <= v.x1 && y >= v.y0 && y <= v.y1)) return;
    const double px = v.Px(x);
    const double py = v.Py(y);
    for (const GraphMarker& m : markers) {
      if (std::hypot(m.px - px, m.py - py) < 1.5) return;
    }
    GraphMarker m{kind, x, y, px, py, ex, ey, ""};
    m.label = PointLabel(letter, Coordinate(ex, x), Coordinate(ey, y));
    markers.push_back(m);
  };
  for (const Extremum& e : st.maxima) {
    add(MarkerKind::kMaximum, e.x, e.y, Exact(e.exact.x), Exact(e.exact.y), "M");
  }
  for (const Extremum& e : st.minima) {
    add(MarkerKind::kMinimum, e.x, e.y, Exact(e.exact.x), Exact(e.exact.y), "m");
  }
  for (const Inflection& i : st.inflections) {
    add(MarkerKind::kInflection, i.x, i.y, Exact(i.exact.x), Exact(i.exact.y), "F");
  }
  for (const Hole& h : st.holes) add(MarkerKind::kHole, h.x, h.y, "", "", "");
  for (const Range& p : st.domainPieces) {
    for (const int side : {+1, -1}) {
      const double x = side > 0 ? p.from : p.to;
      const bool included = side > 0 ? p.fromIncluded : p.toIncluded;
      const bool hole =
          std::any_of(st.holes.begin(), st.holes.end(), [&](const Hole& h) { return h.x == x; });
      if (hole) continue;
      if (!included) {
        if (const Limit* l = FiniteLimit(st, x, side)) {
          add(MarkerKind::kOpenEnd, x, *l->value, "", "", "");
        }
      } else if (x > st.from && x < st.to) {
        // An end of the domain inside the interval that belongs to it (an extremum
        // there has its marker already).
        if (const Point p = Probe(f, x); p.Finite())
          add(MarkerKind::kDomainEnd, x, p.y, "", "", "");
      }
    }
  }
  for (const Zero& z : st.zeros) add(MarkerKind::kZero, z.x, 0, Exact(z.exact), "0", "");
  if (st.yIntercept) {
    add(MarkerKind::kYIntercept, 0, *st.yIntercept, "0", Exact(st.yInterceptExact), "");
  }
  return markers;
}

// A point of the line y = m x + q inside the frame, as near as can be to the frame's end
// on the side given.
std::optional<std::pair<double, double>> NearEnd(const GraphView& v, double m, double q, int side) {
  for (int k = 1; k < 100; ++k) {
    const double t = k / 100.0;
    const double x = side > 0 ? v.x1 - t * (v.x1 - v.x0) : v.x0 + t * (v.x1 - v.x0);
    const double y = m * x + q;
    if (y > v.y0 && y < v.y1) return std::pair{x, y};
  }
  return std::nullopt;
}

// y = m x + q in the report's words with the minus of mathematics; exact where the study
// gave the line's closed form.
std::string LineText(const Asymptote& a, bool oblique) {
  const std::optional<symbolic::Expr> m = oblique ? a.exactM : symbolic::Number(0);
  if (m && a.exactQ) {
    return Minus("y = " + UnicodeText(ExactLinePieces(*m, *a.exactQ)));
  }
  if (a.m == 0) return "y = " + LabelNum(a.q);
  // Two decimals, as every label of the graph.
  std::string s = "y = " + (a.m == 1 ? std::string("x") : a.m == -1 ? "−x" : LabelNum(a.m) + "x");
  if (a.q > 0) s += " + " + LabelNum(a.q);
  if (a.q < 0) s += " − " + LabelNum(-a.q);
  return s;
}

struct AsymptoteLabel {
  double px, py;
  std::string text;
};

std::vector<GraphLine> Asymptotes(const Study& st, const GraphView& v,
                                  std::vector<AsymptoteLabel>& labels) {
  std::vector<GraphLine> lines;
  for (const Asymptote& a : st.vertical) {
    const double x = a.x;
    if (!(x > v.x0 && x < v.x1)) continue;
    const std::string exact = Exact(a.exactX);
    const std::string text = "x = " + Coordinate(exact, x);
    lines.push_back({{v.Px(x), v.plot.y0, v.Px(x), v.plot.y1}, text});
    labels.push_back({v.Px(x), v.plot.y0 + 4, text});
  }
  const auto addSloped = [&](const std::vector<Asymptote>& list, bool oblique) {
    for (size_t i = 0; i < list.size(); ++i) {
      const Asymptote& a = list[i];
      const std::string text = LineText(a, oblique);
      // One line for both sides when they share it.
      bool again = false;
      for (const GraphLine& l : lines) again = again || l.equation == text;
      const auto at = NearEnd(v, a.m, a.q, a.side);
      if (!at) continue;
      if (!again) {
        lines.push_back(
            {{v.Px(v.x0), v.Py(a.m * v.x0 + a.q), v.Px(v.x1), v.Py(a.m * v.x1 + a.q)}, text});
      }
      if (!again) labels.push_back({v.Px(at->first), v.Py(at->second), text});
    }
  };
  addSloped(st.horizontal, false);
  addSloped(st.oblique, true);
  return lines;
}

}  // namespace

bool MarkerFilled(MarkerKind kind) {
  return kind != MarkerKind::kHole && kind != MarkerKind::kOpenEnd;
}

const char* MarkerClass(MarkerKind kind) {
  switch (kind) {
    case MarkerKind::kMaximum:
      return "max";
    case MarkerKind::kMinimum:
      return "min";
    case MarkerKind::kInflection:
      return "flesso";
    case MarkerKind::kZero:
      return "zero";
    case MarkerKind::kYIntercept:
      return "asse-y";
    case MarkerKind::kDomainEnd:
      return "estremo";
    case MarkerKind::kHole:
      return "buco";
    case MarkerKind::kOpenEnd:
      return "estremo-escluso";
  }
  return "";
}

double LabelWidth(const std::string& utf8) {
  // DejaVu Sans: digits 0,64 em, blanks and punctuation about 0,34, letters about 0,62.
  double em = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    em += c == ' ' || c == ';' || c == ',' || c == '(' || c == ')' || c == '.' ? 0.4 : 0.66;
  }
  return em * kGraphFontSize + 2;
}

std::vector<std::vector<std::pair<double, double>>> CurvePixels(const GraphPlan& plan) {
  const GraphView& v = plan.view;
  const double low = v.y0 - 3 * (v.y1 - v.y0);
  const double high = v.y1 + 3 * (v.y1 - v.y0);
  std::vector<std::vector<std::pair<double, double>>> out;
  for (const GraphCurve& c : plan.curves) {
    std::vector<std::pair<double, double>> line;
    for (const Point& p : c.points) line.push_back({v.Px(p.x), v.Py(std::clamp(p.y, low, high))});
    out.push_back(line);
  }
  return out;
}

GraphPlan PlanGraph(const Text& f, const Study& st) {
  GraphPlan plan;
  std::vector<Point> points;
  points.reserve(st.grid.size() / kSampleStride + 2);
  for (size_t i = 0; i < st.grid.size(); i += kSampleStride) points.push_back(st.grid[i]);
  if (!st.grid.empty() && points.back().x != st.grid.back().x) points.push_back(st.grid.back());

  GraphView& v = plan.view;
  v.plot = {kLeft, kTop, kGraphWidth - kRight, kGraphHeight - kBottom};
  if (WindowGiven(st)) {
    v.x0 = st.from;
    v.x1 = st.to;
  } else {
    XFrame(st, v.x0, v.x1);
  }
  std::vector<Point> inFrame;
  for (const Point& p : points) {
    if (p.x >= v.x0 && p.x <= v.x1) inFrame.push_back(p);
  }
  plan.curves = Curves(f, st, points);
  // The y of every point to be marked inside the frame's x.
  std::vector<double> named;
  {
    GraphView wide = v;
    wide.y0 = -1e300;
    wide.y1 = 1e300;
    for (const GraphMarker& m : Markers(f, st, wide)) {
      if (std::fabs(m.y) < 1e6) named.push_back(m.y);
    }
  }
  YFrame(st, inFrame, named, v.y0, v.y1);
  if (!WindowGiven(st)) TrimToCurve(st, inFrame, v);
  plan.xTicks = XTicks(v, Trigonometric(st));
  plan.yTicks = YTicks(v);
  plan.axisY = v.y0 <= 0 && 0 <= v.y1 ? 0 : v.y0;
  plan.axisX = v.x0 <= 0 && 0 <= v.x1 ? 0 : v.x0;
  plan.markers = Markers(f, st, v);
  std::vector<AsymptoteLabel> lineLabels;
  plan.asymptotes = Asymptotes(st, v, lineLabels);

  // The labels: the points' first, then the asymptotes'.
  Obstacles obstacles;
  obstacles.area = {v.plot.x0 + 2, v.plot.y0 + 2, v.plot.x1 - 2, v.plot.y1 - 2};
  for (const GraphMarker& m : plan.markers) {
    obstacles.boxes.push_back({m.px - 4.5, m.py - 4.5, m.px + 4.5, m.py + 4.5});
  }
  for (const auto& line : CurvePixels(plan)) {
    for (size_t i = 1; i < line.size(); ++i) {
      obstacles.segments.push_back(
          {line[i - 1].first, line[i - 1].second, line[i].first, line[i].second});
    }
  }
  for (const GraphLine& l : plan.asymptotes) obstacles.segments.push_back(l.segment);
  obstacles.soft.push_back({v.plot.x0, v.Py(plan.axisY), v.plot.x1, v.Py(plan.axisY)});
  obstacles.soft.push_back({v.Px(plan.axisX), v.plot.y0, v.Px(plan.axisX), v.plot.y1});
  std::vector<LabelRequest> requests;
  for (const GraphMarker& m : plan.markers) {
    const int up = m.kind == MarkerKind::kMaximum ? 1 : m.kind == MarkerKind::kMinimum ? -1 : 0;
    requests.push_back({m.px, m.py, LabelWidth(m.label), kLabelHeight, up});
  }
  for (const AsymptoteLabel& a : lineLabels) {
    requests.push_back({a.px, a.py, LabelWidth(a.text), kLabelHeight, 0});
  }
  const std::vector<LabelPlace> places = PlaceLabels(requests, obstacles);
  for (size_t i = 0; i < places.size(); ++i) {
    if (!places[i].placed) continue;
    const bool ofLine = i >= plan.markers.size();
    const std::string& text =
        ofLine ? lineLabels[i - plan.markers.size()].text : plan.markers[i].label;
    if (!ofLine) plan.markers[i].labelIndex = static_cast<int>(plan.labels.size());
    plan.labels.push_back(
        {text, places[i].box, requests[i].px, requests[i].py, places[i].leader, ofLine});
  }
  return plan;
}

}  // namespace curvatel::study
