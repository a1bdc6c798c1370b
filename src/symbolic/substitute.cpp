// Replacement leaf by leaf; the simplification of a value is the canonical form's.
#include "symbolic/substitute.h"

#include "symbolic/simplify.h"

namespace curvatel::symbolic {

Expr Substitute(const Expr& e, const Expr& replacement) {
  if (e.op == Op::kX) return replacement;
  Expr out = e;
  for (Expr& a : out.args) a = Substitute(a, replacement);
  return out;
}

Expr ValueAtPoint(const Expr& e, const Expr& c) {
  return Simplify(Substitute(e, c));
}

}  // namespace curvatel::symbolic
