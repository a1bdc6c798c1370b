// Speed of the working: every step of a textbook function (f' and f'' by their rules,
// the domain's conditions solved, a removable point, parity, the signs of f and f' factor
// by factor, each step checked), side by side with the symbolic study of the same
// function, which the working is written beside. The goal: the working of a textbook
// function well under a millisecond.
#include <benchmark/benchmark.h>

#include <string>

#include "expr/text.h"
#include "symbolic/derivative_steps.h"
#include "symbolic/domain_steps.h"
#include "symbolic/inequality_steps.h"
#include "symbolic/parity_steps.h"
#include "symbolic/parse.h"
#include "symbolic/simplify.h"
#include "symbolic/symbolic_study.h"

namespace {

using namespace curvatel::symbolic;

// The whole working of one function, as a report would ask for it.
size_t Working(const Expr& f) {
  size_t steps = 0;
  const DerivativeWorking first = DerivativeSteps(f);
  steps += first.steps.size();
  if (first.result) {
    steps += DerivativeSteps(*first.result).steps.size();
    steps += SignSteps(*first.result, Comparison::kPositive, f).size();
  }
  steps += AbsSteps(f).pieces.size();
  steps += DomainSteps(f).size();
  steps += RemovableSteps(f).size();
  steps += ParitySteps(f).steps.size();
  steps += SignSteps(Textbook(f), Comparison::kPositive, f).size();
  return steps;
}

void BM_Working(benchmark::State& state, const std::string& text) {
  const Expr f = *ParseFunction(text).tree;
  for (auto _ : state) benchmark::DoNotOptimize(Working(f));
}

void BM_FirstDerivativeSteps(benchmark::State& state, const std::string& text) {
  const Expr f = *ParseFunction(text).tree;
  for (auto _ : state) benchmark::DoNotOptimize(DerivativeSteps(f));
}

void BM_SymbolicStudy(benchmark::State& state, const std::string& text) {
  const curvatel::Text typed(text);
  for (auto _ : state) benchmark::DoNotOptimize(StudySymbolically(text, typed, -10, 10));
}

#define CURVATEL_STEPS_BENCH(name, text)                        \
  BENCHMARK_CAPTURE(BM_SymbolicStudy, name, std::string(text)); \
  BENCHMARK_CAPTURE(BM_Working, name, std::string(text));       \
  BENCHMARK_CAPTURE(BM_FirstDerivativeSteps, name, std::string(text))

CURVATEL_STEPS_BENCH(odd_quotient, "x^3/(x^2-4)");
CURVATEL_STEPS_BENCH(removable, "(x^2-3*x+2)/(x^2-4)");
// x·e^(-x) in a spelling the symbolic study takes: x*2.718281828^(-x) it leaves out, the
// evaluator reading that text otherwise at negative x.
CURVATEL_STEPS_BENCH(product_exp, "x/2.718281828^x");
CURVATEL_STEPS_BENCH(root, "x*sqrt(4-x^2)");
CURVATEL_STEPS_BENCH(corner, "abs(x^2-4)");
CURVATEL_STEPS_BENCH(log_quotient, "ln(x)/x");

}  // namespace

BENCHMARK_MAIN();
