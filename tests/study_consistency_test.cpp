// The consistency check of the study (support/study_consistency.h): first that it finds
// each kind of fault in a report made wrong by hand and passes the right reports of a
// few textbook functions; then the study of every text of the study fuzzer's corpus and
// of 2,000 generated exam-like texts (tools/exam_texts.py, seed 27), each report checked
// against its function's own expression at 50 digits.
//
// kKnownInconsistent lists the texts whose reports are inconsistent today, each with what
// is wrong: the test fails for any other text with a fault, and for a listed text that
// has become consistent, so that the list only shrinks.
#include "support/study_consistency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/report_writers.h"
#include "support/study_fuzz_inputs.h"

namespace curvatel::test {
namespace {

struct Fixture {
  const char* function;
  const char* json;
  const char* fault;  // a part of the fault line expected
};

// Each property catches its fault: reports written by hand, each wrong in one thing.
TEST(StudyConsistency, EachPropertyFindsItsFault) {
  const Fixture fixtures[] = {
      // f(-1/100) = 1.99·e^(-100) = 7.40·10⁻⁴⁴: tiny, positive, no zero.
      {"(x+2)*2.718281828^(1/x)", R"j({"zeros": [-2.0, -0.01], "zeros_exact": ["-2", null]})j",
       "zero -0.01: f keeps its sign"},
      {"(x+2)*2.718281828^(1/x)", R"j({"zeros": [-2.0, -0.01], "zeros_exact": ["-2", "-1/100"]})j",
       "zero -0.01: f(-1/100) = 7.40"},
      // x² - 4 is negative on (-2; 2).
      {"x*x-4", R"j({"sign": [{"from": -10.0, "to": -2.0, "sign": "+"},
                             {"from": -2.0, "to": 2.0, "sign": "+"}]})j",
       "sign piece (-2; 2) +: f(0) = -4"},
      // x·x - x² is 0 everywhere: neither sign, and no zeros to list.
      {"x*x-(x)^2", R"j({"sign": [{"from": -10.0, "to": 10.0, "sign": "+"}]})j", "0 at 50 digits"},
      {"x*x-(x)^2", R"j({"zeros": [1.5]})j", "zero 1.5: f is constant around it"},
      // The maximum of x³/(x² - 4) is at -2√3 with y = -3√3.
      {"x*x*x/(x*x-4)",
       R"j({"maxima": [{"x": -3.464101615, "y": -5.196152423, "absolute": false,
                       "x_exact": "-2*sqrt(3)", "y_exact": "-3*sqrt(2)"}]})j",
       "the exact y"},
      {"x*x*x/(x*x-4)",
       R"j({"maxima": [{"x": -3.464101615, "y": -5.196152423, "absolute": false,
                       "x_exact": "-7/2", "y_exact": null}]})j",
       "f' is not 0 there"},
      {"x*x*x/(x*x-4)", R"j({"maxima": [{"x": -3.464101615, "y": -5.3, "absolute": false}]})j",
       "f there is not y"},
      // √|x - 2| has a cusp at 2, not also a corner.
      {"sqrt(abs(x-2))",
       R"j({"minima": [{"x": 2.0, "y": 0.0, "absolute": true, "kind": "cusp"}],
           "kinks": [{"x": 2.0, "y": 0.0, "kind": "corner"}]})j",
       "named both a cusp and a corner"},
      // x² has a minimum at 0, no maximum; its f'' never changes sign.
      {"x*x", R"j({"maxima": [{"x": 0.0, "y": 0.0, "absolute": false}],
                  "minima": [{"x": 0.0, "y": 0.0, "absolute": true}]})j",
       "both a maximum and a minimum"},
      {"x*x", R"j({"maxima": [{"x": 0.0, "y": 0.0, "absolute": false}]})j", "lies beyond it"},
      {"x*x", R"j({"inflections": [{"x": 0.0, "y": 0.0}]})j", "f'' has the same sign"},
      {"x*x-4", R"j({"minima": [{"x": 0.0, "y": -4.0, "absolute": true}],
                    "zeros": [-2.0, 2.0], "zeros_exact": ["-2", "sqrt(5)"]})j",
       "f(sqrt(5)) = 1"},
      // (x² - 4)/(x - 2) has a hole at 2, no pole.
      {"(x*x-4)/(x-2)", R"j({"asymptotes": {"vertical": [2.0], "vertical_exact": ["2"]}})j",
       "does not grow without bound"},
      // x² has its zero and its minimum at 0, one place with one exact form.
      {"x*x", R"j({"zeros": [0.0], "zeros_exact": ["0"],
                  "minima": [{"x": 0.0, "y": 0.0, "absolute": true, "x_exact": "1/10^20"}]})j",
       "x = 0 is 0 in one list and 1/10^20 in another"},
      {"1/(x-1)", R"j({"zeros": [1.0], "asymptotes": {"vertical": [1.0]}})j",
       "zero 1 is also a vertical asymptote"},
      {"x*x-4", R"j({"derivative": "2*x+1"})j", "derivative \"2*x+1\""},
      {"x*x*x", R"j({"second_derivative": "6"})j", "second_derivative \"6\""},
      {"sqrt(x)", R"j({"domain_real": [{"from": null, "to": null}]})j",
       "lies in it, but f has no value"},
      {"sqrt(4-x*x)", R"j({"domain": {"gaps": [{"from": -1.0, "to": 1.0}], "points": []}})j",
       "gap (-1; 1)"},
      {"1/x", R"j({"asymptotes": {"horizontal": [{"side": "+inf", "y": 0.0, "y_exact": "0"},
                                                {"side": "+inf", "y": 0.0, "y_exact": "0"}]}})j",
       "two asymptotes at +inf"},
      {"(2*x+1)/(x-3)",
       R"j({"asymptotes": {"horizontal": [{"side": "+inf", "y": 2.0, "y_exact": "3"}]}})j",
       "y_exact 3"},
      {"x*x+1", R"j({"y_intercept": 2.0})j", "y-intercept 2"},
      // Over ℝ: x² - 4 is negative on (-2; 2), x² falls on (-∞; 0); sin has its
      // maxima at π/2 + 2kπ and its zeros at kπ.
      {"x*x-4", R"j({"positive_real": [{"from": null, "to": 2.0, "from_exact": null,
                                         "to_exact": "2"}]})j",
       "positive_real (-inf; 2): at 0.5 the sign is the other"},
      {"x*x", R"j({"increasing_real": [{"from": null, "to": null}]})j",
       "increasing_real (-inf; +inf): at -3.17 the sign is the other"},
      {"sin(x)", R"j({"families": {"period_exact": "2*pi",
                      "maxima": [{"x": 1.047197551, "x_exact": "pi/3", "y": 1.0, "y_exact": "1"}]}})j",
       "families: maxima x = 1.047197551 + (-3)·T: f(x + 10⁻⁶) lies beyond it"},
      {"sin(x)", R"j({"families": {"period_exact": "2*pi",
                      "zeros": [{"x": 1.570796327, "x_exact": "pi/2"}]}})j",
       "families: zeros x = 1.570796327 + (-3)·T: f = 1"},
      // (2x + 1)/(x - 3) tends to 2, not to 3; 2/ln(x² + 1) to 0, however slowly.
      {"(2*x+1)/(x-3)", R"j({"asymptotes": {"horizontal": [{"side": "-inf", "y": 3.0}]}})j",
       "f does not approach 3"},
      {"2/ln(x*x+1)", R"j({"asymptotes": {"horizontal": [{"side": "+inf", "y": 0.1}]}})j",
       "f does not approach 0.1"},
      {"x*x-1", R"j({"minima": [{"x": 0.0, "y": -1.0, "absolute": true}, {"x": 5.0, "y": 24.0,
                    "absolute": false}]})j",
       "minimum (5; 24)"},
      // x² decreases on (-10; 0) and is convex; x·x - x² neither rises nor falls.
      {"x*x", R"j({"increasing": [{"from": -10.0, "to": 0.0}]})j", "increasing on (-10; 0): f'"},
      {"x*x", R"j({"concave_down": [{"from": -10.0, "to": 10.0}]})j", "of the other sign"},
      {"x*x-(x)^2", R"j({"increasing": [{"from": -10.0, "to": 10.0}]})j", "f' is 0 at every point"},
      {"0-(x)^2", R"j({"maxima": [{"x": 3.0, "y": -9.0, "absolute": true}]})j", "said absolute"},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(std::string(f.function) + " " + f.json);
    const std::vector<std::string> faults = ConsistencyFaults(f.function, -10, 10, f.json);
    const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& line) {
      return line.find(f.fault) != std::string::npos;
    });
    std::string all;
    for (const std::string& line : faults) all += "\n  " + line;
    EXPECT_TRUE(found) << "expected \"" << f.fault << "\" among:" << all;
  }
}

