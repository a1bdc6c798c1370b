// The study of a function (curvatel --study): a table of textbook functions, each with
// its study worked out by hand here, compared section by section with the JSON report
// (x and y within 1e-6, no missing and no extra item); the warnings for texts that read
// otherwise than a student means; the SVG graph, which never joins the two sides of a
// pole; and the command line: --study-file order, bad input with status 2 and no file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/graph_svg.h"
#include "study/report/reading_words.h"
#include "study/report/report_writers.h"
#include "support/goldens.h"
#include "support/headless_run.h"

namespace curvatel::study {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using curvatel::test::HeadlessRun;
using curvatel::test::RunCurvatel;
using curvatel::test::detail::TemporaryFolder;

constexpr double kPi = std::numbers::pi;

json StudyJson(const std::string& text, double from = -10, double to = 10) {
  const Text f(text);
  const Reading reading = ReadFunctionText(f, from, to);
  EXPECT_TRUE(reading.readable) << text << ": " << ProblemText(reading, f);
  return json::parse(WriteJson({RunStudy(f, from, to, reading)}, false));
}

// Equal as JSON, numbers within 1e-6; the path names the first difference.
void ExpectSame(const json& got, const json& want, const std::string& path) {
  if (want.is_number()) {
    ASSERT_TRUE(got.is_number()) << path << ": " << got;
    EXPECT_NEAR(got.get<double>(), want.get<double>(), 1e-6) << path;
    return;
  }
  ASSERT_EQ(got.type(), want.type()) << path << ": got " << got << ", want " << want;
  if (want.is_array()) {
    ASSERT_EQ(got.size(), want.size()) << path << ": got " << got << ", want " << want;
    for (size_t i = 0; i < want.size(); ++i)
      ExpectSame(got[i], want[i], path + "[" + std::to_string(i) + "]");
  } else if (want.is_object()) {
    for (const auto& [key, value] : want.items()) {
      ASSERT_TRUE(got.contains(key)) << path << ": no " << key;
      ExpectSame(got[key], value, path + "." + key);
    }
    // The symbolic additions (the exact values beside the numbers, the formulas, the
    // domain, the intervals over ℝ, the families) are the symbolic tests'; every other key must be
    // expected.
    for (const auto& [key, value] : got.items()) {
      const bool symbolic = key.ends_with("_exact") || key.ends_with("_real") ||
                            key == "families" || key == "derivative" ||
                            key == "second_derivative" || key == "domain_conditions";
      // zero_on is empty for every function here but f = 0 on an interval.
      const bool noZeroStretch = key == "zero_on" && value.empty();
      EXPECT_TRUE(symbolic || noZeroStretch || want.contains(key)) << path << ": extra " << key;
    }
  } else {
    EXPECT_EQ(got, want) << path;
  }
}

json R(double a, double b) {
  return {{"from", a}, {"to", b}};
}
json S(double a, double b, const char* sign) {
  return {{"from", a}, {"to", b}, {"sign", sign}};
}
json E(double x, double y, bool absolute) {
  return {{"x", x}, {"y", y}, {"absolute", absolute}};
}
json P(double x, double y) {
  return {{"x", x}, {"y", y}};
}
json H(const char* side, double y) {
  return {{"side", side}, {"y", y}};
}
json O(const char* side, double m, double q) {
  return {{"side", side}, {"m", m}, {"q", q}};
}
const json kNone = json::array();

// The whole study on [-10; 10], with every section given.
json Study(const std::string& text, json gaps, json points, const char* parity, json period,
           json yIntercept, json zeros, json sign, json vertical, json horizontal, json oblique,
           json increasing, json decreasing, json maxima, json minima, json up, json down,
           json inflections) {
  return {
      {"function", text},
      {"from", -10},
      {"to", 10},
      {"warnings", kNone},
      {"domain", {{"gaps", gaps}, {"points", points}}},
      {"parity", parity},
      {"period", period},
      {"y_intercept", yIntercept},
      {"zeros", zeros},
      {"sign", sign},
      {"asymptotes", {{"vertical", vertical}, {"horizontal", horizontal}, {"oblique", oblique}}},
      {"increasing", increasing},
      {"decreasing", decreasing},
      {"maxima", maxima},
      {"minima", minima},
      {"concave_up", up},
      {"concave_down", down},
      {"inflections", inflections}};
}

std::vector<json> HandWorkedStudies() {
  std::vector<json> cases;
  // f = (x²-4)/(x-1) = x + 1 - 3/(x-1): zeros ±2, pole at 1, oblique y = x + 1 on both
  // sides; f' = (x²-2x+4)/(x-1)² > 0; f'' = -6/(x-1)³.
  cases.push_back(Study("(x*x-4)/(x-1)", kNone, {1}, "none", nullptr, 4, {-2, 2},
                        {S(-10, -2, "-"), S(-2, 1, "+"), S(1, 2, "-"), S(2, 10, "+")}, {1}, kNone,
                        {O("-inf", 1, 1), O("+inf", 1, 1)}, {R(-10, 1), R(1, 10)}, kNone, kNone,
                        kNone, {R(-10, 1)}, {R(1, 10)}, kNone));
  // f = 2^x: no zero, y = 0 for x → -∞ only, increasing and concave up everywhere.
  cases.push_back(Study("2^x", kNone, kNone, "none", nullptr, 1, kNone, {S(-10, 10, "+")}, kNone,
                        {H("-inf", 0)}, kNone, {R(-10, 10)}, kNone, kNone, kNone, {R(-10, 10)},
                        kNone, kNone));
  // f = x b^(-x), L = ln b: f' = b^(-x)(1 - Lx), f'' = L b^(-x)(Lx - 2); y = 0 for
  // x → +∞ only (f → -∞ for x → -∞ faster than any line).
  {
    const double L = std::log(2.718281828);
    const auto f = [&](double x) { return x * std::exp(-L * x); };
    cases.push_back(Study("x*2.718281828^(-(x))", kNone, kNone, "none", nullptr, 0, {0},
                          {S(-10, 0, "-"), S(0, 10, "+")}, kNone, {H("+inf", 0)}, kNone,
                          {R(-10, 1 / L)}, {R(1 / L, 10)}, {E(1 / L, f(1 / L), true)}, kNone,
                          {R(2 / L, 10)}, {R(-10, 2 / L)}, {P(2 / L, f(2 / L))}));
  }
  // Even: f = x⁴ - 2x² = x²(x² - 2); f' = 4x(x² - 1); f'' = 12x² - 4, zero at ±1/√3.
  {
    const double r2 = std::sqrt(2.0);
    const double i3 = 1 / std::sqrt(3.0);
    cases.push_back(Study("(x)^4-2*x^2", kNone, kNone, "even", nullptr, 0, {-r2, 0, r2},
                          {S(-10, -r2, "+"), S(-r2, 0, "-"), S(0, r2, "-"), S(r2, 10, "+")}, kNone,
                          kNone, kNone, {R(-1, 0), R(1, 10)}, {R(-10, -1), R(0, 1)},
                          {E(0, 0, false)}, {E(-1, -1, true), E(1, -1, true)},
                          {R(-10, -i3), R(i3, 10)}, {R(-i3, i3)},
                          {P(-i3, -5.0 / 9), P(i3, -5.0 / 9)}));
  }
  // Odd: f = x/(x²+1); f' = (1-x²)/(x²+1)²; f'' = 2x(x²-3)/(x²+1)³; y = 0 on both sides.
  {
    const double r3 = std::sqrt(3.0);
    cases.push_back(Study("x/(x*x+1)", kNone, kNone, "odd", nullptr, 0, {0},
                          {S(-10, 0, "-"), S(0, 10, "+")}, kNone, {H("-inf", 0), H("+inf", 0)},
                          kNone, {R(-1, 1)}, {R(-10, -1), R(1, 10)}, {E(1, 0.5, true)},
                          {E(-1, -0.5, true)}, {R(-r3, 0), R(r3, 10)}, {R(-10, -r3), R(0, r3)},
                          {P(-r3, -r3 / 4), P(0, 0), P(r3, r3 / 4)}));
  }
  // A square root: defined on [-2; 2] only, zeros and absolute minima at its ends, a
  // semicircle: concave down.
  cases.push_back(Study("sqrt(4-x*x)", {R(-10, -2), R(2, 10)}, kNone, "even", nullptr, 2, {-2, 2},
                        {S(-2, 2, "+")}, kNone, kNone, kNone, {R(-2, 0)}, {R(0, 2)},
                        {E(0, 2, true)}, {E(-2, 0, true), E(2, 0, true)}, kNone, {R(-2, 2)},
                        kNone));
  // A border no 11-digit x reaches exactly: f = √(x²-2), zero and minimum at ±√2, the
  // oblique asymptotes y = -x and y = x; f'' = -2/(x²-2)^(3/2) < 0.
  {
    const double r2 = std::sqrt(2.0);
    cases.push_back(Study("sqrt(x*x-2)", {R(-r2, r2)}, kNone, "even", nullptr, nullptr, {-r2, r2},
                          {S(-10, -r2, "+"), S(r2, 10, "+")}, kNone, kNone,
                          {O("-inf", -1, 0), O("+inf", 1, 0)}, {R(r2, 10)}, {R(-10, -r2)}, kNone,
                          {E(-r2, 0, true), E(r2, 0, true)}, kNone, {R(-10, -r2), R(r2, 10)},
                          kNone));
  }
  // A logarithm: no value for x ≤ 0, f → -∞ for x → 0⁺, no horizontal asymptote
  // (ln x grows without bound, slower than any line).
  cases.push_back(Study("ln(x)", {R(-10, 0)}, kNone, "none", nullptr, nullptr, {1},
                        {S(0, 1, "-"), S(1, 10, "+")}, {0}, kNone, kNone, {R(0, 10)}, kNone, kNone,
                        kNone, kNone, {R(0, 10)}, kNone));
  // Not differentiable at its minima: f = |x² - 4|, corners at ±2 (no inflection there,
  // though the concavity changes).
  cases.push_back(Study("abs(x*x-4)", kNone, kNone, "even", nullptr, 4, {-2, 2},
                        {S(-10, -2, "+"), S(-2, 2, "+"), S(2, 10, "+")}, kNone, kNone, kNone,
                        {R(-2, 0), R(2, 10)}, {R(-10, -2), R(0, 2)}, {E(0, 4, false)},
                        {E(-2, 0, true), E(2, 0, true)}, {R(-10, -2), R(2, 10)}, {R(-2, 2)},
                        kNone));
  // Periodic: sin x, period 2π, zeros and inflections at kπ, maxima at π/2 + 2kπ.
  {
    json zeros = json::array();
    json inflections = json::array();
    for (int k = -3; k <= 3; ++k) {
      zeros.push_back(k * kPi);
      inflections.push_back(P(k * kPi, 0));
    }
    const double h = kPi / 2;
    cases.push_back(Study(
        "sin(x)", kNone, kNone, "odd", 2 * kPi, 0, zeros,
        {S(-10, -3 * kPi, "+"), S(-3 * kPi, -2 * kPi, "-"), S(-2 * kPi, -kPi, "+"), S(-kPi, 0, "-"),
         S(0, kPi, "+"), S(kPi, 2 * kPi, "-"), S(2 * kPi, 3 * kPi, "+"), S(3 * kPi, 10, "-")},
        kNone, kNone, kNone, {R(-5 * h, -3 * h), R(-h, h), R(3 * h, 5 * h)},
        {R(-10, -5 * h), R(-3 * h, -h), R(h, 3 * h), R(5 * h, 10)},
        {E(-3 * h, 1, true), E(h, 1, true), E(5 * h, 1, true)},
        {E(-5 * h, -1, true), E(-h, -1, true), E(3 * h, -1, true)},
        {R(-3 * kPi, -2 * kPi), R(-kPi, 0), R(kPi, 2 * kPi), R(3 * kPi, 10)},
        {R(-10, -3 * kPi), R(-2 * kPi, -kPi), R(0, kPi), R(2 * kPi, 3 * kPi)}, inflections));
  }
  // A hole that no sample meets (the samples lie at multiples of 0.01): f = x + 1 for
  // x ≠ 0.123, found by following the divisor to 0.
  cases.push_back(Study("(x-0.123)*(x+1)/(x-0.123)", kNone, {0.123}, "none", nullptr, 1, {-1},
                        {S(-10, -1, "-"), S(-1, 0.123, "+"), S(0.123, 10, "+")}, kNone, kNone,
                        {O("-inf", 1, 1), O("+inf", 1, 1)}, {R(-10, 0.123), R(0.123, 10)}, kNone,
                        kNone, kNone, kNone, kNone, kNone));
  return cases;
}

TEST(Study, TextbookFunctionsAgreeWithTheirHandWorkedStudy) {
  for (const json& want : HandWorkedStudies()) {
    const std::string text = want["function"];
    SCOPED_TRACE(text);
    ExpectSame(StudyJson(text), want, text);
  }
}

// Poles that no sample meets (the samples lie at multiples of 0.01), where the divisor or
// the logarithm's argument comes to 0 without changing sign: found by following it.
TEST(Study, PointsWithoutValueBetweenSamplesAreFound) {
  for (const char* text :
       {"1/((x-0.123)^2)", "1/((x-0.123)*(x-0.123))", "ln((x-0.123)^2)", "(x)^(-1)+1/(x-0.123)"}) {
    const json got = StudyJson(text);
    SCOPED_TRACE(text);
    const json& points = got["domain"]["points"];
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.back().get<double>(), 0.123, 1e-9);
    EXPECT_NEAR(got["asymptotes"]["vertical"].back().get<double>(), 0.123, 1e-9);
  }
}

