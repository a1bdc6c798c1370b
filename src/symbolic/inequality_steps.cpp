// A solution is the domain of a tree made for it (ln u for u > 0, √u for u ≥ 0, 1/u for
// u ≠ 0, and 0·f beside it for the domain of f), solved by the domain's own exact
// procedure: the zeros of every numerator and denominator split ℝ, each piece tested at
// 50 digits. A product the domain cannot split (x·e^(-x)) is split by its factors'
// solutions instead, in the same way.
#include "symbolic/inequality_steps.h"

#include <algorithm>
#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/exact.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/step_check.h"

namespace curvatel::symbolic {
namespace {

// The tree whose domain is the set where operand ⋚ 0.
Expr DomainTree(const Expr& operand, Comparison comparison) {
  switch (comparison) {
    case Comparison::kNotZero:
      return Pow(operand, Number(-1));
    case Comparison::kPositive:
      return Apply(Op::kLn, operand);
    case Comparison::kNotNegative:
      return Sqrt(operand);
    case Comparison::kNegative:
      return Apply(Op::kLn, Neg(operand));
    case Comparison::kNotPositive:
      return Sqrt(Neg(operand));
  }
  return operand;
}

std::optional<SolutionSet> SolveAlone(const Expr& operand, Comparison comparison,
                                      const std::optional<Expr>& within) {
  Expr tree = DomainTree(operand, comparison);
  if (within) tree = Add(tree, Mul(Number(0), *within));
  const RealDomain d = FindRealDomain(tree);
  if (!d.solved) return std::nullopt;
  return d.pieces;
}

void AddEnds(const SolutionSet& s, std::vector<ExactNumber>& ends) {
  for (const DomainPiece& p : s) {
    if (p.from) ends.push_back(*p.from);
    if (p.to) ends.push_back(*p.to);
  }
}

// The points in increasing order, each once.
std::vector<ExactNumber> Distinct(std::vector<ExactNumber> ends) {
  std::sort(ends.begin(), ends.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
  std::vector<ExactNumber> points;
  for (const ExactNumber& e : ends) {
    if (points.empty() ||
        std::fabs(points.back().approx - e.approx) > 1e-12 * (1 + std::fabs(e.approx))) {
      points.push_back(e);
    }
  }
  return points;
}

bool Among(const std::vector<ExactNumber>& points, const ExactNumber& c) {
  for (const ExactNumber& p : points) {
    if (std::fabs(p.approx - c.approx) <= 1e-12 * (1 + std::fabs(c.approx))) return true;
  }
  return false;
}

// The points split ℝ into points and open intervals where nothing changes sign: the
// regions that hold joined into pieces. Inside an interval doubles read the sign, at an
// inner point; holdsAt decides the points themselves.
template <typename Inside, typename At>
SolutionSet JoinRegions(const std::vector<ExactNumber>& points, Inside holdsInside, At holdsAt) {
  const size_t n = points.size();
  std::vector<bool> in(2 * n + 1);
  for (size_t i = 0; i <= n; ++i) {
    const double inner = n == 0   ? 0.5
                         : i == 0 ? points[0].approx - 1
                         : i == n ? points[n - 1].approx + 1
                                  : (points[i - 1].approx + points[i].approx) / 2;
    in[2 * i] = holdsInside(inner);
    if (i < n) in[2 * i + 1] = holdsAt(points[i]);
  }
  SolutionSet out;
  for (size_t k = 0; k < in.size();) {
    if (!in[k]) {
      ++k;
      continue;
    }
    const size_t start = k;
    while (k < in.size() && in[k]) ++k;
    const size_t end = k - 1;
    // Regions: even k the interval k/2, odd k the point (k - 1)/2.
    DomainPiece piece;
    if (start % 2 == 1) {
      piece.from = points[(start - 1) / 2];
      piece.fromClosed = true;
    } else if (start > 0) {
      piece.from = points[start / 2 - 1];
    }
    if (end % 2 == 1) {
      piece.to = points[(end - 1) / 2];
      piece.toClosed = true;
    } else if (end / 2 < n) {
      piece.to = points[end / 2];
    }
    out.push_back(piece);
  }
  return out;
}

// A quotient of polynomials N/D (within one as well, or nothing): every sign change is
// at a real zero of N or D, known exactly, where the value is 0 (a zero of N) or none
// (a zero of D): no point needs a value computed.
std::optional<SolutionSet> SolveRational(const Expr& g, const RationalFunction& r,
                                         Comparison comparison, const std::optional<Expr>& within,
                                         const std::optional<RationalFunction>& w) {
  const std::optional<std::vector<ExactNumber>> top = RealZeros(r.numerator);
  const std::optional<std::vector<ExactNumber>> bottom = RealZeros(r.denominator);
  std::optional<std::vector<ExactNumber>> excluded = std::vector<ExactNumber>{};
  if (w) excluded = RealZeros(w->denominator);
  if (!top || !bottom || !excluded) return std::nullopt;
  std::vector<ExactNumber> ends = *top;
  ends.insert(ends.end(), bottom->begin(), bottom->end());
  ends.insert(ends.end(), excluded->begin(), excluded->end());
  const auto inside = [&](double x) {
    if (within && !Evaluate(*within, x)) return false;
    const std::optional<double> v = Evaluate(g, x);
    return v && Satisfies(comparison, *v);
  };
  const auto at = [&](const ExactNumber& c) {
    if (Among(*bottom, c) || Among(*excluded, c)) return false;
    return Satisfies(comparison, Rational(0));  // a zero of N
  };
  return JoinRegions(Distinct(std::move(ends)), inside, at);
}

// A product or quotient by the signs of its factors: every end of a factor's solution
// (its zeros and poles) and of the domain of within splits ℝ; a point is read exactly
// at a rational place, at 50 digits at another.
std::optional<SolutionSet> SolveByFactors(const Expr& g, const std::vector<Expr>& factors,
                                          Comparison comparison,
                                          const std::optional<Expr>& within) {
  std::vector<ExactNumber> ends;
  for (const Expr& f : factors) {
    const std::optional<SolutionSet> s = SolveAlone(f, Comparison::kPositive, std::nullopt);
    if (!s) return std::nullopt;
    AddEnds(*s, ends);
    // A zero where the factor does not change sign (x² in x²(x - 1)) is no end of its
    // solution, but the product is 0 there.
    if (const std::optional<RationalFunction> r = AsRationalFunction(f)) {
      for (const Poly* p : {&r->numerator, &r->denominator}) {
        const std::optional<std::vector<ExactNumber>> z = RealZeros(*p);
        if (!z) return std::nullopt;
        ends.insert(ends.end(), z->begin(), z->end());
      }
    }
  }
  if (within) {
    const RealDomain d = FindRealDomain(*within);
    if (!d.solved) return std::nullopt;
    AddEnds(d.pieces, ends);
  }
  const auto inside = [&](double x) {
    if (within && !Evaluate(*within, x)) return false;
    const std::optional<double> v = Evaluate(g, x);
    return v && Satisfies(comparison, *v);
  };
  const bool rational = IsRationalTree(g) && (!within || IsRationalTree(*within));
  const auto at = [&](const ExactNumber& c) {
    if (rational && c.value.op == Op::kNumber) {
      if (within && !ExactAt(*within, c.value.value)) return false;
      const std::optional<Rational> v = ExactAt(g, c.value.value);
      return v && Satisfies(comparison, *v);
    }
    const std::optional<HighPrecision> x = HighValueOf(c.value);
    if (!x || (within && !EvaluateHigh(*within, *x))) return false;
    const std::optional<HighPrecision> v = EvaluateHigh(g, *x);
    return v && Satisfies(comparison, *v);
  };
  return JoinRegions(Distinct(std::move(ends)), inside, at);
}

}  // namespace

std::optional<SolutionSet> SolveSign(const Expr& operand, Comparison comparison,
                                     const std::optional<Expr>& within) {
  if (const std::optional<RationalFunction> r = AsRationalFunction(operand)) {
    const std::optional<RationalFunction> w =
        within ? AsRationalFunction(*within) : std::optional<RationalFunction>();
    if (!within || w) return SolveRational(operand, *r, comparison, within, w);
  }
  const std::vector<Expr> factors = SignFactors(operand);
  if (factors.size() >= 2) return SolveByFactors(operand, factors, comparison, within);
  return SolveAlone(operand, comparison, within);
}

std::vector<Expr> SignFactors(const Expr& g) {
  std::vector<Expr> top;
  std::vector<Expr> bottom;
  for (const Expr& f : g.op == Op::kMul ? g.args : std::vector<Expr>{g}) {
    if (IsConstant(f)) continue;
    if (f.op == Op::kPow && f.args[1].op == Op::kNumber && f.args[1].value < 0) {
      bottom.push_back(Simplify(Pow(f.args[0], Number(-f.args[1].value))));
    } else {
      top.push_back(f);
    }
  }
  top.insert(top.end(), bottom.begin(), bottom.end());
  return top;
}

std::vector<Step> SignSteps(const Expr& g, Comparison comparison,
                            const std::optional<Expr>& within) {
  std::vector<Step> steps;
  bool everyFactor = true;
  for (const Expr& factor : SignFactors(g)) {
    Step s;
    s.rule = Rule::kFactorSign;
    s.link = Link::kEquivalent;
    s.expression = factor;
    s.inequality = Inequality{factor, Comparison::kPositive};
    s.solution = SolveSign(factor, Comparison::kPositive, std::nullopt);
    if (!s.solution) {
      everyFactor = false;
      continue;
    }
    steps.push_back(std::move(s));
  }
  const size_t factors = steps.size();
  if (everyFactor) {
    Step all;
    all.rule = Rule::kSignOfFactors;
    all.link = Link::kEquivalent;
    all.expression = g;
    all.inequality = Inequality{g, comparison};
    all.within = within;
    all.solution = SolveSign(g, comparison, within);
    if (all.solution) steps.push_back(std::move(all));
  }
  std::vector<Step> kept = KeepChecked(within.value_or(g), g, std::move(steps));
  // The whole without a factor's sign would be read off a chart with a row missing.
  if (!kept.empty() && kept.back().rule == Rule::kSignOfFactors && kept.size() != factors + 1) {
    kept.pop_back();
  }
  return kept;
}

}  // namespace curvatel::symbolic
