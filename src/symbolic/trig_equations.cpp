// Each basic equation gives at most two values of u in one period (α and π - α for the
// sine, β and 2π - β for the cosine, α for the tangent), taken into [0; period) and
// carried to x = (u - b)/a with the step period/|a|. Families are merged when they are
// one (their firsts a whole number of steps apart) or two halves of one (half a step
// apart: x = kπ rather than 2kπ and π + 2kπ).
#include "symbolic/trig_equations.h"

#include <algorithm>
#include <cmath>

#include "symbolic/cubic_quartic.h"
#include "symbolic/evaluate.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"
#include "symbolic/special_angles.h"

namespace curvatel::symbolic {
namespace {

// Bounds the list in SolutionsIn over all families together, counted while it is filled and before
// repeats are dropped, so that a short step over a wide window still ends.
constexpr int kMaxSolutions = 1000;

Expr TrigOf(Trig f, const Expr& u) {
  switch (f) {
    case Trig::kSin:
      return Apply(Op::kSin, u);
    case Trig::kCos:
      return Apply(Op::kCos, u);
    default:
      // The tangent is spelled as sin u·cos(u)^(-1).
      return Mul(Apply(Op::kSin, u), Pow(Apply(Op::kCos, u), Number(-1)));
  }
}

// v taken into [0; period) by a whole number of periods.
Expr IntoPeriod(const Expr& v, const Expr& period) {
  // Both v and period must have a numeric value. The numbers only decide how many turns to take
  // off; the subtraction itself is exact. With v = -π/6 and period 2π the quotient is -1/12, its
  // floor -1, and the result 11π/6.
  const HighPrecision value = *HighValueOf(v);
  const HighPrecision length = *HighValueOf(period);
  // A value a rounding below a multiple of the period is that multiple.
  const HighPrecision turns = floor(value / length + TenTo(-40));
  if (turns == 0) return v;
  return Simplify(Sub(v, Mul(Number(Rational(turns.convert_to<Integer>())), period)));
}

// (v - w)/step when it is a rational number.
std::optional<Rational> StepsApart(const Expr& v, const Expr& w, const Expr& step) {
  // The quotient has to be expanded for π to cancel: π/2 and 3π/2 with step 2π give the plain
  // number 1/2. Firsts that differ by anything but a rational multiple of the step give nullopt,
  // and the families stay apart.
  const Expr d = Expand(Mul(Sub(v, w), Pow(step, Number(-1))));
  if (!IsNumber(d)) return std::nullopt;
  return d.value;
}

// Serves only to order families; one without a numeric value counts as 0 there.
double ValueOrZero(const Expr& e) {
  const std::optional<double> v = ValueOf(e);
  return v ? *v : 0;
}

}  // namespace

// Every merge removes one family and restarts the search, because the new, shorter step may now
// match another family. So the loop ends, and merges can chain: 0, π/2, π and 3π/2 with step 2π
// become 0 and π/2 with step π, then the single family kπ/2.
std::vector<SolutionFamily> MergeFamilies(std::vector<SolutionFamily> families) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t i = 0; i < families.size() && !changed; ++i) {
      for (size_t j = i + 1; j < families.size() && !changed; ++j) {
        // Only equal steps are compared, so kπ and 2kπ both stay although the first contains the
        // second.
        if (families[i].step != families[j].step) continue;
        const std::optional<Rational> apart =
            StepsApart(families[j].first, families[i].first, families[i].step);
        if (!apart) continue;
        if (IsInteger(*apart)) {
          families.erase(families.begin() + static_cast<long>(j));
          changed = true;
        } else if (IsInteger(*apart * 2)) {
          Expr half = Simplify(Mul(Number(1, 2), families[i].step));
          // The union of the two halves can start from either first; the smaller is taken and then
          // brought into [0; half), so 3π/2 and 5π/2 with step 2π become π/2 + kπ.
          const bool second = ValueOrZero(families[j].first) < ValueOrZero(families[i].first);
          Expr first = IntoPeriod(second ? families[j].first : families[i].first, half);
          families[i] = {std::move(first), std::move(half)};
          families.erase(families.begin() + static_cast<long>(j));
          changed = true;
        }
      }
    }
  }
  std::sort(families.begin(), families.end(), [](const SolutionFamily& a, const SolutionFamily& b) {
    return ValueOrZero(a.first) < ValueOrZero(b.first);
  });
  return families;
}