// A value beyond the range of Real grows without bound: 2.7^(-(x)) for x → -∞ is no gap.
TEST(Study, AValueBeyondTheRangeOfRealGrowsWithoutBound) {
  const Text f("2.7^(-(x))");
  const auto study = RunStudy(f, -10, 10, ReadFunctionText(f, -10, 10));
  ASSERT_FALSE(study.limits.empty());
  EXPECT_TRUE(study.limits.front().atInfinity);
  EXPECT_EQ(study.limits.front().side, -1);
  EXPECT_EQ(study.limits.front().infinite, 1);
  ASSERT_EQ(study.horizontal.size(), 1u);
  EXPECT_EQ(study.horizontal[0].side, 1);
  EXPECT_TRUE(study.oblique.empty());
  EXPECT_TRUE(study.gaps.empty());
}

// Another interval than the default: only what lies in it is reported.
TEST(Study, TheIntervalBoundsTheResults) {
  const json got = StudyJson("sin(x)", 0, 4);
  EXPECT_EQ(got["from"], 0);
  EXPECT_EQ(got["to"], 4);
  ASSERT_EQ(got["zeros"].size(), 2u);
  EXPECT_NEAR(got["zeros"][1].get<double>(), kPi, 1e-6);
  ASSERT_EQ(got["maxima"].size(), 1u);
  EXPECT_NEAR(got["maxima"][0]["x"].get<double>(), kPi / 2, 1e-6);
  EXPECT_EQ(got["minima"].size(), 0u);
}

