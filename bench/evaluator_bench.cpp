// Speed of the expression evaluator: one evaluation at a point, and one sampling of 300
// columns, for the default functions and a long text; muparser side by side, once
// parsing its text at every evaluation (as this program reads its text every time) and
// once evaluating a form parsed beforehand.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "expr/evaluate_at.h"
#include "expr/evaluator.h"

namespace {

using curvatel::EvaluateAt;
using curvatel::Real;
using curvatel::Text;

// 190 characters with three letters x, 238 once x is written in, so that nothing is cut;
// written so that both languages read it alike.
const std::string kLong =
    "sin(x)*cos(0.5)+sqrt(abs(2.25-1.5)+1)-ln(abs(3.75)+2)/(x*x+1)+(1.5-1)*(2.5+2)*(3.25-3)/10"
    "+abs(sin(1.2*3))-cos(0.8/3)*sin(1.7/5)+sqrt(6.25+4)-(2.5+1)/(4.5*2+2)+2^(0.75/4)"
    "*(1.25+0.5*3)-sqrt(2)";

constexpr int kColumns = 300;

// The x of column i in the default frame: x from -10 to 10, 15 pixels per unit.
Real ColumnX(int i) {
  return (i - 150) / 15.0;
}

void BM_EvaluateAt(benchmark::State& state, const std::string& source) {
  const Text text(source);
  int i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvaluateAt(text, ColumnX(i)));
    i = i == kColumns ? 1 : i + 1;
  }
}

void BM_Sampling300(benchmark::State& state, const std::string& source) {
  const Text text(source);
  std::array<Real, kColumns> table{};
  for (auto _ : state) {
    for (int i = 1; i <= kColumns; ++i) table[i - 1] = EvaluateAt(text, ColumnX(i)).value;
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}

void BM_XText(benchmark::State& state) {
  int i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curvatel::XText(ColumnX(i)));
    i = i == kColumns ? 1 : i + 1;
  }
}

// muparser reuses one parser object and is given its text anew for every evaluation.
// Both must read the text alike: x is rounded to 11 digits here, so they agree to about
// that precision.
void BM_MuparserParseEvaluate(benchmark::State& state, const std::string& source) {
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  for (int column : {1, 37, 151, 299}) {
    x = ColumnX(column);
    parser.SetExpr(source);
    const double theirs = parser.Eval();
    const double ours = EvaluateAt(Text(source), x).value;
    if (std::fabs(theirs - ours) > 1e-9 * std::max(1.0, std::fabs(theirs))) {
      state.SkipWithError("muparser and EvaluateAt disagree on the text");
      return;
    }
  }
  int i = 1;
  for (auto _ : state) {
    x = ColumnX(i);
    parser.SetExpr(source);
    benchmark::DoNotOptimize(parser.Eval());
    i = i == kColumns ? 1 : i + 1;
  }
}

void BM_MuparserEvaluate(benchmark::State& state, const std::string& source) {
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.SetExpr(source);
  parser.Eval();
  int i = 1;
  for (auto _ : state) {
    x = ColumnX(i);
    benchmark::DoNotOptimize(parser.Eval());
    i = i == kColumns ? 1 : i + 1;
  }
}

void BM_MuparserSampling300(benchmark::State& state, const std::string& source, bool parseEach) {
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.SetExpr(source);
  std::array<double, kColumns> table{};
  for (auto _ : state) {
    for (int i = 1; i <= kColumns; ++i) {
      x = ColumnX(i);
      if (parseEach) parser.SetExpr(source);
      table[i - 1] = parser.Eval();
    }
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}

const std::string kSin = "sin(x)";
const std::string kParabola = "x*x-2";

}  // namespace

BENCHMARK_CAPTURE(BM_EvaluateAt, sin, kSin);
BENCHMARK_CAPTURE(BM_EvaluateAt, parabola, kParabola);
BENCHMARK_CAPTURE(BM_EvaluateAt, long, kLong);
BENCHMARK_CAPTURE(BM_MuparserParseEvaluate, sin, kSin);
BENCHMARK_CAPTURE(BM_MuparserParseEvaluate, parabola, kParabola);
BENCHMARK_CAPTURE(BM_MuparserParseEvaluate, long, kLong);
BENCHMARK_CAPTURE(BM_MuparserEvaluate, sin, kSin);
BENCHMARK_CAPTURE(BM_MuparserEvaluate, parabola, kParabola);
BENCHMARK_CAPTURE(BM_MuparserEvaluate, long, kLong);
BENCHMARK_CAPTURE(BM_Sampling300, sin, kSin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sampling300, parabola, kParabola)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sampling300, long, kLong)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MuparserSampling300, sin_parse_each, kSin, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MuparserSampling300, sin_parsed_once, kSin, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XText);

BENCHMARK_MAIN();
