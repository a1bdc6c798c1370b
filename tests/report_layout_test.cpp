// The report's layout as a teacher reads it on paper: sign charts drawn as on the
// board (the minus of mathematics, a blank where a factor does not vanish, the cells
// outside the domain shaded, the extrema at the borders of the domain marked), charts
// cut to fit their column and never dropped, each chart once, the text format's lines
// broken between units, never between a name and its value, and long lists cut short
// in the reports a person reads while the JSON keeps them whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/number_words.h"
#include "study/report/report_sections.h"
#include "study/report/report_writers.h"
#include "study/report/wording.h"
#include "symbolic/format.h"

namespace curvatel::study {
namespace {

Study StudyOf(const char* text, Real a = -10, Real b = 10) {
  const Text f(text);
  return RunStudy(f, a, b, ReadFunctionText(f, a, b));
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

size_t Width(const std::string& s) {
  size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

const ChartTable* ChartOf(const std::vector<ReportSection>& sections, const std::string& title) {
  for (const ReportSection& s : sections) {
    for (const ChartTable& c : s.charts) {
      if (c.title == title) return &c;
    }
  }
  return nullptr;
}

// √(4 - x²) on [-2; 2] (hand work): f' = -x/√(4 - x²), + left of 0 and - right; f(±2) = 0
// are minima at the borders, f(0) = 2 the maximum. The factor x vanishes only at 0; the
// intervals beyond ±2 are outside the domain.
TEST(ReportLayout, AChartIsDrawnAsOnTheBoard) {
  const Study st = StudyOf("sqrt(4-x*x)");
  const std::vector<ReportSection> sections = ReportSections(st);
  const ChartTable* chart = ChartOf(sections, "Schema dei segni di f'");
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->header, (std::vector<std::string>{"x", "", "−2", "", "0", "", "2", ""}));
  const std::vector<std::string>* x = nullptr;
  for (const auto& row : chart->rows) {
    if (row[0] == "x") x = &row;
  }
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(*x, (std::vector<std::string>{"x", "", "", "−", "0", "+", "", ""}));
  EXPECT_EQ(chart->rows.back(),
            (std::vector<std::string>{"f(x)", "", "min", "↗", "max", "↘", "min", ""}));
  EXPECT_EQ(chart->outside, (std::vector<bool>{true, false, false, false, false, false, true}));
  // The text format shades those cells and sets the labels apart from the signs.
  const std::string text = WriteText({st});
  EXPECT_NE(text.find("   f(x)      │ ░ min ↗ max ↘ min ░\n"), std::string::npos) << text;
  // No hyphen for a minus in any chart cell.
  for (const ReportSection& s : sections) {
    for (const ChartTable& c : s.charts) {
      for (const auto& row : c.rows) {
        for (size_t i = 1; i < row.size(); ++i) EXPECT_NE(row[i], "-") << c.title;
      }
    }
  }
}

// sin(x) over [-10; 10] has 6 or 7 columns a chart: the text and Markdown keep every
// column, in parts where one line would pass 80 characters; every part repeats the
// interval where the one before it ends.
TEST(ReportLayout, WideChartsAreCutIntoPartsAndKeepEveryColumn) {
  const Study st = StudyOf("sin(x)+cos(x)");
  const std::string text = WriteText({st});
  EXPECT_EQ(text.find("più largo"), std::string::npos);
  for (const std::string& line : Lines(text)) EXPECT_LE(Width(line), 80u) << line;
  for (const std::string& line : Lines(WriteMarkdown({st}))) {
    if (line.starts_with("|")) {
      EXPECT_LE(Width(line), 80u) << line;
    }
  }
  ChartTable wide;
  wide.title = "t";
  wide.header = {"x", "", "a", "", "b", "", "c", "", "d", ""};
  wide.rows = {{"f", "+", "0", "−", "0", "+", "0", "−", "0", "+"}};
  wide.outside.assign(9, false);
  const std::vector<double> cells(10, 2);
  const std::vector<ChartTable> parts = ChartParts(wide, 11, 1, cells);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].header, (std::vector<std::string>{"x", "", "a", "", "b", ""}));
  EXPECT_EQ(parts[1].header, (std::vector<std::string>{"x", "", "c", "", "d", ""}));
  for (const ChartTable& p : parts) {
    EXPECT_EQ(p.rows[0], (std::vector<std::string>{"f", "+", "0", "−", "0", "+"}));
  }
  const std::vector<ChartTable> narrow = ChartParts(wide, 7, 1, cells);
  ASSERT_EQ(narrow.size(), 4u);
  EXPECT_EQ(narrow[3].header, (std::vector<std::string>{"x", "", "d", ""}));
  EXPECT_EQ(ChartParts(wide, 100, 1, cells).size(), 1u);
}

// Markdown draws the sign chart of f and not again the table of the signs.
TEST(ReportLayout, MarkdownShowsEachChartOnce) {
  const std::string md = WriteMarkdown({StudyOf("(x*x-4)/(x-1)")});
  EXPECT_NE(md.find("Schema dei segni di f:"), std::string::npos);
  EXPECT_EQ(md.find("| Intervallo | Segno di f |"), std::string::npos);
  // Without a chart (the symbolic part declines fact(x)), the table stays.
  const std::string plain = WriteMarkdown({StudyOf("x*x-4+0*fact(3)")});
  EXPECT_EQ(plain.find("Schema dei segni di f:") == std::string::npos,
            plain.find("| Intervallo | Segno di f |") != std::string::npos);
}

// The text format breaks no line between a name and its value, around a relation, or
// inside a point: on the reports of a few functions with long lines.
TEST(ReportLayout, TextLinesBreakBetweenUnits) {
  for (const char* f : {"sin(x)+cos(x)", "(x*x-3*x+2)/(x*x-4)", "x*x*x*x-2*x*x", "ln(x)/x"}) {
    SCOPED_TRACE(f);
    for (const std::string& line : Lines(WriteText({StudyOf(f)}))) {
      const std::vector<std::string> w = Words(line);
      if (w.empty() || line.find("│") != std::string::npos) continue;
      for (const char* relation : {"=", "→", "≈", "<", ">"}) {
        EXPECT_NE(w.back(), relation) << line;
        EXPECT_FALSE(w.front() == relation) << line;
      }
      // Nor inside a point: no line ends on "(-2;".
      const std::string& last = w.back();
      EXPECT_FALSE(last.front() == '(' && last.back() == ';' && last.find(')') == std::string::npos)
          << line;
    }
  }
}

// 1/sin(1000x) has a pole every π/1000 (hand work: about 6,366 on [-10; 10]); the
// study finds some 1,600 of them, and the reports for people would be 1.2 to 1.6 MB
// written whole. Each list in them is its first entries and one line on the others,
// every report well under 256 KB (208 KB for HTML, of it 157 KB the graph), while the
// JSON keeps every piece.
TEST(ReportLayout, LongListsAreCutInTheReportsAndWholeInTheJson) {
  const Study st = StudyOf("1/sin(1000*x)");
  ASSERT_GT(st.sign.size(), 10 * kReportListShown);
  ASSERT_GT(st.vertical.size(), 10 * kReportListShown);

  const nlohmann::json j = nlohmann::json::parse(WriteJson({st}, false));
  EXPECT_EQ(j["sign"].size(), st.sign.size());
  EXPECT_EQ(j["asymptotes"]["vertical"].size(), st.vertical.size());
  EXPECT_EQ(j["increasing"].size(), st.increasing.size());
  EXPECT_EQ(j["decreasing"].size(), st.decreasing.size());

  // No line lists more than the entries shown (an interval or a point holds one ';',
  // as does the separator of the vertical asymptotes), and each list cut short ends in
  // "…" and is followed by the line on the others.
  int cut = 0;
  for (const ReportSection& section : ReportSections(st)) {
    for (size_t i = 0; i < section.lines.size(); ++i) {
      const std::string text = UnicodeText(section.lines[i].text);
      const auto entries = static_cast<size_t>(std::count(text.begin(), text.end(), ';'));
      EXPECT_LE(entries, kReportListShown) << section.title << ": " << text.substr(0, 80);
      if (!text.ends_with("…")) continue;
      ++cut;
      ASSERT_LT(i + 1, section.lines.size()) << text.substr(0, 80);
      EXPECT_TRUE(UnicodeText(section.lines[i + 1].text).starts_with("Altri "))
          << section.title << ": " << text.substr(0, 80);
    }
  }
  EXPECT_GE(cut, 5);  // the domain, f > 0, f < 0, increasing, decreasing
  const std::string more = MoreEntriesText(st.vertical.size() - kReportListShown);
  const size_t limit = 256 * 1024;
  for (const std::string& report : {WriteText({st}), WriteMarkdown({st}), WriteHtml({st})}) {
    EXPECT_LT(report.size(), limit);
    EXPECT_NE(report.find("x = " + Num(st.vertical.front().x)), std::string::npos);
  }
  // The HTML's table of the signs: its first rows and the line on the others.
  const std::string html = WriteHtml({st});
  EXPECT_NE(html.find(MoreEntriesText(st.sign.size() - kReportListShown)), std::string::npos);
  EXPECT_NE(html.find("Asintoti verticali: x = " + Num(st.vertical.front().x)), std::string::npos);
  EXPECT_NE(html.find(more), std::string::npos);
}

// A textbook function's lists are short and written whole: sin(x) on [-1; 5], less than
// its period, has the zeros 0 and π, listed one by one.
TEST(ReportLayout, ShortListsAreWrittenWhole) {
  const Study st = StudyOf("sin(x)", -1, 5);
  ASSERT_EQ(st.zeros.size(), 2u);  // 0, π
  const std::string text = WriteText({st});
  EXPECT_EQ(text.find("Altri "), std::string::npos);
  for (const Zero& z : st.zeros) EXPECT_NE(text.find(Num(z.x)), std::string::npos) << text;
}

}  // namespace
}  // namespace curvatel::study

