// The comparison: equal canonical forms first, then, for a rational function, the
// quotients of f(-x) ∓ f(x) reduced to 0; otherwise "neither" only where a point shows it.
#include "symbolic/parity_steps.h"

#include <cmath>

#include "symbolic/domain.h"
#include "symbolic/format.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/step_check.h"
#include "symbolic/substitute.h"

namespace curvatel::symbolic {
namespace {

bool VanishesAsQuotient(const Expr& e) {
  const std::optional<RationalFunction> r = AsRationalFunction(e);
  return r && Reduce(*r).numerator.empty();
}

bool Symmetric(const RealDomain& d) {
  if (!d.solved) return true;
  const auto mirrored = [&](const std::optional<ExactNumber>& a,
                            const std::optional<ExactNumber>& b) {
    if (!a || !b) return !a && !b;
    return std::fabs(a->approx + b->approx) <= 1e-12 * (1 + std::fabs(a->approx));
  };
  const size_t n = d.pieces.size();
  for (size_t i = 0; i < n; ++i) {
    const DomainPiece& p = d.pieces[i];
    const DomainPiece& q = d.pieces[n - 1 - i];
    if (!mirrored(p.from, q.to) || !mirrored(p.to, q.from) || p.fromClosed != q.toClosed) {
      return false;
    }
  }
  return true;
}

}  // namespace

ParityWorking ParitySteps(const Expr& f) {
  ParityWorking w;
  w.symmetricDomain = Symmetric(FindRealDomain(f));
  Step substituted;
  substituted.rule = Rule::kSubstituteMinusX;
  substituted.expression = Substitute(Simplify(f), Neg(X()));
  Step simplified;
  simplified.rule = Rule::kCollect;
  simplified.expression = Simplify(substituted.expression);
  const Expr plain = Simplify(f);
  const Expr opposite = Simplify(Neg(f));
  // Multiplied out, a sum and its opposite compare term by term (-(u + v) is -u - v).
  const auto equal = [&](const Expr& a, const Expr& b) { return a == b || Expand(a) == Expand(b); };
  Step compared;
  compared.rule = Rule::kCompareWithF;
  if (!w.symmetricDomain) {
    compared.parity = Parity::kNeither;
    compared.link = Link::kDiffers;
    compared.expression = simplified.expression;
  } else if (equal(simplified.expression, plain) ||
             VanishesAsQuotient(Sub(simplified.expression, f))) {
    compared.parity = Parity::kEven;
    compared.expression = plain;
  } else if (equal(simplified.expression, opposite) ||
             VanishesAsQuotient(Add(simplified.expression, f))) {
    compared.parity = Parity::kOdd;
    compared.expression = opposite;
  } else {
    compared.parity = Parity::kNeither;
    compared.link = Link::kDiffers;
    compared.expression = simplified.expression;
  }
  std::vector<Step> steps{substituted};
  // f(-x) simplified, where that changes what is written (cos(-x) is cos(x)).
  if (Format(simplified.expression, Notation::kUnicode) !=
      Format(substituted.expression, Notation::kUnicode)) {
    steps.push_back(simplified);
  }
  steps.push_back(compared);
  w.steps = KeepChecked(f, f, std::move(steps));
  if (!w.steps.empty() && w.steps.back().rule == Rule::kCompareWithF) {
    w.parity = w.steps.back().parity;
  }
  return w;
}

}  // namespace curvatel::symbolic
