// The drawing: the curve from 1001 of the study's samples plus the borders of the domain,
// split into one polyline per piece of the domain, so that nothing joins the two sides
// of a gap or a pole. The y range is chosen from the points the report names and from
// the bulk of the values, so that a pole does not flatten the rest of the curve; what
// lies beyond it is clipped.
#include "study/report/graph_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "pc/cp437.h"
#include "study/engine/probe.h"
#include "study/report/number_words.h"

namespace curvatel::study {
namespace {

constexpr double kWidth = 640;
constexpr double kHeight = 440;
constexpr double kLeft = 56;
constexpr double kRight = 16;
constexpr double kTop = 16;
constexpr double kBottom = 36;
constexpr size_t kSampleStride = 2;  // of the study's 2001 samples, 1001 make the curve

struct View {
  double x0, x1, y0, y1;
  double Px(double x) const { return kLeft + (x - x0) / (x1 - x0) * (kWidth - kLeft - kRight); }
  double Py(double y) const { return kTop + (y1 - y) / (y1 - y0) * (kHeight - kTop - kBottom); }
  double X(double px) const { return x0 + (px - kLeft) / (kWidth - kLeft - kRight) * (x1 - x0); }
};

std::string F(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// A step of 1, 2 or 5 times a power of ten giving about `count` marks over the span.
double NiceStep(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The marks k * step within [lo; hi], counted by k so that a step below the spacing of
// the doubles at lo (a curve far from 0 over a narrow range) cannot stall the walk; at
// most 64 marks, and none that the doubles cannot tell apart from the previous one.
std::vector<double> Marks(double lo, double hi, double step) {
  std::vector<double> marks;
  if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step)) return marks;
  const double first = std::ceil(lo / step);
  for (int k = 0; k < 64; ++k) {
    const double m = (first + k) * step;
    if (!(m <= hi + 1e-9 * step)) break;
    if (!marks.empty() && !(m > marks.back())) break;
    marks.push_back(m);
  }
  return marks;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

void YRange(const Study& study, const std::vector<Point>& points, double& lo, double& hi) {
  std::vector<double> values;
  for (const Point& p : points) {
    if (p.Finite()) values.push_back(p.y);
  }
  std::vector<double> named;
  for (const auto* list : {&study.maxima, &study.minima}) {
    for (const Extremum& e : *list) named.push_back(e.y);
  }
  for (const Inflection& i : study.inflections) named.push_back(i.y);
  for (const Hole& h : study.holes) named.push_back(h.y);
  if (!study.zeros.empty()) named.push_back(0);
  if (study.yIntercept && *study.yIntercept > -1e6 && *study.yIntercept < 1e6) {
    named.push_back(*study.yIntercept);
  }
  for (const Asymptote& a : study.horizontal) named.push_back(a.q);
  std::sort(values.begin(), values.end());
  // Where the values run far beyond the points the report names (x⁴ - 2x² reaches 9800
  // at the interval's ends, its extrema are 0 and -1), the graph shows those points
  // with room around them, as a worked solution would, and lets the curve leave the
  // drawing; a curve without extrema and inflections is shown whole.
  const bool named0 = !named.empty();
  const double namedLow = named0 ? *std::min_element(named.begin(), named.end()) : 0;
  const double namedHigh = named0 ? *std::max_element(named.begin(), named.end()) : 0;
  const bool hasTurns =
      !study.maxima.empty() || !study.minima.empty() || !study.inflections.empty();
  if (hasTurns && !values.empty() && study.vertical.empty()) {
    const double span = namedHigh - namedLow;
    if (span > 1e-6 * (1 + std::fabs(namedHigh)) && values.back() - values.front() > 20 * span) {
      lo = namedLow - span;
      hi = namedHigh + span;
      return;
    }
  }
  if (!values.empty()) {
    if (study.vertical.empty()) {
      named.push_back(values.front());
      named.push_back(values.back());
    } else {
      // Near a pole the values run off: the bulk of them decides.
      named.push_back(values[values.size() / 10]);
      named.push_back(values[values.size() * 9 / 10]);
    }
  }
  if (named.empty()) named = {-1, 1};
  lo = *std::min_element(named.begin(), named.end());
  hi = *std::max_element(named.begin(), named.end());
  if (!study.vertical.empty()) {
    const double span = std::max(hi - lo, 1.0);
    lo -= 0.5 * span;
    hi += 0.5 * span;
  }
  if (hi - lo < 1e-9 * (1 + std::fabs(hi))) {
    lo -= 1;
    hi += 1;
  }
  const double pad = 0.12 * (hi - lo);  // room for the labels of the points
  lo -= pad;
  hi += pad;
}

// The x range: where f is defined, with a twentieth of it as margin on each side, within
// [from; to]; the whole interval when f is defined nowhere in it.
void XRange(const Study& study, double& x0, double& x1) {
  if (study.domainPieces.empty()) return;
  const double from = study.domainPieces.front().from;
  const double to = study.domainPieces.back().to;
  const double margin = (to - from) / 20;
  x0 = std::max(study.from, from - margin);
  x1 = std::min(study.to, to + margin);
  if (!(x1 > x0)) {
    x0 = study.from;
    x1 = study.to;
  }
}

// The grid, the axes and their marks with their numbers.
std::string AxesAndGrid(const View& v, double axisX, double axisY) {
  const double xStep = NiceStep(v.x1 - v.x0, 10);
  const double yStep = NiceStep(v.y1 - v.y0, 8);
  std::string s;
  s += "<g stroke=\"#ddd\" stroke-width=\"0.6\">\n";
  for (const double x : Marks(v.x0, v.x1, xStep)) {
    s += "<line x1=\"" + F(v.Px(x)) + "\" y1=\"" + F(kTop) + "\" x2=\"" + F(v.Px(x)) + "\" y2=\"" +
         F(kHeight - kBottom) + "\"/>\n";
  }
  for (const double y : Marks(v.y0, v.y1, yStep)) {
    s += "<line x1=\"" + F(kLeft) + "\" y1=\"" + F(v.Py(y)) + "\" x2=\"" + F(kWidth - kRight) +
         "\" y2=\"" + F(v.Py(y)) + "\"/>\n";
  }
  s += "</g>\n<g stroke=\"black\" stroke-width=\"1\">\n";
  s += "<line x1=\"" + F(kLeft) + "\" y1=\"" + F(v.Py(axisY)) + "\" x2=\"" + F(kWidth - kRight) +
       "\" y2=\"" + F(v.Py(axisY)) + "\"/>\n";
  s += "<line x1=\"" + F(v.Px(axisX)) + "\" y1=\"" + F(kTop) + "\" x2=\"" + F(v.Px(axisX)) +
       "\" y2=\"" + F(kHeight - kBottom) + "\"/>\n</g>\n";
  s += "<g fill=\"black\">\n";
  for (const double x : Marks(v.x0, v.x1, xStep)) {
    const double rx = std::fabs(x) < 1e-9 * xStep ? 0 : x;
    s += "<text x=\"" + F(v.Px(rx)) + "\" y=\"" + F(kHeight - kBottom + 14) +
         "\" text-anchor=\"middle\">" + Num(rx) + "</text>\n";
  }
  for (const double y : Marks(v.y0, v.y1, yStep)) {
    const double ry = std::fabs(y) < 1e-9 * yStep ? 0 : y;
    s += "<text x=\"" + F(kLeft - 5) + "\" y=\"" + F(v.Py(ry) + 4) + "\" text-anchor=\"end\">" +
         Num(ry) + "</text>\n";
  }
  s += "<text x=\"" + F(kWidth - kRight - 4) + "\" y=\"" + F(kHeight - 4) +
       "\" text-anchor=\"end\" font-style=\"italic\">x</text>\n";
  s += "<text x=\"" + F(kLeft - 44) + "\" y=\"" + F(kTop + 10) +
       "\" font-style=\"italic\">y</text>\n</g>\n";

  return s;
}

// The asymptotes, dashed, each with its equation.
std::string Asymptotes(const View& v, const Study& study) {
  std::string s;
  // Asymptotes, dashed.
  s += "<g stroke=\"black\" stroke-width=\"1\" stroke-dasharray=\"6 4\" fill=\"none\">\n";
  for (const Asymptote& a : study.vertical) {
    s += "<line class=\"asymptote\" x1=\"" + F(v.Px(a.x)) + "\" y1=\"" + F(kTop) + "\" x2=\"" +
         F(v.Px(a.x)) + "\" y2=\"" + F(kHeight - kBottom) + "\"/>\n";
  }
  for (const auto* list : {&study.horizontal, &study.oblique}) {
    for (const Asymptote& a : *list) {
      s += "<line class=\"asymptote\" x1=\"" + F(v.Px(v.x0)) + "\" y1=\"" +
           F(v.Py(a.m * v.x0 + a.q)) + "\" x2=\"" + F(v.Px(v.x1)) + "\" y2=\"" +
           F(v.Py(a.m * v.x1 + a.q)) + "\"/>\n";
    }
  }
  s += "</g>\n";
  s += "<g font-size=\"10\" font-style=\"italic\" paint-order=\"stroke\" stroke=\"white\" "
       "stroke-width=\"3\">\n";
  for (const Asymptote& a : study.vertical) {
    s += "<text x=\"" + F(v.Px(a.x) + 4) + "\" y=\"" + F(kTop + 12) + "\">x = " + Num(a.x) +
         "</text>\n";
  }
  for (const auto* list : {&study.horizontal, &study.oblique}) {
    for (const Asymptote& a : *list) {
      // Labelled at the side it belongs to; one label when both sides share the line.
      const bool shared = a.side < 0 && [&] {
        for (const Asymptote& b : *list) {
          if (b.side > 0 && b.m == a.m && b.q == a.q) return true;
        }
        return false;
      }();
      if (shared) continue;
      const double x = a.side > 0 ? v.x1 : v.x0;
      const double y = std::clamp(a.m * x + a.q, v.y0, v.y1);
      s += "<text x=\"" + F(v.Px(x) + (a.side > 0 ? -4 : 4)) + "\" y=\"" + F(v.Py(y) - 6) +
           "\" text-anchor=\"" + (a.side > 0 ? "end" : "start") + "\">" + LineEquation(a.m, a.q) +
           "</text>\n";
    }
  }
  s += "</g>\n";

  return s;
}

// The curve: one polyline for each run of points inside one piece of the domain, the
// borders of the pieces evaluated where they belong to it.
std::string Curve(const Text& f, const View& v, const Study& study,
                  const std::vector<Point>& points) {
  std::string s;
  // The curve: one polyline for each run of points inside one piece of the domain.
  const double limitLow = v.y0 - 3 * (v.y1 - v.y0);
  const double limitHigh = v.y1 + 3 * (v.y1 - v.y0);
  s += "<g stroke=\"black\" stroke-width=\"2\" fill=\"none\" stroke-linejoin=\"round\">\n";
  for (const Range& piece : study.domainPieces) {
    std::vector<Point> run;
    if (piece.fromIncluded) run.push_back(Probe(f, piece.from));
    for (const Point& p : points) {
      if (p.x > piece.from && p.x < piece.to) run.push_back(p);
    }
    if (piece.toIncluded) run.push_back(Probe(f, piece.to));
    std::string line;
    int count = 0;
    const auto flush = [&] {
      if (count >= 2) s += "<polyline class=\"curve\" points=\"" + line + "\"/>\n";
      line.clear();
      count = 0;
    };
    for (const Point& p : run) {
      if (!p.Finite()) {
        flush();
        continue;
      }
      const double y = std::clamp(p.y, limitLow, limitHigh);
      line += (count > 0 ? " " : "") + F(v.Px(p.x)) + "," + F(v.Py(y));
      ++count;
    }
    flush();
  }
  s += "</g>\n";

  return s;
}

}  // namespace

std::string GraphSvg(const Text& f, const Study& study) {
  // The study's own samples, every other one: f is not evaluated again for the curve.
  std::vector<Point> points;
  points.reserve(study.grid.size() / kSampleStride + 2);
  for (size_t i = 0; i < study.grid.size(); i += kSampleStride) points.push_back(study.grid[i]);
  if (!study.grid.empty() && points.back().x != study.grid.back().x) {
    points.push_back(study.grid.back());
  }
  View v{study.from, study.to, 0, 0};
  XRange(study, v.x0, v.x1);
  YRange(study, points, v.y0, v.y1);

  std::string s;
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + F(kWidth) + " " + F(kHeight) +
       "\" width=\"" + F(kWidth) + "\" height=\"" + F(kHeight) +
       "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"11\" role=\"img\">\n";
  s += "<title>Grafico di y = " + Escape(pc::Cp437ToUtf8(study.function.View())) + "</title>\n";
  s += "<defs><clipPath id=\"plot\"><rect x=\"" + F(kLeft) + "\" y=\"" + F(kTop) + "\" width=\"" +
       F(kWidth - kLeft - kRight) + "\" height=\"" + F(kHeight - kTop - kBottom) +
       "\"/></clipPath></defs>\n";
  s += "<rect x=\"" + F(kLeft) + "\" y=\"" + F(kTop) + "\" width=\"" + F(kWidth - kLeft - kRight) +
       "\" height=\"" + F(kHeight - kTop - kBottom) + "\" fill=\"white\" stroke=\"#888\"/>\n";

  const double axisY = v.y0 <= 0 && 0 <= v.y1 ? 0 : v.y0;
  const double axisX = v.x0 <= 0 && 0 <= v.x1 ? 0 : v.x0;
  s += AxesAndGrid(v, axisX, axisY);
  s += "<g clip-path=\"url(#plot)\">\n";
  s += Asymptotes(v, study);
  s += Curve(f, v, study, points);

  // Holes, extrema, inflections.
  for (const Hole& h : study.holes) {
    s += "<circle class=\"hole\" cx=\"" + F(v.Px(h.x)) + "\" cy=\"" + F(v.Py(h.y)) +
         "\" r=\"4\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
  }
  // Labels that would overlap one placed before, or be crossed by the curve, an
  // asymptote or the x axis, are moved away from their point a line at a time, up to
  // four lines (about 5.6 pixels a character at this size); where none of them is clear
  // the label takes the nearest place free of other labels, on its white halo.
  struct Box {
    double x0, x1, y0, y1;
    bool Holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  };
  std::vector<Box> placed;
  std::vector<std::pair<double, double>> curve;  // the curve's points, in pixels
  for (const Point& p : points) {
    if (p.Finite() && p.x >= v.x0 && p.x <= v.x1 && p.y >= v.y0 && p.y <= v.y1) {
      curve.push_back({v.Px(p.x), v.Py(p.y)});
    }
  }
  const double axisPy = v.Py(axisY);
  const auto overlaps = [&](const Box& b) {
    for (const Box& p : placed) {
      if (!(b.x1 < p.x0 || b.x0 > p.x1 || b.y1 < p.y0 || b.y0 > p.y1)) return true;
    }
    return false;
  };
  const auto crossed = [&](const Box& b) {
    if (overlaps(b)) return true;
    for (const auto& [px, py] : curve) {
      if (b.Holds(px, py)) return true;
    }
    for (const Asymptote& a : study.vertical) {
      if (v.Px(a.x) >= b.x0 && v.Px(a.x) <= b.x1) return true;
    }
    for (const auto* list : {&study.horizontal, &study.oblique}) {
      for (const Asymptote& a : *list) {
        const double mid = v.Py(a.m * v.X((b.x0 + b.x1) / 2) + a.q);
        if (mid >= b.y0 && mid <= b.y1) return true;
      }
    }
    return axisPy >= b.y0 && axisPy <= b.y1;
  };
  // A label whose box would lie across the y axis is moved beside it, on the side
  // where its point is (or to the right, for a point on the axis).
  const double axisPx = v.Px(axisX);
  const auto label = [&](double x, double y, const std::string& text, bool above) {
    const double width = 5.6 * static_cast<double>(text.size() - text.size() / 8);
    const double first = v.Py(y) + (above ? -8 : 16);
    // Kept inside the drawing, however near its edge the point lies.
    double cx = std::clamp(v.Px(x), kLeft + width / 2 + 2, kWidth - kRight - width / 2 - 2);
    if (cx - width / 2 < axisPx + 2 && cx + width / 2 > axisPx - 2) {
      cx = v.Px(x) < axisPx - 1 ? axisPx - width / 2 - 4 : axisPx + width / 2 + 4;
    }
    const auto at = [&](int line) { return first + (above ? -12 : 12) * line; };
    const auto box = [&](double baseline) {
      return Box{cx - width / 2, cx + width / 2, baseline - 10, baseline + 2};
    };
    int line = 0;
    while (line < 4 && crossed(box(at(line)))) ++line;
    if (line == 4) {
      line = 0;
      while (line < 8 && overlaps(box(at(line)))) ++line;
    }
    const double baseline = at(line);
    placed.push_back({cx - width / 2, cx + width / 2, baseline - 10, baseline + 2});
    s += "<text x=\"" + F(cx) + "\" y=\"" + F(baseline) +
         "\" text-anchor=\"middle\" font-size=\"10\" paint-order=\"stroke\" stroke=\"white\" "
         "stroke-width=\"3\">" +
         text + "</text>\n";
  };
  // Many points (a periodic function over many periods) are only marked: their
  // coordinates are in the report, and labels side by side would not read.
  const size_t extrema = study.maxima.size() + study.minima.size();
  const bool labelExtrema = extrema <= 10;
  const bool labelInflections =
      study.inflections.size() <= 6 && extrema + study.inflections.size() <= 12;
  for (const Extremum& e : study.maxima) {
    s += "<circle class=\"max\" cx=\"" + F(v.Px(e.x)) + "\" cy=\"" + F(v.Py(e.y)) +
         "\" r=\"3.5\"/>\n";
    if (labelExtrema) label(e.x, e.y, "max (" + Num(e.x) + "; " + Num(e.y) + ")", true);
  }
  for (const Extremum& e : study.minima) {
    s += "<circle class=\"min\" cx=\"" + F(v.Px(e.x)) + "\" cy=\"" + F(v.Py(e.y)) +
         "\" r=\"3.5\"/>\n";
    if (labelExtrema) label(e.x, e.y, "min (" + Num(e.x) + "; " + Num(e.y) + ")", false);
  }
  for (const Inflection& i : study.inflections) {
    const double px = v.Px(i.x);
    const double py = v.Py(i.y);
    s += "<rect class=\"flex\" x=\"" + F(px - 3.5) + "\" y=\"" + F(py - 3.5) +
         "\" width=\"7\" height=\"7\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
    if (labelInflections) label(i.x, i.y, "F (" + Num(i.x) + "; " + Num(i.y) + ")", false);
  }
  // The intersections with the axes: the zeros on the x axis, labelled with their x
  // when there are few, and the y-intercept.
  const bool labelZeros = study.zeros.size() <= 6;
  const auto same = [&](double a, double b) { return std::fabs(a - b) <= 1e-8 * (v.x1 - v.x0); };
  for (const Zero& z : study.zeros) {
    if (z.x < v.x0 || z.x > v.x1 || v.y0 > 0 || v.y1 < 0) continue;
    s += "<circle class=\"zero\" cx=\"" + F(v.Px(z.x)) + "\" cy=\"" + F(v.Py(0)) +
         "\" r=\"3\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
    // A zero that is also an extremum or an inflection has its label already.
    bool named = false;
    for (const auto* list : {&study.maxima, &study.minima}) {
      for (const Extremum& e : *list) named = named || (labelExtrema && same(e.x, z.x));
    }
    for (const Inflection& i : study.inflections) {
      named = named || (labelInflections && same(i.x, z.x));
    }
    if (labelZeros && !named) label(z.x, 0, "x = " + Num(z.x), false);
  }
  // Not again where a point already named stands at x = 0.
  bool namedAtZero = false;
  for (const auto* list : {&study.maxima, &study.minima}) {
    for (const Extremum& e : *list) namedAtZero = namedAtZero || e.x == 0;
  }
  for (const Inflection& i : study.inflections) namedAtZero = namedAtZero || i.x == 0;
  for (const Zero& z : study.zeros) namedAtZero = namedAtZero || z.x == 0;
  if (study.yIntercept && !namedAtZero && v.x0 <= 0 && 0 <= v.x1 && *study.yIntercept >= v.y0 &&
      *study.yIntercept <= v.y1) {
    s += "<circle class=\"y-intercept\" cx=\"" + F(v.Px(0)) + "\" cy=\"" +
         F(v.Py(*study.yIntercept)) +
         "\" r=\"3\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
    label(0, *study.yIntercept, "(0; " + Num(*study.yIntercept) + ")", true);
  }
  s += "</g>\n</svg>\n";
  return s;
}

}  // namespace curvatel::study
