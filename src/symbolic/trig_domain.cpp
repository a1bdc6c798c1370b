// The tree is read as written, not simplified: a divisor that simplification would
// cancel (sin x/sin x) still takes its zeros out. A divisor that is a product is taken
// factor by factor, and the factors that are themselves divisors (1/tan x =
// 1/(sin x·cos(x)^(-1))) are met as their own divisors on the way down.
#include "symbolic/trig_domain.h"

namespace curvatel::symbolic {
namespace {

bool HasTrig(const Expr& e) {
  if ((e.op == Op::kSin || e.op == Op::kCos) && !IsConstant(e)) return true;
  for (const Expr& a : e.args) {
    if (HasTrig(a)) return true;
  }
  return false;
}

// The factors of a divisor whose zeros are its zeros.
void DivisorFactors(const Expr& d, std::vector<Expr>& out) {
  if (d.op == Op::kMul) {
    for (const Expr& f : d.args) DivisorFactors(f, out);
  } else if (d.op == Op::kPow && IsNumber(d.args[1])) {
    if (d.args[1].value > 0) DivisorFactors(d.args[0], out);
  } else {
    out.push_back(d);
  }
}

bool Collect(const Expr& e, std::vector<SolutionFamily>& out) {
  if (e.op == Op::kPow && IsNumber(e.args[1]) && e.args[1].value < 0) {
    std::vector<Expr> factors;
    DivisorFactors(e.args[0], factors);
    for (const Expr& f : factors) {
      if (!HasTrig(f)) continue;
      const std::optional<std::vector<SolutionFamily>> s = SolveTrigEquation(f);
      if (!s) return false;
      out.insert(out.end(), s->begin(), s->end());
    }
  }
  for (const Expr& a : e.args) {
    if (!Collect(a, out)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<SolutionFamily>> TrigDenominatorExclusions(const Expr& f) {
  std::vector<SolutionFamily> families;
  if (!Collect(f, families)) return std::nullopt;
  return MergeFamilies(std::move(families));
}

}  // namespace curvatel::symbolic