struct Outcome {
  std::string text;
  double from = 0, to = 0;
  bool checked = false;
  std::vector<std::string> faults;
};

Outcome Check(const std::string& text, double from, double to) {
  Outcome o{text, from, to, false, {}};
  const study::Reading reading = study::ReadFunctionText(Text(text), from, to);
  // Only a text that reads as meant: otherwise the numbers are of another function.
  if (!reading.readable || !reading.warnings.empty() || GluesX(text)) return o;
  const study::Study s = study::RunStudy(Text(text), from, to, reading);
  o.checked = true;
  o.faults = ConsistencyFaults(text, from, to, study::WriteJson({s}, false));
  return o;
}

// The right reports of textbook functions pass, as the study writes them.
TEST(StudyConsistency, RightStudiesPass) {
  for (const char* text :
       {"x*x-4", "(x)^2-4", "x*x*x/(x*x-4)", "sin(x)", "sqrt(abs(x-2))", "(x*x-6*x+7)/(x-3)",
        "ln(x)", "2.718281828^(-(x)*x)", "x/(x*x+1)", "sqrt(4-x*x)", "abs(x)-1", "(x*x-4)/(x-2)",
        "arctan(x)", "x*2.718281828^(-(x))"}) {
    const Outcome o = Check(text, -10, 10);
    ASSERT_TRUE(o.checked) << text;
    std::string all;
    for (const std::string& line : o.faults) all += "\n  " + line;
    EXPECT_TRUE(o.faults.empty()) << text << ":" << all;
  }
}