namespace curvatel::study {
namespace {

// The facts of a line: its formulas (in the plain syntax) and numbers, in order.
std::vector<std::string> Facts(const Pieces& pieces) {
  std::vector<std::string> facts;
  for (const Piece& p : pieces) {
    if (p.kind == Piece::Kind::kFormula) {
      facts.push_back(symbolic::Format(*p.formula, symbolic::Notation::kPlain));
    }
    if (p.kind == Piece::Kind::kNumber) facts.push_back(Num(p.number));
  }
  return facts;
}

// Another language is another table: with every phrase changed, the report has the
// same sections, lines, formulas and numbers, and none of the Italian phrases is left
// in it. (The JSON is written from the record alone and takes no table.)
TEST(ReportWording, AnotherTableChangesTheWordsAndNoFact) {
  const Wording& italian = ItalianWording();
  Wording other;
  for (size_t i = 0; i < other.size(); ++i) {
    ASSERT_FALSE(italian[i].empty()) << "phrase " << i << " has no Italian text";
    other[i] = "<" + std::to_string(i) + ">";
  }
  for (const char* f : {"x*x*x/(x*x-4)", "sqrt(abs(x-2))", "sin(x)+cos(x)", "1/ln(ln(x))",
                        "(x*x-4)/(x-1)", "sqrt(x*x-4*x+3)"}) {
    SCOPED_TRACE(f);
    const Study st = StudyOf(f);
    const std::vector<ReportSection> a = ReportSections(st, italian);
    const std::vector<ReportSection> b = ReportSections(st, other);
    ASSERT_EQ(a.size(), b.size());
    for (size_t s = 0; s < a.size(); ++s) {
      EXPECT_EQ(a[s].id, b[s].id);
      EXPECT_NE(a[s].title, b[s].title);
      ASSERT_EQ(a[s].lines.size(), b[s].lines.size()) << a[s].title;
      for (size_t l = 0; l < a[s].lines.size(); ++l) {
        EXPECT_EQ(Facts(a[s].lines[l].text), Facts(b[s].lines[l].text));
        EXPECT_EQ(Facts(a[s].lines[l].how), Facts(b[s].lines[l].how));
      }
      EXPECT_EQ(a[s].charts.size(), b[s].charts.size());
    }
    const std::string text = WriteText({st}, other);
    for (const std::string& phrase : italian) {
      // Phrases long enough to be words rather than a sign or a letter.
      if (phrase.size() >= 8) {
        EXPECT_EQ(text.find(phrase), std::string::npos) << phrase;
      }
    }
  }
}

}  // namespace
}  // namespace curvatel::study

