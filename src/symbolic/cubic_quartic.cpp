// The cubic a·x³ + b·x² + c·x + d becomes t³ + P·t + Q with x = t - b/(3a). Its
// discriminant -(4P³ + 27Q²) is never 0 without a rational zero (a double zero of a
// rational cubic is rational); above 0 there are three real zeros 2√(-P/3)·cos(θ/3 -
// 2kπ/3) with cos θ = (3Q/(2P))·√(-3/P), below 0 one, ∛(-Q/2 + √D) + ∛(-Q/2 - √D) with
// D = Q²/4 + P³/27, a cube root of a negative number written as -∛ of its opposite.
//
// The quartic becomes y⁴ + p·y² + q·y + r with x = y - a₃/4 (monic). For a zero m of the
// resolvent 8m³ - 4p·m² - 8r·m + 4pr - q² with s² = 2m - p > 0 it is (y² - s·y + m +
// q/(2s))·(y² + s·y + m - q/(2s)); for q = 0 it is a quadratic in y².
#include "symbolic/cubic_quartic.h"

#include <algorithm>

#include "symbolic/evaluate.h"
#include "symbolic/simplify.h"
#include "symbolic/special_angles.h"
#include "symbolic/surds.h"

namespace curvatel::symbolic {
namespace {

// Trees beyond this are not a closed form anyone reads.
constexpr int kMaxZeroSize = 80;

std::optional<ExactNumber> Checked(const Poly& p, const Expr& zero) {
  const Expr z = Expand(zero);
  if (Size(z) > kMaxZeroSize || !VanishesAt(PolyToExpr(p), z)) return std::nullopt;
  const std::optional<double> v = ValueOf(z);
  if (!v) return std::nullopt;
  return ExactNumber{z, *v};
}

void SortZeros(std::vector<ExactNumber>& zeros) {
  std::sort(zeros.begin(), zeros.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
}

// The real cube root of a constant: ∛u, or -∛(-u) for a negative u.
std::optional<Expr> CubeRoot(const Expr& u) {
  const std::optional<int> sign = SignOf(u);
  if (!sign) return std::nullopt;
  if (*sign == 0) return Number(0);
  const Expr positive = *sign < 0 ? Expand(Neg(u)) : u;
  Expr root = Simplify(Pow(positive, Number(1, 3)));
  return *sign < 0 ? Simplify(Neg(root)) : root;
}

// cos(r·π) with r taken into [0; 1] by the period and the parity of the cosine.
Expr CosineOfPiMultipleReduced(const Rational& r) {
  const Integer twice = 2 * denominator(r);
  Integer n = numerator(r) % twice;
  if (n < 0) n += twice;
  Rational reduced(n, denominator(r));
  if (reduced > 1) reduced = 2 - reduced;
  return Apply(Op::kCos, Simplify(Mul(Number(reduced), ConstPi())));
}

// The zeros of a·y² + b·y + c for constants a, b, c (a ≠ 0), with the roots taken out.
std::optional<std::vector<Expr>> QuadraticZeros(const Expr& a, const Expr& b, const Expr& c) {
  const Expr delta = Simplify(Expand(Sub(Mul(b, b), Mul(Number(4), Mul(a, c)))));
  const std::optional<int> sign = SignOf(delta);
  if (!sign) return std::nullopt;
  if (*sign < 0) return std::vector<Expr>{};
  if (*sign == 0) return std::nullopt;  // a double zero: not of an irreducible factor
  const std::optional<Expr> root = SquareRoot(delta);
  if (!root) return std::nullopt;
  std::vector<Expr> out;
  for (const int s : {-1, 1}) {
    out.push_back(
        Simplify(Expand(Mul(Sub(Mul(Number(s), *root), b), Pow(Mul(Number(2), a), Number(-1))))));
  }
  return out;
}

}  // namespace

std::optional<CubicZeros> CubicRealZeros(const Poly& p) {
  if (Degree(p) != 3) return std::nullopt;
  for (const PolyFactor& f : Factor(p).factors) {
    if (Degree(f.factor) < 3) return std::nullopt;  // a rational zero
  }
  const Rational a = p[3], b = p[2], c = p[1], d = p[0];
  const Rational P = (3 * a * c - b * b) / (3 * a * a);
  const Rational Q = (2 * b * b * b - 9 * a * b * c + 27 * a * a * d) / (27 * a * a * a);
  const Expr centre = Number(-b / (3 * a));
  const Rational discriminant = -(4 * P * P * P + 27 * Q * Q);
  CubicZeros out;
  if (discriminant > 0) {
    // P < 0 here.
    const Expr radius = Simplify(Mul(Number(2), Pow(Number(-P / 3), Number(1, 2))));
    const Expr cosine = Simplify(Mul(Number(3 * Q / (2 * P)), Pow(Number(-3 / P), Number(1, 2))));
    const std::optional<Expr> theta = Arccosine(cosine);
    if (!theta) return std::nullopt;
    const std::optional<Rational> special = PiMultiple(*theta);
    for (int k = 0; k < 3; ++k) {
      const Expr cos =
          special
              ? CosineOfPiMultipleReduced(*special / 3 - Rational(2 * k, 3))
              : Apply(Op::kCos, Add(Mul(Number(1, 3), *theta), Mul(Number(-2 * k, 3), ConstPi())));
      const std::optional<ExactNumber> z = Checked(p, Add(centre, Mul(radius, cos)));
      if (!z) return std::nullopt;
      out.zeros.push_back(*z);
    }
    out.trigonometric = TrigonometricZeros{centre, radius, *theta};
  } else {
    const Expr root = Simplify(Pow(Number(Q * Q / 4 + P * P * P / 27), Number(1, 2)));
    const std::optional<Expr> u = CubeRoot(Simplify(Add(Number(-Q / 2), root)));
    const std::optional<Expr> v = CubeRoot(Simplify(Sub(Number(-Q / 2), root)));
    if (!u || !v) return std::nullopt;
    const std::optional<ExactNumber> z = Checked(p, Add(centre, Add(*u, *v)));
    if (!z) return std::nullopt;
    out.zeros.push_back(*z);
  }
  SortZeros(out.zeros);
  return out;
}

std::optional<std::vector<ExactNumber>> QuarticRealZeros(const Poly& p) {
  if (Degree(p) != 4) return std::nullopt;
  for (const PolyFactor& f : Factor(p).factors) {
    if (Degree(f.factor) < 2) return std::nullopt;  // a rational zero
  }
  const Rational a3 = p[3] / p[4], a2 = p[2] / p[4], a1 = p[1] / p[4], a0 = p[0] / p[4];
  const Rational h = a3 / 4;  // x = y - h
  const Rational P = a2 - 6 * h * h;
  const Rational Q = a1 - 2 * a2 * h + 8 * h * h * h;
  const Rational R = a0 - a1 * h + a2 * h * h - 3 * h * h * h * h;
  const Expr shift = Number(-h);
  std::vector<Expr> candidates;
  if (Q == 0) {
    // y⁴ + P·y² + R: y² = z for each zero z ≥ 0 of z² + P·z + R.
    const std::optional<std::vector<Expr>> zs = QuadraticZeros(Number(1), Number(P), Number(R));
    if (!zs) return std::nullopt;
    for (const Expr& z : *zs) {
      const std::optional<int> sign = SignOf(z);
      if (!sign || *sign <= 0) continue;
      const std::optional<Expr> y = SquareRoot(z);
      if (!y) return std::nullopt;
      candidates.push_back(Add(shift, *y));
      candidates.push_back(Add(shift, Neg(*y)));
    }
  } else {
    const Poly resolvent{4 * P * R - Q * Q, -8 * R, -4 * P, Rational(8)};
    // Of the rational zeros with 2m - p > 0, one that makes s rational first.
    std::optional<Rational> m;
    std::optional<Expr> s;
    for (const PolyFactor& f : Factor(resolvent).factors) {
      if (Degree(f.factor) != 1) continue;
      const Rational zero = -f.factor[0] / f.factor[1];
      if (2 * zero - P <= 0 || (s && IsNumber(*s))) continue;
      m = zero;
      s = SquareRoot(Number(2 * zero - P));
    }
    if (!m || !s) return std::nullopt;
    const Expr qOver2s = Simplify(Mul(Number(Q / 2), Pow(*s, Number(-1))));
    for (const int sign : {-1, 1}) {
      const std::optional<std::vector<Expr>> ys =
          QuadraticZeros(Number(1), Simplify(Mul(Number(sign), *s)),
                         Simplify(Add(Number(*m), Mul(Number(-sign), qOver2s))));
      if (!ys) return std::nullopt;
      for (const Expr& y : *ys) candidates.push_back(Add(shift, y));
    }
  }
  std::vector<ExactNumber> zeros;
  for (const Expr& c : candidates) {
    const std::optional<ExactNumber> z = Checked(p, c);
    if (!z) return std::nullopt;
    zeros.push_back(*z);
  }
  SortZeros(zeros);
  return zeros;
}

std::optional<std::vector<ExactNumber>> ClosedFormZeros(const Poly& p) {
  std::vector<ExactNumber> zeros;
  if (Degree(p) < 1) return zeros;
  for (const PolyFactor& f : Factor(p).factors) {
    std::optional<std::vector<ExactNumber>> some;
    if (Degree(f.factor) == 3) {
      if (const std::optional<CubicZeros> c = CubicRealZeros(f.factor)) some = c->zeros;
    } else if (Degree(f.factor) == 4) {
      some = QuarticRealZeros(f.factor);
    }
    if (!some) some = RealZeros(f.factor);
    if (!some) return std::nullopt;
    zeros.insert(zeros.end(), some->begin(), some->end());
  }
  SortZeros(zeros);
  return zeros;
}

}  // namespace curvatel::symbolic