// Texts whose reports are inconsistent today, each with the first thing wrong. Most
// are of a few kinds: a zero where f is tiny beside its largest values but not 0 (at
// -0.01 of p(x)·e^(1/x), where e^(-100) underflows; at a minimum of e^(q(x)); at the far
// zeros of sin(x)·e^(ax+b)), and the sign piece that then spans a missed zero; a y given
// as 0 where f is small beside its scale; zeros listed where f is constant (|ax+b| - ax
// - b); inflections placed to 10⁻⁷ or coarser, their decimal far from the exact x; and
// oblique asymptotes whose q is estimated to 10⁻⁷ beside an exact one.
const std::map<std::string, std::string> kKnownInconsistent = {
    {"sin(x/2)*2.718281828^((x+1))", "false zeros at -88.89 ... -26.06, f tiny beside its scale"},
    {"sin(3*x)/2.718281828^(5*x*x+x)", "false zeros at -4.21, -4.19 (not -4π/3), f tiny there"},
    {"sin(x*x)*2.718281828^(-4*(x)^2+5)", "false zeros at ±4.7155, f = 8.5e-38 there"},
    {"1/sin(1000*x)", "sign pieces of the wrong sign, between poles that are skipped"},
    {"cos(445*x)", "zeros skipped, so that sign pieces span zeros with the wrong sign"},
    {"73513440*(x)^9+x*x+73513440",
     "maximum at -0.060076316 placed to 10⁻⁶ only (f in doubles too flat)"},
    {".4-x^.4-16", "on [-1e30; 1e30] a maximum (0; 0) beside y_exact -78/5 and f(0) = -15.6"},
    {".4-x^06", "on [-1e30; 1e30] one sign piece + where f = 0.4 - x^6"},
    {".4-x^00621", "on [-1e30; 1e30] one sign piece + where f = 0.4 - x^621"},
    {".20^x-.6", "on [-1e30; 1e30] one sign piece +, f -> -0.6 at +inf"},
    {"(x*x-5)-(x-2)", "on [-1e30; 1e30] one sign piece - where f ~ x^2"},
    {"+x^0", "sign piece (-1e6; 0) -: read -(x^0) for x < 0, with no warning"},
    {"(0-(x)^2+6*x+1)*2.718281828^(1/x)", "false zero at -0.01: f = 3.5e-44 there, no sign change"},
    {"(0-6*(x)^2-6*x+1)*2.718281828^(1/x)",
     "false zero at -0.01: f = 3.94e-44 there, no sign change"},
};

std::vector<Outcome> CheckAll(const std::vector<Outcome>& inputs) {
  std::vector<Outcome> results(inputs.size());
  std::atomic<size_t> next{0};
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (size_t i = next++; i < inputs.size(); i = next++) {
        results[i] = Check(inputs[i].text, inputs[i].from, inputs[i].to);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  return results;
}

std::vector<Outcome> CorpusTexts() {
  std::vector<Outcome> texts;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CURVATEL_SOURCE_DIR) +
                                                               "/fuzz/seeds/study")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > 256) continue;
    const StudyInterval in2 = StudyIntervalOf(static_cast<unsigned char>(bytes[0]));
    texts.push_back({bytes.substr(1), in2.from, in2.to, false, {}});
  }
  return texts;
}

std::vector<Outcome> ExamTexts() {
  std::vector<Outcome> texts;
  const std::string command =
      std::string(CURVATEL_PYTHON) + " " + CURVATEL_SOURCE_DIR + "/tools/exam_texts.py 2000 27";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return texts;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) texts.push_back({text, -10, 10, false, {}});
  }
  pclose(pipe);
  return texts;
}