// A digit after x joins the number written for x (x2 is not x², x^x00 not x^x·00), and
// a "(" left open is read as closed at the end: each is said, the parenthesis closed in
// the advice. cos(0*-x^00.377 on [-10³⁰; 10³⁰] is 1 at 0, its border, which is no zero.
TEST(Study, GluedDigitsAndOpenParenthesesAreSaid) {
  struct Case {
    const char* text;
    std::vector<ReadingWarning> warnings;
    const char* advised;
  };
  const Case cases[] = {
      {"x2", {ReadingWarning::kDigitAfterX}, ""},
      {"+x+x^x00", {ReadingWarning::kDigitAfterX}, ""},
      {"x .5", {ReadingWarning::kDigitAfterX}, ""},
      {"sin(x", {ReadingWarning::kUnclosedParenthesis, ReadingWarning::kAdvisedText}, "sin(x)"},
      {"cos(0*-x^00.377",
       {ReadingWarning::kMinusBeforeBareX, ReadingWarning::kUnclosedParenthesis,
        ReadingWarning::kAdvisedText},
       "cos(0*-(x)^00.377)"},
      {"(x)*2", {}, ""},
  };
  for (const Case& c : cases) {
    const Reading r = ReadFunctionText(Text(c.text), -10, 10);
    EXPECT_TRUE(r.readable) << c.text;
    EXPECT_EQ(r.warnings, c.warnings) << c.text;
    EXPECT_EQ(r.advised, c.advised) << c.text;
  }
  const Text f("cos(0*-x^00.377");
  const curvatel::study::Study s = RunStudy(f, -1e30, 1e30, ReadFunctionText(f, -1e30, 1e30));
  for (const Zero& z : s.zeros) EXPECT_NE(z.x, 0) << "f(0) = 1";
}

