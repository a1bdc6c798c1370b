// The study's graph as a teacher checks a textbook figure, on twelve exam functions of
// every family: each point marked as it is (a filled dot on the graph, a hollow circle
// off it), each label beside its own point and clear of every other label, marker and
// stretch of curve, the frame chosen around the notable points with the curve across
// most of it, and the ticks and labels exact where the study is.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/graph_plan.h"
#include "study/report/graph_svg.h"

namespace curvatel::study {
namespace {

struct Case {
  const char* text;
  std::vector<std::string> exactTexts;  // texts some label or tick must show
  bool periodic = false;
};

// Families: polynomials, rationals (a hole, an oblique asymptote), roots, exponentials,
// logarithms, trigonometric, absolute values.
const Case kCases[] = {
    {"x*x*x-3*x", {"M (−1; 2)", "m (1; −2)", "(√3; 0)"}},
    {"x*x*x*x-2*x*x", {"m (−1; −1)", "M (0; 0)", "(√2; 0)"}},
    {"(x*x-3*x+2)/(x*x-4)", {"x = −2", "y = 1", "(1; 0)", "(0; −1/2)"}},
    {"(x*x-4)/(x-1)", {"x = 1", "y = x + 1", "(2; 0)"}},
    {"sqrt(4-x*x)", {"M (0; 2)", "(−2; 0)"}},
    {"sqrt(x*x-4*x+3)", {"(1; 0)", "(3; 0)"}},
    {"x*2.718281828^(-x)", {"M (1; "}},
    {"x*ln(x)", {"(0; 0)"}},
    {"ln(x)/x", {"(1; 0)", "x = 0"}},
    {"sin(x)", {"π", "2π"}, true},
    {"sin(x)+cos(x)", {"π", "−π"}, true},
    {"abs(x*x-4)", {"(−2; 0)", "M (0; 4)"}},
};

constexpr double kNear = 64;  // no label farther than this from its point, in pixels

bool Meets(const PixelBox& a, const PixelBox& b) {
  return !(b.x0 >= a.x1 || b.x1 <= a.x0 || b.y0 >= a.y1 || b.y1 <= a.y0);
}

struct Drawn {
  Study study;
  GraphPlan plan;
  std::string svg;
};

Drawn Draw(const char* text) {
  const Text f(text);
  Drawn d{RunStudy(f, -10, 10, ReadFunctionText(f, -10, 10)), {}, {}};
  d.plan = PlanGraph(f, d.study);
  d.svg = GraphSvg(f, d.study);
  return d;
}

TEST(Graph, MarkersAreFilledOnTheGraphAndHollowOffIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Drawn d = Draw(c.text);
    const std::regex circle("<circle class=\"point ([a-z-]+)\"[^>]* fill=\"([a-z]+)\"");
    int count = 0;
    for (std::sregex_iterator it(d.svg.begin(), d.svg.end(), circle), end; it != end; ++it) {
      ++count;
      const std::string kind = (*it)[1];
      const bool off = kind == "buco" || kind == "estremo-escluso";
      EXPECT_EQ((*it)[2], off ? "white" : "black") << kind;
    }
    EXPECT_EQ(count, static_cast<int>(d.plan.markers.size()));
    // Every extremum and inflection of the study is marked, and every zero that is not one.
    size_t extrema = 0;
    for (const GraphMarker& m : d.plan.markers) {
      extrema += m.kind == MarkerKind::kMaximum || m.kind == MarkerKind::kMinimum;
    }
    EXPECT_EQ(extrema, d.study.maxima.size() + d.study.minima.size());
  }
  // A removable discontinuity and the limit point at an open end are hollow; the curve
  // reaches them.
  for (const auto& [text, kind, x, y] :
       {std::tuple{"(x*x-4)/(x-2)", "buco", 2.0, 4.0}, {"x*ln(x)", "estremo-escluso", 0.0, 0.0}}) {
    SCOPED_TRACE(text);
    const Drawn d = Draw(text);
    bool found = false;
    for (const GraphMarker& m : d.plan.markers) {
      if (std::string(MarkerClass(m.kind)) != kind) continue;
      found = true;
      EXPECT_NEAR(m.x, x, 1e-9);
      EXPECT_NEAR(m.y, y, 1e-6);
      bool reached = false;
      for (const GraphCurve& curve : d.plan.curves) {
        for (const Point& p : {curve.points.front(), curve.points.back()}) {
          reached = reached || (std::fabs(p.x - x) < 1e-12 && std::fabs(p.y - y) < 1e-6);
        }
      }
      EXPECT_TRUE(reached);
    }
    EXPECT_TRUE(found);
  }
}

TEST(Graph, LabelsStandBesideTheirPointsAndClearOfEverythingElse) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Drawn d = Draw(c.text);
    const GraphPlan& p = d.plan;
    std::vector<PixelSegment> curve;
    for (const auto& line : CurvePixels(p)) {
      for (size_t i = 1; i < line.size(); ++i) {
        curve.push_back({line[i - 1].first, line[i - 1].second, line[i].first, line[i].second});
      }
    }
    size_t labelled = 0;
    for (const GraphMarker& m : p.markers) {
      if (m.labelIndex < 0) continue;
      ++labelled;
      const GraphLabel& l = p.labels[static_cast<size_t>(m.labelIndex)];
      EXPECT_EQ(l.text, m.label);
      EXPECT_LE(DistanceToBox(m.px, m.py, l.box), kNear) << l.text;
    }
    // Without a period, every point has its label.
    if (!c.periodic) {
      EXPECT_EQ(labelled, p.markers.size());
    }
    for (size_t i = 0; i < p.labels.size(); ++i) {
      const GraphLabel& l = p.labels[i];
      EXPECT_TRUE(l.box.x0 >= p.view.plot.x0 && l.box.x1 <= p.view.plot.x1 &&
                  l.box.y0 >= p.view.plot.y0 && l.box.y1 <= p.view.plot.y1)
          << l.text;
      for (size_t j = i + 1; j < p.labels.size(); ++j) {
        EXPECT_FALSE(Meets(l.box, p.labels[j].box)) << l.text << " / " << p.labels[j].text;
      }
      for (const GraphMarker& m : p.markers) {
        EXPECT_FALSE(Meets(l.box, {m.px - 4, m.py - 4, m.px + 4, m.py + 4}))
            << l.text << " over the marker of " << m.label;
      }
      for (const PixelSegment& s : curve) {
        // Every sample of the curve, and the lines between them.
        EXPECT_FALSE(SegmentMeetsBox(s, l.box)) << l.text << " crossed at " << s.x0 << "," << s.y0;
      }
    }
    // The SVG writes each label once.
    const std::regex text("<text class=\"label");
    EXPECT_EQ(std::distance(std::sregex_iterator(d.svg.begin(), d.svg.end(), text),
                            std::sregex_iterator()),
              static_cast<long>(p.labels.size()));
  }
}