namespace curvatel::study {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// x³/(x² - 4), by hand: D = ℝ \ {±2}, odd, zero 0; f' = x²(x² - 12)/(x² - 4)², so a
// maximum M(-2√3; -3√3) and a minimum m(2√3; 3√3); f'' = 8x(x² + 12)/(x² - 4)³, a flat
// inflection at O(0; 0); V.A. x = ±2, y = x for x → ±∞. Each fact once, exact first.
TEST(ReportFacts, EachFactIsWrittenOnceExactFirst) {
  const Study st = StudyOf("x*x*x/(x*x-4)");
  const std::string text = WriteText({st});
  for (const char* once : {
           "Massimo relativo: M(-2√3; -3√3) ≈ (-3,4641; -5,19615)",
           "Minimo relativo: m(2√3; 3√3) ≈ (3,4641; 5,19615)",
           "Flesso a tangente orizzontale: F(0; 0)",
           "Asse x: x = 0\n",
           "Asse y: (0; 0)",
           "D = ",
           "D = ℝ \\ {-2; 2}",
           "lim x→-∞ f(x) = -∞ (forma ∞/∞)",
           "lim x→2⁺ f(x) = +∞\n",
           "Asintoto obliquo: y = x per x → ±∞",
           "f crescente in (-∞; -2√3) e in (2√3; +∞)",
           "f decrescente in (-2√3; -2), in (-2; 2) e in (2; 2√3)",
           "f > 0 in (-2; 0) ∪ (2; +∞)",
           "Concavità verso il basso in (-∞; -2) e in (0; 2)",
       }) {
    EXPECT_EQ(Count(text, once), 1u) << once << "\n" << text;
  }
  for (const char* gone : {"esatti: x", "Dalle regole", "Su ℝ:", "f(0) ="}) {
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  }
  // The checks close the report, after the graph.
  EXPECT_LT(text.find("Grafico\n"), text.find("Verifiche\n"));
  EXPECT_NE(text.find("f' vale 0 nel valore esatto a 50 cifre"), std::string::npos);
}

// The JSON's facts over ℝ, by hand for x³/(x² - 4); none for sin x, whose charts are
// over [A; B] only.
TEST(ReportFacts, TheJsonHasTheIntervalsOverTheReals) {
  const nlohmann::json j = nlohmann::json::parse(WriteJson({StudyOf("x*x*x/(x*x-4)")}, false));
  const auto ends = [](const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& r : list) {
      out.push_back((r["from_exact"].is_null() ? "-inf" : r["from_exact"].get<std::string>()) +
                    " " + (r["to_exact"].is_null() ? "+inf" : r["to_exact"].get<std::string>()));
    }
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(ends(j["increasing_real"]), (V{"-inf -2*sqrt(3)", "2*sqrt(3) +inf"}));
  EXPECT_EQ(ends(j["decreasing_real"]), (V{"-2*sqrt(3) -2", "-2 2", "2 2*sqrt(3)"}));
  EXPECT_EQ(ends(j["positive_real"]), (V{"-2 0", "2 +inf"}));
  EXPECT_EQ(ends(j["negative_real"]), (V{"-inf -2", "0 2"}));
  EXPECT_EQ(ends(j["concave_up_real"]), (V{"-2 0", "2 +inf"}));
  EXPECT_EQ(ends(j["concave_down_real"]), (V{"-inf -2", "0 2"}));
  EXPECT_NEAR(j["increasing_real"][0]["to"].get<double>(), -2 * std::sqrt(3.0), 1e-9);
  EXPECT_TRUE(j["increasing_real"][0]["from"].is_null());
  // Every key on [A; B] keeps its meaning: the window's ends.
  EXPECT_EQ(j["increasing"][0]["from"], -10.0);
  const nlohmann::json periodic = nlohmann::json::parse(WriteJson({StudyOf("sin(x)")}, false));
  EXPECT_TRUE(periodic["increasing_real"].is_null());
  EXPECT_TRUE(periodic["positive_real"].is_null());
}

// A limit the rules decide is stated once, with its asymptote, where the values far out
// move too slowly to decide it: 2/ln(x² + 1) → 0 for x → ±∞.
TEST(ReportFacts, ALimitTheRulesDecideHasItsAsymptote) {
  const std::string text = WriteText({StudyOf("2/ln(x*x+1)")});
  EXPECT_EQ(Count(text, "lim x→+∞ f(x) = 0"), 1u) << text;
  EXPECT_EQ(Count(text, "lim x→-∞ f(x) = 0"), 1u);
  EXPECT_NE(text.find("Asintoti orizzontali: y = 0 per x → ±∞"), std::string::npos);
  EXPECT_EQ(text.find("f(x): i valori calcolati non bastano"), std::string::npos);
}

// √|x - 2| has a cusp at 2: no line calls it a corner.
TEST(ReportFacts, ACuspIsACuspInEveryLine) {
  const std::string text = WriteText({StudyOf("sqrt(abs(x-2))")});
  EXPECT_NE(text.find("cuspide"), std::string::npos) << text;
  EXPECT_EQ(text.find("angoloso"), std::string::npos) << text;
}

}  // namespace
}  // namespace curvatel::study