TEST(Study, TextsReadOtherwiseThanMeantAreNamedWithTheAdvisedText) {
  struct Case {
    const char* text;
    const char* advised;
  };
  for (const Case c : {Case{"x^2", "(x)^2"}, Case{"sin x", "sin(x)"}, Case{"2x+1", "2*x+1"},
                       Case{"2^(-x)", "2^(-(x))"}}) {
    const Reading r = ReadFunctionText(Text(c.text), -10, 10);
    EXPECT_TRUE(r.readable) << c.text;
    EXPECT_EQ(r.advised, c.advised) << c.text;
    ASSERT_GE(r.warnings.size(), 2u) << c.text;
    const std::string last = WarningText(r.warnings.back(), r.advised);
    EXPECT_NE(last.find(c.advised), std::string::npos) << last;
  }
  // The study is of the text as the program reads it: x^2 is -(x^2) for x < 0, so f is
  // x·|x|, odd and increasing, without extrema.
  const json got = StudyJson("x^2");
  EXPECT_EQ(got["parity"], "odd");
  ExpectSame(got["increasing"], json::array({R(-10, 10)}), "increasing");
  EXPECT_EQ(got["minima"].size(), 0u);
  EXPECT_EQ(got["warnings"].size(), 2u);
  EXPECT_TRUE(ReadFunctionText(Text("(x)^2"), -10, 10).warnings.empty());

  const Reading e = ReadFunctionText(Text("exp(x)"), -10, 10);
  EXPECT_FALSE(e.readable);
  const std::string exp = ProblemText(e, Text("exp(x)"));
  EXPECT_NE(exp.find("2.718281828^(x)"), std::string::npos) << exp;
  const Reading bad = ReadFunctionText(Text("sin(x))+1"), -10, 10);
  EXPECT_FALSE(bad.readable);
  EXPECT_EQ(bad.stopsAt, 7);
  EXPECT_NE(ProblemText(bad, Text("sin(x))+1")).find("carattere 7"), std::string::npos);
}