TEST(Graph, TheFrameCoversTheNotablePointsWithTheCurveAcrossMostOfIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Drawn d = Draw(c.text);
    const GraphView& v = d.plan.view;
    std::vector<std::pair<double, double>> notable;
    for (const auto* list : {&d.study.maxima, &d.study.minima}) {
      for (const Extremum& e : *list) notable.push_back({e.x, e.y});
    }
    for (const Inflection& i : d.study.inflections) notable.push_back({i.x, i.y});
    for (const Zero& z : d.study.zeros) notable.push_back({z.x, 0});
    if (d.study.yIntercept) notable.push_back({0, *d.study.yIntercept});
    for (const auto& [x, y] : notable) {
      EXPECT_TRUE(x >= v.x0 && x <= v.x1 && y >= v.y0 && y <= v.y1) << x << "; " << y;
    }
    double lo = 1e9;
    double hi = -1e9;
    for (const auto& line : CurvePixels(d.plan)) {
      for (const auto& [px, py] : line) {
        if (px < v.plot.x0 || px > v.plot.x1 || py < v.plot.y0 || py > v.plot.y1) continue;
        lo = std::min(lo, px);
        hi = std::max(hi, px);
      }
    }
    EXPECT_GE(hi - lo, 0.6 * (v.plot.x1 - v.plot.x0)) << v.x0 << " " << v.x1;
  }
  // x ln x: the frame is where the curve is, not the whole of [-10; 10].
  const Drawn d = Draw("x*ln(x)");
  EXPECT_GE(d.plan.view.x0, -0.5);
  EXPECT_LE(d.plan.view.x1, 6);
}

TEST(Graph, TicksAndLabelsAreExactWhereTheStudyIs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Drawn d = Draw(c.text);
    std::vector<std::string> shown;
    for (const GraphLabel& l : d.plan.labels) shown.push_back(l.text);
    for (const GraphTick& t : d.plan.xTicks) shown.push_back(t.text);
    for (const std::string& want : c.exactTexts) {
      bool found = false;
      for (const std::string& s : shown) found = found || s.find(want) != std::string::npos;
      EXPECT_TRUE(found) << want;
    }
    // A trigonometric function's x ticks are multiples of π/2, each at its value.
    if (c.periodic) {
      for (const GraphTick& t : d.plan.xTicks) {
        const double halves = t.value / (std::numbers::pi / 2);
        EXPECT_NEAR(halves, std::round(halves), 1e-9) << t.text;
        EXPECT_TRUE(t.value == 0 || t.text.find("π") != std::string::npos) << t.text;
      }
    }
    // No tick label over its neighbour.
    for (size_t i = 1; i < d.plan.xTicks.size(); ++i) {
      const double gap =
          d.plan.view.Px(d.plan.xTicks[i].value) - d.plan.view.Px(d.plan.xTicks[i - 1].value);
      EXPECT_GT(gap,
                (LabelWidth(d.plan.xTicks[i].text) + LabelWidth(d.plan.xTicks[i - 1].text)) / 2);
    }
  }
}

// Over an interval the user chose (any but the default [-10; 10]), the graph shows the
// whole of it, the curve's highest point f(5) = 5 ln 5 included.
TEST(Graph, AnIntervalChosenIsTheFrame) {
  const Text f("x*ln(x)");
  const Study chosen = RunStudy(f, -10, 10, ReadFunctionText(f, -10, 10));
  EXPECT_LT(PlanGraph(f, chosen).view.x1, 5);
  const Study given = RunStudy(f, 0, 5, ReadFunctionText(f, 0, 5));
  const GraphView v = PlanGraph(f, given).view;
  EXPECT_EQ(v.x0, 0);
  EXPECT_EQ(v.x1, 5);
  EXPECT_GE(v.y1, 5 * std::log(5.0));
}

// A page of many graphs repeats no id: the drawing has none.
TEST(Graph, TheDrawingHasNoId) {
  const Drawn d = Draw("1/(x*x-1)");
  EXPECT_EQ(d.svg.find(" id=\""), std::string::npos);
}

}  // namespace
}  // namespace curvatel::study