namespace curvatel::study {
namespace {

// sin x + cos x = √2·sin(x + π/4), by hand: period 2π, zeros 3π/4 + kπ, maxima π/4 + 2kπ
// of value √2, minima 5π/4 + 2kπ of value -√2, the inflections at the zeros; on one
// period f > 0 in [0; 3π/4) ∪ (7π/4; 2π), increasing in [0; π/4) and (5π/4; 2π). On
// [-7; 7], more than one period, the points are families; on [-2; 2], less than one,
// they are not.
TEST(ReportFacts, APeriodicFunctionHasFamiliesOfPoints) {
  const Study st = StudyOf("sin(x)+cos(x)", -7, 7);
  const std::string text = WriteText({st});
  for (const char* once :
       {"Asse x: x = 3π/4 + kπ, k ∈ ℤ", "Massimi assoluti: M(π/4 + 2kπ; √2), k ∈ ℤ",
        "Minimi assoluti: m(5π/4 + 2kπ; -√2), k ∈ ℤ", "Flessi: F(3π/4 + kπ; 0), k ∈ ℤ",
        "f > 0 in [0; 3π/4) ∪ (7π/4; 2π)", "f crescente in [0; π/4) e in (5π/4; 2π)"}) {
    EXPECT_EQ(Count(text, once), 1u) << once << "\n" << text;
  }
  const nlohmann::json j = nlohmann::json::parse(WriteJson({st}, false));
  const nlohmann::json& f = j["families"];
  EXPECT_EQ(f["period_exact"], "2*pi");
  ASSERT_EQ(f["zeros"].size(), 1u);
  EXPECT_EQ(f["zeros"][0]["x_exact"], "3*pi/4");
  EXPECT_EQ(f["zeros"][0]["step_exact"], "pi");
  EXPECT_NEAR(f["zeros"][0]["step"].get<double>(), std::numbers::pi, 1e-9);
  ASSERT_EQ(f["positive"].size(), 2u);
  EXPECT_EQ(f["positive"][1]["from_exact"], "7*pi/4");
  ASSERT_EQ(f["maxima"].size(), 1u);
  EXPECT_EQ(f["maxima"][0]["y_exact"], "sqrt(2)");
  // The keys on [A; B] keep every point of the window.
  EXPECT_EQ(j["maxima"].size(), 2u);
  const nlohmann::json window =
      nlohmann::json::parse(WriteJson({StudyOf("sin(x)+cos(x)", -2, 2)}, false));
  EXPECT_TRUE(window["families"].is_null());
}

}  // namespace
}  // namespace curvatel::study