// The x of every point of every polyline of the curve lies on one side of each vertical
// asymptote: no line is drawn across a pole.
TEST(Study, TheGraphNeverJoinsTheTwoSidesOfAPole) {
  for (const char* text : {"(x*x-4)/(x-1)", "1/(x*x-1)", "sin(x)/cos(x)"}) {
    SCOPED_TRACE(text);
    const Text f(text);
    const Reading reading = ReadFunctionText(f, -10, 10);
    const auto study = RunStudy(f, -10, 10, reading);
    ASSERT_FALSE(study.vertical.empty());
    const std::string svg = GraphSvg(f, study);
    std::vector<double> poles;
    const std::regex line(
        "<line class=\"asymptote\" x1=\"([-0-9.]+)\" y1=\"[-0-9.]+\" x2=\"([-0-9.]+)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), line), end; it != end; ++it) {
      if ((*it)[1] == (*it)[2]) poles.push_back(std::stod((*it)[1]));
    }
    ASSERT_EQ(poles.size(), study.vertical.size());
    const std::regex polyline("<polyline class=\"curve\" points=\"([^\"]+)\"");
    int curves = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), polyline), end; it != end; ++it) {
      ++curves;
      std::istringstream points((*it)[1].str());
      double lowest = 1e9;
      double highest = -1e9;
      std::string pair;
      while (points >> pair) {
        const double x = std::stod(pair.substr(0, pair.find(',')));
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
      }
      for (const double pole : poles) EXPECT_FALSE(lowest < pole && pole < highest) << pole;
    }
    EXPECT_EQ(curves, static_cast<int>(poles.size()) + 1);
  }
}