namespace {

bool HoldsOn(const Expr& g, const SolutionFamily& f) {
  // k = 0 tests the first solution alone; 1 and -3 test the step as well, in both directions.
  for (const long k : {0L, 1L, -3L}) {
    if (!VanishesAt(g, Simplify(Add(f.first, Mul(Number(k), f.step))))) return false;
  }
  return true;
}

// The sines and cosines in e, or false when x occurs elsewhere or their arguments are
// not one.
bool OneArgument(const Expr& e, std::optional<Expr>& u) {
  // u is filled by the first sine or cosine met, and each later one must have the same argument:
  // sin x + cos 2x is refused. The argument itself is not searched, so sin(sin x) passes here and
  // is refused by AsLinearArgument. If there is no sine or cosine of x, u stays empty, which the
  // caller must check.
  if (e.op == Op::kX) return false;
  if (IsConstant(e)) return true;  // sin(1) is a number here
  if (e.op == Op::kSin || e.op == Op::kCos) {
    if (u && *u != e.args[0]) return false;
    u = e.args[0];
    return true;
  }
  for (const Expr& a : e.args) {
    if (!OneArgument(a, u)) return false;
  }
  return true;
}

// e with the kernel (sin u or cos u) as x and the even powers of the other as
// (1 - x²)^k; false when an odd power of the other is left.
bool InKernel(const Expr& e, Op kernel, const Expr& u, Expr& out) {
  const Op other = kernel == Op::kSin ? Op::kCos : Op::kSin;
  if (IsConstant(e)) {
    out = e;
    return true;
  }
  if (e.op == kernel && e.args[0] == u) {
    out = X();
    return true;
  }
  // A bare other function cannot be written in the kernel without a square root. Its even powers
  // are caught at the parent node below, before the descent would reach this line.
  if (e.op == other) return false;
  if (e.op == Op::kPow && e.args[0].op == other && e.args[0].args[0] == u && IsNumber(e.args[1]) &&
      IsInteger(e.args[1].value) && e.args[1].value > 0 && numerator(e.args[1].value) % 2 == 0) {
    out = Pow(Sub(Number(1), Pow(X(), Number(2))), Number(e.args[1].value / 2));
    return true;
  }
  out = e;
  // Each argument is input and output at once, rewritten in place in the copy. After a false the
  // copy is half rewritten and must not be used.
  for (Expr& a : out.args) {
    if (!InKernel(a, kernel, u, a)) return false;
  }
  return true;
}

}  // namespace

std::optional<LinearArgument> AsLinearArgument(const Expr& u) {
  const Expr s = Simplify(u);
  Expr a = Number(0);
  std::vector<Expr> rest;
  // A single term is treated as a sum of one, so x, 3x and 2x + π/4 all take the same path.
  for (const Expr& t : s.op == Op::kAdd ? s.args : std::vector<Expr>{s}) {
    if (IsConstant(t)) {
      rest.push_back(t);
    } else if (t.op == Op::kX) {
      a = Add(a, Number(1));
    } else if (t.op == Op::kMul) {
      std::vector<Expr> coefficient;
      int xs = 0;
      for (const Expr& f : t.args) {
        if (f.op == Op::kX) {
          ++xs;
        } else if (IsConstant(f)) {
          coefficient.push_back(f);
        } else {
          return std::nullopt;
        }
      }
      if (xs != 1) return std::nullopt;
      a = Add(a, Mul(std::move(coefficient)));
    } else {
      return std::nullopt;
    }
  }
  a = Simplify(a);
  // With a = 0 there is no x left to solve for, and SolveBasic divides by a.
  if (IsNumber(a, 0)) return std::nullopt;
  return LinearArgument{a, Simplify(Add(std::move(rest)))};
}

std::optional<std::vector<SolutionFamily>> SolveBasic(Trig f, const LinearArgument& u,
                                                      const Expr& c) {
  const std::optional<HighPrecision> v = HighValueOf(c);
  const std::optional<HighPrecision> a = HighValueOf(u.a);
  if (!v || !a || !HighValueOf(u.b)) return std::nullopt;
  std::vector<SolutionFamily> families;
  // An empty list means "no solutions" and is not a failure. For 2sin²u - 5sin u + 2 = 0 the root
  // 2 adds nothing, and the families of the root 1/2 stand.
  if (f != Trig::kTan && abs(*v) > 1) return families;
  const Expr period = f == Trig::kTan ? ConstPi() : Simplify(Mul(Number(2), ConstPi()));
  std::vector<Expr> angles;
  if (f == Trig::kSin) {
    const std::optional<Expr> alpha = Arcsine(c);
    if (!alpha) return std::nullopt;
    angles = {*alpha, Simplify(Sub(ConstPi(), *alpha))};
  } else if (f == Trig::kCos) {
    const std::optional<Expr> beta = Arccosine(c);
    if (!beta) return std::nullopt;
    angles = {*beta, Simplify(Sub(period, *beta))};
  } else {
    const std::optional<Expr> alpha = Arctangent(c);
    if (!alpha) return std::nullopt;
    angles = {*alpha};
  }
  const Expr inverse = Pow(u.a, Number(-1));
  // The step must be positive, so a negative a is negated here, while the firsts below keep its
  // sign.
  const Expr step = Simplify(Mul(period, *a < 0 ? Neg(inverse) : inverse));
  for (const Expr& angle : angles) {
    // The angle is brought into its period before the change to x, so the first x may be negative.
    // For sin(2x + π/3) = 1/2 the angles π/6 and 5π/6 give x = -π/12 and π/4, with step π.
    const Expr first = Expand(Mul(Sub(IntoPeriod(angle, period), u.b), inverse));
    families.push_back({first, step});
  }
  families = MergeFamilies(std::move(families));
  const Expr equation = Sub(TrigOf(f, Add(Mul(u.a, X()), u.b)), c);
  for (const SolutionFamily& s : families) {
    // One family that fails the numeric check discards the whole answer, since a partial list
    // would read as complete.
    if (!HoldsOn(equation, s)) return std::nullopt;
  }
  return families;
}

