// The plan of the graph (graph_plan.h) written as SVG. The drawing is clipped to its
// frame by a nested <svg> (an inner <svg> hides what overflows it), so that it needs no
// id and a page of many graphs repeats none.
#include "study/report/graph_svg.h"

#include <cstdio>

#include "pc/cp437.h"
#include "study/report/graph_plan.h"

namespace curvatel::study {
namespace {

// Turns the plan of a graph into one SVG string, built by plain concatenation in the order it is
// painted: what is written later covers what came earlier. GraphSvg asks PlanGraph for the plan
// once, opens the outer element with its data attributes, then adds the background, the axes and
// ticks, and a nested element with the curve and its marks. Pixel positions are rounded to one
// decimal, while values in the function's units keep ten significant digits for the interactive
// graph.
std::string F(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// A number for the interactive graph: ten significant digits, a point for decimals.
std::string D(double v) {
  char buffer[40];
  // The g format drops trailing zeros and turns to an exponent for very large or small values: 0.5
  // gives 0.5, but 1e12 gives 1e+12, so whatever reads the data attributes must accept both forms.
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

// Works byte by byte, which suits UTF-8: every byte of a multibyte character is above 127 and so
// matches none of the four cases. Apostrophes pass unchanged, so an attribute holding escaped text
// must stay in double quotes.
std::string Escape(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

// The kinds as the interactive graph reads them out.
const char* KindName(MarkerKind kind) {
  switch (kind) {
    case MarkerKind::kMaximum:
      return "massimo";
    case MarkerKind::kMinimum:
      return "minimo";
    case MarkerKind::kInflection:
      return "flesso";
    case MarkerKind::kZero:
      return "intersezione con l'asse x";
    case MarkerKind::kYIntercept:
      return "intersezione con l'asse y";
    case MarkerKind::kDomainEnd:
      return "estremo del dominio";
    case MarkerKind::kHole:
      return "discontinuità eliminabile";
    case MarkerKind::kOpenEnd:
      return "punto limite, escluso dal dominio";
  }
  // Reached only by a value outside the enumeration, since each kind returns above.
  return "";
}

// "a b;c d": the intervals, for the interactive graph's trace.
std::string Intervals(const std::vector<Range>& ranges) {
  std::string s;
  // The separator goes before every range but the first: 0 to 1 and 2 to 3.5 give "0 1;2 3.5". No
  // ranges give an empty attribute.
  for (const Range& r : ranges) s += (s.empty() ? "" : ";") + D(r.from) + " " + D(r.to);
  return s;
}

// Gives the four coordinates only; the caller writes the tag around them, with its class if it has
// one.
std::string Line(const PixelSegment& s) {
  return "x1=\"" + F(s.x0) + "\" y1=\"" + F(s.y0) + "\" x2=\"" + F(s.x1) + "\" y2=\"" + F(s.y1) +
         "\"";
}

// Takes the frame's scale from the view, and must be written outside the nested element: the tick
// numbers and axis names lie beyond the plot and would be clipped there. The grid comes first so
// that the axes are painted over it.
std::string AxesAndTicks(const GraphPlan& p) {
  const GraphView& v = p.view;
  const PixelBox& b = v.plot;
  std::string s = "<g stroke=\"#ccc\" stroke-width=\"0.6\">\n";
  for (const GraphTick& t : p.xTicks)
    s += "<line " + Line({v.Px(t.value), b.y0, v.Px(t.value), b.y1}) + "/>\n";
  for (const GraphTick& t : p.yTicks)
    s += "<line " + Line({b.x0, v.Py(t.value), b.x1, v.Py(t.value)}) + "/>\n";
  s += "</g>\n<g stroke=\"black\" stroke-width=\"1.2\">\n";
  s += "<line class=\"axis\" " + Line({b.x0, v.Py(p.axisY), b.x1, v.Py(p.axisY)}) + "/>\n";
  s += "<line class=\"axis\" " + Line({v.Px(p.axisX), b.y0, v.Px(p.axisX), b.y1}) + "/>\n";
  // The marks straddle the axis, 3 pixels on each side, wherever the axis crosses the frame; the
  // numbers below keep to the frame's edge instead.
  for (const GraphTick& t : p.xTicks) {
    s += "<line " + Line({v.Px(t.value), v.Py(p.axisY) - 3, v.Px(t.value), v.Py(p.axisY) + 3}) +
         "/>\n";
  }
  for (const GraphTick& t : p.yTicks) {
    s += "<line " + Line({v.Px(p.axisX) - 3, v.Py(t.value), v.Px(p.axisX) + 3, v.Py(t.value)}) +
         "/>\n";
  }
  s += "</g>\n<g fill=\"black\">\n";
  for (const GraphTick& t : p.xTicks) {
    s += "<text class=\"tick\" x=\"" + F(v.Px(t.value)) + "\" y=\"" + F(b.y1 + 16) +
         "\" text-anchor=\"middle\">" + Escape(t.text) + "</text>\n";
  }
  for (const GraphTick& t : p.yTicks) {
    // Anchored at its end, so numbers of different widths line up 5 pixels left of the frame. The
    // 4 pixels added bring the baseline down, so that the text is roughly centred on its tick.
    s += "<text class=\"tick\" x=\"" + F(b.x0 - 5) + "\" y=\"" + F(v.Py(t.value) + 4) +
         "\" text-anchor=\"end\">" + Escape(t.text) + "</text>\n";
  }
  s += "<text x=\"" + F(b.x1) + "\" y=\"" + F(b.y1 + 32) +
       "\" text-anchor=\"end\" font-style=\"italic\">x</text>\n";
  s += "<text x=\"" + F(b.x0 - 44) + "\" y=\"" + F(b.y0 + 10) +
       "\" font-style=\"italic\">y</text>\n";
  return s + "</g>\n";
}

// The order of the groups matters: the markers follow the curve and the leaders, so that the white
// inside of a hollow circle hides the line under it, and the label texts come last, above
// everything.
std::string Drawing(const GraphPlan& p) {
  std::string s;
  s += "<g stroke=\"black\" stroke-width=\"1\" stroke-dasharray=\"7 4\" fill=\"none\">\n";
  for (const GraphLine& l : p.asymptotes) {
    s += "<line class=\"asymptote\" " + Line(l.segment) + "/>\n";
  }
  s += "</g>\n<g stroke=\"black\" stroke-width=\"2\" fill=\"none\" stroke-linejoin=\"round\">\n";
  const auto pixels = CurvePixels(p);
  // Each pixel is paired by index with the plan's own point, so CurvePixels must keep the number
  // and order of the curves and of their points. The data attribute carries the true values, even
  // where a pixel was brought back towards the frame.
  for (size_t c = 0; c < pixels.size(); ++c) {
    std::string points;
    std::string values;
    for (size_t i = 0; i < pixels[c].size(); ++i) {
      points += (i > 0 ? " " : "") + F(pixels[c][i].first) + "," + F(pixels[c][i].second);
      const Point& q = p.curves[c].points[i];
      values += (i > 0 ? " " : "") + D(q.x) + "," + D(q.y);
    }
    s += "<polyline class=\"curve\" points=\"" + points + "\" data-points=\"" + values + "\"/>\n";
  }
  s += "</g>\n<g stroke=\"black\" stroke-width=\"0.8\">\n";
  for (const GraphLabel& l : p.labels) {
    if (!l.leader) continue;
    // From the point to the nearest point of the label's box.
    const double x = std::clamp(l.anchorX, l.box.x0, l.box.x1);
    // Clamping each coordinate gives the nearest point: for a box from (100, 40) to (150, 54) and
    // an anchor at (80, 60), the leader ends at (100, 54).
    const double y = std::clamp(l.anchorY, l.box.y0, l.box.y1);
    s += "<line class=\"leader\" " + Line({l.anchorX, l.anchorY, x, y}) + "/>\n";
  }
  s += "</g>\n";
  for (const GraphMarker& m : p.markers) {
    const bool filled = MarkerFilled(m.kind);
    s += std::string("<circle class=\"point ") + MarkerClass(m.kind) + "\" cx=\"" + F(m.px) +
         "\" cy=\"" + F(m.py) + "\" r=\"4\" fill=\"" + (filled ? "black" : "white") +
         "\" stroke=\"black\" stroke-width=\"1.5\" data-kind=\"" + Escape(KindName(m.kind)) +
         "\" data-x=\"" + D(m.x) + "\" data-y=\"" + D(m.y) + "\" data-exact-x=\"" +
         Escape(m.exactX) + "\" data-exact-y=\"" + Escape(m.exactY) + "\" data-label=\"" +
         Escape(m.label) + "\"/>\n";
  }
  s += "<g fill=\"black\">\n";
  for (const GraphLabel& l : p.labels) {
    // The baseline stands 3.5 pixels above the bottom of the box, leaving room for descenders. The
    // italic fragment closes the quote of y and leaves its own open, so the same closing quote
    // ends either form.
    s += std::string("<text class=\"label") + (l.ofAsymptote ? " asymptote-label" : "") +
         "\" x=\"" + F(l.box.x0 + 1) + "\" y=\"" + F(l.box.y1 - 3.5) +
         (l.ofAsymptote ? "\" font-style=\"italic" : "") + "\">" + Escape(l.text) + "</text>\n";
  }
  return s + "</g>\n";
}

}  // namespace

std::string GraphSvg(const Text& f, const Study& study) {
  const GraphPlan p = PlanGraph(f, study);
  const GraphView& v = p.view;
  const PixelBox& b = v.plot;
  std::string s;
  // The two frames list their numbers in different orders: data-frame is x0 x1 y0 y1 in the
  // function's units, data-plot is x0 y0 x1 y1 in pixels.
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"graph\" viewBox=\"0 0 " + F(kGraphWidth) +
       " " + F(kGraphHeight) + "\" width=\"" + F(kGraphWidth) + "\" height=\"" + F(kGraphHeight) +
       "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" + F(kGraphFontSize) +
       "\" role=\"img\" data-frame=\"" + D(v.x0) + " " + D(v.x1) + " " + D(v.y0) + " " + D(v.y1) +
       "\" data-plot=\"" + F(b.x0) + " " + F(b.y0) + " " + F(b.x1) + " " + F(b.y1) +
       "\" data-interval=\"" + D(study.from) + " " + D(study.to) + "\" data-crescente=\"" +
       Intervals(study.increasing) + "\" data-decrescente=\"" + Intervals(study.decreasing) +
       "\" data-costante=\"" + Intervals(study.constant) + "\" data-concava-alto=\"" +
       Intervals(study.concaveUp) + "\" data-concava-basso=\"" + Intervals(study.concaveDown) +
       "\">\n";
  s += "<title>Grafico di y = " + Escape(pc::Cp437ToUtf8(study.function.View())) + "</title>\n";
  s += "<rect x=\"" + F(b.x0) + "\" y=\"" + F(b.y0) + "\" width=\"" + F(b.x1 - b.x0) +
       "\" height=\"" + F(b.y1 - b.y0) + "\" fill=\"white\" stroke=\"#888\"/>\n";
  s += AxesAndTicks(p);
  // The viewBox repeats the position and size of the element, so the scale is 1 and the plan's
  // pixels hold inside unchanged. Without it the contents would be shifted by the frame's corner.
  s += "<svg x=\"" + F(b.x0) + "\" y=\"" + F(b.y0) + "\" width=\"" + F(b.x1 - b.x0) +
       "\" height=\"" + F(b.y1 - b.y0) + "\" viewBox=\"" + F(b.x0) + " " + F(b.y0) + " " +
       F(b.x1 - b.x0) + " " + F(b.y1 - b.y0) + "\">\n";
  s += Drawing(p);
  s += "</svg>\n</svg>\n";
  return s;
}

}  // namespace curvatel::study