void ExpectConsistent(const std::vector<Outcome>& results, size_t least) {
  size_t checked = 0;
  for (const Outcome& o : results) {
    if (!o.checked) continue;
    ++checked;
    const auto known = kKnownInconsistent.find(o.text);
    if (known != kKnownInconsistent.end()) {
      EXPECT_FALSE(o.faults.empty())
          << o.text << " is consistent now: take it off kKnownInconsistent (" << known->second
          << ")";
      continue;
    }
    std::string all;
    for (size_t k = 0; k < o.faults.size() && k < 8; ++k) all += "\n  " + o.faults[k];
    if (o.faults.size() > 8) all += "\n  ... " + std::to_string(o.faults.size() - 8) + " more";
    EXPECT_TRUE(o.faults.empty()) << o.text << " on [" << o.from << "; " << o.to << "]:" << all;
  }
  EXPECT_GE(checked, least);
}

// The cases of the study's issues, on their intervals, and those the study fuzzer
// found.
TEST(StudyConsistency, TheIssuesCases) {
  std::vector<Outcome> cases;
  for (const char* text : {"sqrt((x)^2)-x",
                           "x*x-(x)^2",
                           "abs(x)*x*abs(x)-(x)^3",
                           "(x+2)*2.718281828^(1/x)",
                           "x*x*2.718281828^(1/x)",
                           "sin(3*x)/2.718281828^(5*x*x+x)",
                           "sin(x*x)*2.718281828^(-4*(x)^2+5)",
                           "1/sin(1000*x)",
                           "cos(445*x)",
                           "cos(20*x)",
                           "sin(50*x)",
                           "2/cos(x)",
                           "x+1/cos(x)",
                           "sin(x)/cos(x)",
                           "x*sin(x)",
                           "sin(x)+cos(x)",
                           "(x*x-4)/(x-1)",
                           "(x*x-6*x+7)/(x-3)",
                           "sqrt(abs(x-2))",
                           "2/ln(x*x+1)",
                           "ln(x*x-3)",
                           "ln(2-x*x)",
                           "ln(x/(3*x+2))",
                           "ln(1/(3*x+1))",
                           "sqrt(1/(3*x+1))",
                           "1/sqrt(3*x+1)",
                           "ln(x+1/3)",
                           "(4-x*x)^(1/2)",
                           "(x)^(1/2)",
                           "(x)^(1/3)",
                           "(x-1)^(2/3)",
                           "(x*x)^(1/2)",
                           "(-3*x*x)^(1/2)",
                           "(x)^(2/2)",
                           "(0-2)^x",
                           "0^x",
                           "abs(4*x)+2*x",
                           "abs(x-1)+x/2",
                           "((x-3)*(x+3)*(x-4))/((x)^2+3*x)",
                           "73513440*(x)^9+x*x+73513440",
                           "x*abs(x)",
                           "abs(x)/x",
                           "3/(2+10^(-(x)))",
                           "x-(1/-((1/-(x-(2/22)))))"}) {
    cases.push_back({text, -10, 10, false, {}});
  }
  cases.push_back({"sin(x/2)*2.718281828^((x+1))", -100, 100, false, {}});
  cases.push_back({"2.718281828^(-5*x)/x", -100, 100, false, {}});
  // Found by the study fuzzer with this check, on the fuzzer's intervals.
  struct Found {
    const char* text;
    double from, to;
  };
  for (const Found& f : {Found{".4-x^.4-16", -1e30, 1e30}, Found{".4-x^06", -1e30, 1e30},
                         Found{".4-x^00621", -1e30, 1e30}, Found{".20^x-.6", -1e30, 1e30},
                         Found{"(x*x-5)-(x-2)", -1e30, 1e30}, Found{"-x^11.03", -1e30, 1e30},
                         Found{"2.7^(-(x))", -1e30, 1e30}, Found{"(x*x-4-2)", -1e6, 1e6},
                         Found{"(x*4)/(x*3)/(x-6+5)", -1e6, 1e6}, Found{"(x*2)/(0)", -1e6, 1e6},
                         Found{". ^0", -1e30, 1e30}, Found{"2-0^.0^.2-x^.06", -1e30, 1e30},
                         Found{"+x^0", -1e6, 1e6}, Found{"ln(x^x)", -1e6, 1e6},
                         Found{"4/-1696.^ -(23)", 0.5, 0.5000001}, Found{"-x^.03", -1e30, 1e30}}) {
    cases.push_back({f.text, f.from, f.to, false, {}});
  }
  ExpectConsistent(CheckAll(cases), 55);
}

TEST(StudyConsistency, TheFuzzerCorpus) {
  ExpectConsistent(CheckAll(CorpusTexts()), 10);
}

TEST(StudyConsistency, TwoThousandExamTexts) {
  const std::vector<Outcome> texts = ExamTexts();
  ASSERT_EQ(texts.size(), 2000u);
  ExpectConsistent(CheckAll(texts), 1900);
}

}  // namespace
}  // namespace curvatel::test