std::optional<std::vector<SolutionFamily>> SolveTrigEquation(const Expr& g) {
  const Expr s = Simplify(g);
  std::optional<Expr> u;
  if (!OneArgument(s, u) || !u) return std::nullopt;
  const std::optional<LinearArgument> linear = AsLinearArgument(*u);
  if (!linear) return std::nullopt;
  // The sine is tried first, the cosine when that fails. 2cos²x + sin x - 1 becomes -2x² + x + 1
  // in the sine, with roots 1 and -1/2, hence x = π/2, 7π/6 and 11π/6, each + 2kπ. 2cos x - 1 has
  // an odd power of the cosine and needs the second pass.
  for (const Op kernel : {Op::kSin, Op::kCos}) {
    Expr polynomial;
    if (!InKernel(s, kernel, *u, polynomial)) continue;
    const std::optional<RationalFunction> r = AsRationalFunction(polynomial);
    // The kernel may not remain in a divisor, and a zero numerator, as from sin²u + cos²u - 1,
    // would make every x a solution.
    if (!r || Degree(r->denominator) != 0 || Degree(r->numerator) < 0) continue;
    const std::optional<std::vector<ExactNumber>> zeros = ClosedFormZeros(r->numerator);
    if (!zeros) return std::nullopt;
    std::vector<SolutionFamily> families;
    for (const ExactNumber& z : *zeros) {
      const std::optional<std::vector<SolutionFamily>> some =
          SolveBasic(kernel == Op::kSin ? Trig::kSin : Trig::kCos, *linear, z.value);
      if (!some) return std::nullopt;
      families.insert(families.end(), some->begin(), some->end());
    }
    // Families of different roots can join too: sin u = 1 and sin u = -1 together give u = π/2 +
    // kπ.
    families = MergeFamilies(std::move(families));
    for (const SolutionFamily& f : families) {
      // Checked on g as it was given, not on s, so that the simplification and the substitution
      // are covered as well.
      if (!HoldsOn(g, f)) return std::nullopt;
    }
    return families;
  }
  return std::nullopt;
}

std::vector<ExactNumber> SolutionsIn(const std::vector<SolutionFamily>& families, double from,
                                     double to) {
  std::vector<ExactNumber> out;
  for (const SolutionFamily& f : families) {
    const std::optional<double> first = ValueOf(f.first);
    const std::optional<double> step = ValueOf(f.step);
    if (!first || !step || *step <= 0) continue;
    // The slack of 1e-9 steps keeps a solution lying on an end of the window from being lost to
    // rounding; the test on the value below then applies a tighter tolerance. For π/2 + kπ in [0;
    // 10], k runs from 0 to 2.
    const double low = std::ceil((from - *first) / *step - 1e-9);
    const double high = std::floor((to - *first) / *step + 1e-9);
    for (double k = low; k <= high && out.size() < kMaxSolutions; ++k) {
      const Expr x = Simplify(Add(f.first, Mul(Number(static_cast<long>(k)), f.step)));
      const std::optional<double> v = ValueOf(x);
      if (v && *v >= from - 1e-12 * (1 + std::fabs(from)) &&
          *v <= to + 1e-12 * (1 + std::fabs(to))) {
        out.push_back({x, *v});
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
  // Needs the sorted order, as only neighbours are compared. Families with different steps can
  // share points, and those are dropped here.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const ExactNumber& a, const ExactNumber& b) {
                          return std::fabs(a.approx - b.approx) <=
                                 1e-12 * (1 + std::fabs(a.approx));
                        }),
            out.end());
  return out;
}

}  // namespace curvatel::symbolic
