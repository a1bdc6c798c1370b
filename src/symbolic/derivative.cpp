// Each rule as a textbook states it; the product rule over any number of factors.
#include "symbolic/derivative.h"

#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

// Recurses over the tree and builds the derivative from the derivatives of the child nodes;
// nothing is simplified on the way, so factors 1 and terms 0 can stay in the result.
Expr D(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
    case Op::kE:
    case Op::kPi:
      return Number(0);
    case Op::kX:
      return Number(1);
    case Op::kAdd: {
      std::vector<Expr> terms;
      for (const Expr& a : e.args) terms.push_back(D(a));
      return Add(std::move(terms));
    }
    case Op::kMul: {
      std::vector<Expr> terms;
      for (size_t i = 0; i < e.args.size(); ++i) {
        // A constant factor would only add a term multiplied by 0; it still stays in the other
        // terms, as 3 does in 3·x·sin x, which gives 3·1·sin x + 3·x·cos x.
        if (IsConstant(e.args[i])) continue;
        std::vector<Expr> factors = e.args;
        factors[i] = D(e.args[i]);
        terms.push_back(Mul(std::move(factors)));
      }
      return Add(std::move(terms));
    }
    case Op::kPow: {
      const Expr& b = e.args[0];
      const Expr& n = e.args[1];
      // Tested before the base, so a power with both parts constant ends here, with the factor b'
      // = 0.
      if (IsConstant(n)) {  // n·b^(n-1)·b'
        return Mul({n, Pow(b, Sub(n, Number(1))), D(b)});
      }
      if (IsConstant(b)) {  // b^u·ln(b)·u'
        return Mul({e, Apply(Op::kLn, b), D(n)});
      }
      // b^u = e^(u·ln b)
      return Mul(e, Add(Mul(D(n), Apply(Op::kLn, b)), Mul({n, D(b), Pow(b, Number(-1))})));
    }
    case Op::kExp:
      return Mul(e, D(e.args[0]));
    case Op::kLn:
      return Mul(D(e.args[0]), Pow(e.args[0], Number(-1)));
    case Op::kSin:
      return Mul(Apply(Op::kCos, e.args[0]), D(e.args[0]));
    case Op::kCos:
      return Mul({Number(-1), Apply(Op::kSin, e.args[0]), D(e.args[0])});
    case Op::kArctan:
      return Mul(D(e.args[0]), Pow(Add(Number(1), Pow(e.args[0], Number(2))), Number(-1)));
    // The quotient u/|u| is the sign of u: for u = -2 it is -2/2 = -1.
    case Op::kAbs:  // u'·u/|u|, where u ≠ 0
      return Mul({D(e.args[0]), e.args[0], Pow(e, Number(-1))});
  }
  return Number(0);
}

}  // namespace

Expr Derivative(const Expr& e) {
  return Simplify(D(e));
}

Expr RawDerivative(const Expr& e) {
  return D(e);
}

}  // namespace curvatel::symbolic