// A hole is drawn as an open circle at its limit; the curve passes on both sides of it.
TEST(Study, TheGraphShowsAHoleAsAnOpenCircle) {
  const Text f("(x*x-4)/(x-2)");
  const auto study = RunStudy(f, -10, 10, ReadFunctionText(f, -10, 10));
  ASSERT_EQ(study.holes.size(), 1u);
  EXPECT_NEAR(study.holes[0].x, 2, 1e-9);
  EXPECT_NEAR(study.holes[0].y, 4, 1e-9);
  const std::string svg = GraphSvg(f, study);
  const size_t hole = svg.find("<circle class=\"point buco\"");
  ASSERT_NE(hole, std::string::npos);
  EXPECT_NE(svg.substr(hole, svg.find('>', hole) - hole).find("fill=\"white\""), std::string::npos);
}

// x and y to 10 significant digits, as JSON numbers.
TEST(Study, JsonNumbersHaveTenSignificantDigits) {
  const json got = StudyJson("(x)^2-2");
  ASSERT_EQ(got["zeros"].size(), 2u);
  EXPECT_EQ(got["zeros"][1].get<double>(), 1.414213562);
  EXPECT_EQ(got["zeros"][0].get<double>(), -1.414213562);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StudyCommandLine, AStudyFileGivesItsReportsInOrder) {
  TemporaryFolder folder;
  const fs::path list = folder.path() / "verifica.txt";
  std::ofstream(list) << "# verifica di marzo\n\nsin(x)\n   \nx/(x*x+1)\n2^x\n";
  const HeadlessRun json = RunCurvatel({"--study-file", list.string(), "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.stderrText;
  const auto reports = nlohmann::json::parse(json.stdoutText);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0]["function"], "sin(x)");
  EXPECT_EQ(reports[1]["function"], "x/(x*x+1)");
  EXPECT_EQ(reports[2]["function"], "2^x");

  const fs::path html = folder.path() / "soluzioni.html";
  const HeadlessRun run =
      RunCurvatel({"--study-file", list.string(), "--format", "html", "--output", html.string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.stdoutText, "");
  const std::string page = ReadAll(html);
  const size_t first = page.find("<code>sin(x)</code>");
  const size_t second = page.find("<code>x/(x*x+1)</code>");
  const size_t third = page.find("<code>2^x</code>");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(third, std::string::npos);
  size_t sections = 0;
  for (size_t at = page.find("<section class=\"study\">"); at != std::string::npos;
       at = page.find("<section class=\"study\">", at + 1)) {
    ++sections;
  }
  EXPECT_EQ(sections, 3u);
  EXPECT_NE(page.find("page-break-after: always"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 2);
}

// The text is studied in the code page the entry screen holds it in and written back in
// UTF-8, in every form: « (174) is typed and shown as itself.
TEST(StudyCommandLine, TheTextIsWrittenBackAsTyped) {
  for (const char* format : {"text", "markdown", "html", "json"}) {
    const HeadlessRun run = RunCurvatel(
        {"--study", "2E\xC2\xAB", "--from", "-1e30", "--to", "1e30", "--format", format});
    EXPECT_EQ(run.status, 0) << format << run.stderrText;
    EXPECT_NE(run.stdoutText.find("2E\xC2\xAB"), std::string::npos) << format;
    if (std::string_view(format) == "json") {
      EXPECT_EQ(nlohmann::json::parse(run.stdoutText)["function"], "2E\xC2\xAB");
    }
  }
}

// Texts that once stalled or stopped the report: a constant far from 0, whose graph has
// a y range narrower than the doubles' spacing there, and a quotient that leaves the
// range of the doubles in a written number.
TEST(StudyCommandLine, OddTextsStillGiveEveryForm) {
  for (const char* text : {"3^33", "(x*x-x1)/x^2"}) {
    for (const char* format : {"text", "markdown", "html", "json"}) {
      const HeadlessRun run = RunCurvatel({"--study", text, "--format", format});
      EXPECT_EQ(run.status, 0) << text << " " << format << run.stderrText;
      EXPECT_NE(run.stdoutText.find(text), std::string::npos) << text << " " << format;
    }
  }
}

TEST(StudyCommandLine, EachFormatIsWritten) {
  for (const char* format : {"text", "markdown", "html", "json"}) {
    const HeadlessRun run =
        RunCurvatel({"--study", "1/(x)", "--format", format, "--from", "-5", "--to", "5"});
    EXPECT_EQ(run.status, 0) << format << run.stderrText;
    EXPECT_NE(run.stdoutText.find("1/(x)"), std::string::npos) << format;
    const std::string f = format;
    // The printable reports hold their graph; the HTML page needs nothing from outside.
    EXPECT_EQ(run.stdoutText.find("<svg") != std::string::npos, f == "markdown" || f == "html");
    if (f == "html") {
      for (const char* outside : {"<script", "src=", "href=", "@import", "url(http"}) {
        EXPECT_EQ(run.stdoutText.find(outside), std::string::npos) << outside;
      }
    }
  }
  // The warnings come first, before the first section.
  const HeadlessRun warned = RunCurvatel({"--study", "x^2"});
  EXPECT_LT(warned.stdoutText.find("Attenzione: "), warned.stdoutText.find("1. Dominio"));
  EXPECT_NE(warned.stdoutText.find("(x)^2"), std::string::npos);
  const std::string longText = "x" + std::string(15, ' ') + "+x+x+x+x+x+x+x+x+x+x+x+x+x+x";
  const Reading cut = ReadFunctionText(Text(longText), -10, 10);
  ASSERT_EQ(cut.warnings.size(), 1u);
  EXPECT_NE(WarningText(cut.warnings[0], cut.advised).find("255"), std::string::npos);
  const HeadlessRun text = RunCurvatel({"--study", "1/(x)"});
  EXPECT_NE(text.stdoutText.find("Asintoti verticali: x = 0"), std::string::npos)
      << text.stdoutText;
  EXPECT_NE(text.stdoutText.find("lim x→0⁺ f(x) = +∞"), std::string::npos) << text.stdoutText;
}

// Bad input: one Italian line, status 2, and nothing written: an existing output file
// keeps its content and no other file appears beside it.
TEST(StudyCommandLine, BadInputIsStatus2AndLeavesNoFile) {
  TemporaryFolder folder;
  const fs::path out = folder.path() / "resoconto.json";
  std::ofstream(out) << "old";
  const fs::path list = folder.path() / "lista.txt";
  std::ofstream(list) << "sin(x)\nx+)\n";
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {{"--study", "2*x)"}, "carattere 4"},
      {{"--study", "x+\xC3\xA8"}, "carattere 3 (\"\xC3\xA8\")"},       // è, as typed: UTF-8
      {{"--study", "2E\xAE"}, "carattere 3 del testo non si scrive"},  // not UTF-8
      {{"--study", "sin(x)\xE2\x82\xAC"}, "carattere 7"},              // €: not in the code page
      {{"--study",
        [] {
          std::string s;  // 256 characters in 512 bytes
          for (int i = 0; i < 256; ++i) s += "\xC3\xA8";
          return s;
        }()},
       "255"},
      {{"--study", "exp(x)"}, "2.718281828^(x)"},
      {{"--study", "x", "--from", "3", "--to", "3"}, "A < B"},
      {{"--study", "x", "--from", "5", "--to", "-5"}, "A < B"},
      {{"--study", "x", "--to", "1e39"}, "fuori dal campo"},
      {{"--study", "x", "--from", "dieci"}, "vuole un numero"},
      {{"--study", "x", "--format", "pdf"}, "formato"},
      {{"--study", ""}, "vuoto"},
      {{"--study", std::string(256, 'x')}, "255"},
      {{"--study-file", list.string()}, "riga 2"},
      {{"--study-file", (folder.path() / "manca.txt").string()}, "non posso leggere"},
      {{"--study-file", "/dev/zero"}, "255"},  // no line end at all
      {{"--study", "x", "--study-file", list.string()}, "una sola"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", out.string()});
    const HeadlessRun run = RunCurvatel(args);
    EXPECT_EQ(run.status, 2) << c.mentions;
    EXPECT_NE(run.stderrText.find(c.mentions), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
    EXPECT_EQ(ReadAll(out), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 2);
  }
  // An output that cannot be written: the folder does not exist, or is not a folder.
  for (const fs::path& where :
       {folder.path() / "manca" / "r.json", fs::path("/proc/self/r.json")}) {
    const HeadlessRun run = RunCurvatel({"--study", "sin(x)", "--output", where.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.stderrText.find("non posso scrivere il file"), std::string::npos)
        << run.stderrText;
  }
  // A good run replaces the file as a whole.
  const HeadlessRun good =
      RunCurvatel({"--study", "sin(x)", "--format", "json", "--output", out.string()});
  EXPECT_EQ(good.status, 0) << good.stderrText;
  EXPECT_EQ(nlohmann::json::parse(ReadAll(out))["function"], "sin(x)");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 2);
}

}  // namespace
}  // namespace curvatel::study

namespace curvatel::study {
namespace {

// Each form of the report of a few functions, compared byte for byte with its golden in
// tests/golden/study/ (reviewed by reading them; CURVATEL_UPDATE_GOLDENS=1 rewrites them):
// a rational function with a pole and an oblique asymptote, a periodic one, a square
// root with a gap, a corner, and a list of two.
TEST(StudyGoldens, EachFormOfAFewFunctions) {
  struct Golden {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Golden> goldens = {
      {"rational", {"--study", "(x*x-4)/(x-1)"}},
      {"periodic", {"--study", "sin(x)+cos(x)", "--from", "-7", "--to", "7"}},
      {"root", {"--study", "sqrt(x*x-4*x+3)", "--from", "-2", "--to", "6"}},
      {"corner", {"--study", "1/(1+abs(x))"}},
  };
  const fs::path dir = fs::path(CURVATEL_TEST_DIR) / "golden" / "study";
  for (const Golden& g : goldens) {
    for (const std::string format : {"text", "markdown", "html", "json"}) {
      const std::string extension = format == "text" ? "txt" : format == "markdown" ? "md" : format;
      const fs::path golden = dir / (std::string(g.name) + "." + extension);
      SCOPED_TRACE(golden.string());
      std::vector<std::string> args = g.args;
      args.insert(args.end(), {"--format", format});
      const HeadlessRun run = RunCurvatel(args);
      ASSERT_EQ(run.status, 0) << run.stderrText;
      if (curvatel::test::UpdatingGoldens()) {
        fs::create_directories(dir);
        std::ofstream(golden, std::ios::binary) << run.stdoutText;
        continue;
      }
      ASSERT_TRUE(fs::exists(golden));
      EXPECT_EQ(run.stdoutText, ReadAll(golden));
    }
  }
}

}  // namespace
}  // namespace curvatel::study
