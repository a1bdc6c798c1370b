// Recognition works on continued fractions: v (or v/π, v/√c shifted, e^v, ln v, v/e^s)
// has a small fraction as its convergent when it is one of the forms, and the form is
// then checked at 50 digits, so that agreement to a double's precision alone is never
// taken for equality.
#include "symbolic/exact.h"

#include <algorithm>
#include <cmath>

#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

using boost::multiprecision::abs;
using boost::multiprecision::exp;
using boost::multiprecision::log;
using boost::multiprecision::sqrt;
using std::abs;

// The best fraction with denominator up to maxDen within tolerance of v, by continued
// fractions.
template <typename T>
std::optional<Rational> SmallFraction(const T& v, long maxDen, const T& tolerance) {
  T rest = v;
  Integer h0 = 0, h1 = 1, k0 = 1, k1 = 0;
  for (int i = 0; i < 40; ++i) {
    using boost::multiprecision::floor;
    using std::floor;
    const T a = floor(rest);
    if (abs(a) > T(1e12)) return std::nullopt;
    const Integer ai(static_cast<long long>(a));
    const Integer h2 = ai * h1 + h0;
    const Integer k2 = ai * k1 + k0;
    if (k2 > maxDen) return std::nullopt;
    h0 = h1;
    h1 = h2;
    k0 = k1;
    k1 = k2;
    const Rational r(h1, k1);
    const T value = T(static_cast<long long>(h1)) / T(static_cast<long long>(k1));
    if (abs(value - v) <= tolerance) return r;
    const T f = rest - a;
    if (f == 0) return std::nullopt;
    rest = 1 / f;
  }
  return std::nullopt;
}

constexpr int kSquareFree[] = {2, 3, 5, 6, 7, 10, 11, 13, 14, 15, 17, 19, 21, 22, 23, 26, 29, 30};

ExactNumber Make(Expr e) {
  Expr s = Simplify(e);
  const std::optional<double> v = ValueOf(s);
  return {s, v ? *v : 0};
}

}  // namespace

bool IsPlainFraction(const Rational& r) {
  return abs(numerator(r)) <= 1000000 && denominator(r) <= 10000;
}

std::optional<std::vector<ExactNumber>> RealZeros(const Poly& p) {
  std::vector<ExactNumber> zeros;
  if (Degree(p) < 1) return zeros;
  const Factored f = Factor(p);
  for (const PolyFactor& g : f.factors) {
    const Poly& q = g.factor;
    if (Degree(q) == 1) {
      zeros.push_back(Make(Number(-q[0] / q[1])));
    } else if (Degree(q) == 2) {
      const Rational a = q[2], b = q[1], c = q[0];
      const Rational delta = b * b - 4 * a * c;
      if (delta < 0) continue;
      const Expr centre = Number(-b / (2 * a));
      const Expr root = Simplify(Pow(Number(delta), Number(1, 2)));
      for (const int sign : {-1, 1}) {
        zeros.push_back(Make(Add(centre, Mul(Number(Rational(sign) / (2 * a)), root))));
      }
    } else {
      // No closed form here unless it has no real zero at all (an even polynomial
      // that is positive, such as x⁴ + 1, is left whole by Factor).
      bool positive = true;
      for (size_t i = 0; i < q.size() && positive; ++i) {
        positive = i % 2 == 0 ? q[i] >= 0 : q[i] == 0;
      }
      if (!positive) return std::nullopt;
    }
  }
  std::sort(zeros.begin(), zeros.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
  return zeros;
}

namespace {

// The candidates of every kind within tolerance of x, found in doubles; surds
// (a + b√c)/d with d and |b| up to `largest`.
std::vector<Expr> Candidates(double x, double tolerance, int largest) {
  std::vector<Expr> out;
  const auto keep = [&](Expr e) {
    const std::optional<double> v = ValueOf(e);
    if (v && std::fabs(*v - x) <= tolerance) out.push_back(std::move(e));
  };
  if (auto r = SmallFraction<double>(x, 10000, tolerance); r && IsPlainFraction(*r)) {
    keep(Number(*r));
  }
  if (auto r = SmallFraction<double>(x / M_PI, 24, tolerance / M_PI); r && *r != 0) {
    keep(Simplify(Mul(Number(*r), ConstPi())));
  }
  for (const int c : kSquareFree) {
    const double root = std::sqrt(static_cast<double>(c));
    for (int d = 1; d <= largest; ++d) {
      for (int b = -largest; b <= largest; ++b) {
        if (b == 0) continue;
        const double a = std::round((x - static_cast<double>(b) / d * root) * d);
        if (std::fabs(a) > 100000) continue;
        if (std::fabs((a + b * root) / d - x) <= tolerance) {
          keep(Simplify(Add(Number(Rational(static_cast<long>(a), d)),
                            Mul(Number(Rational(b, d)), Pow(Number(c), Number(1, 2))))));
        }
      }
    }
  }
  if (x > 0) {
    if (auto r = SmallFraction<double>(std::exp(x), 100, tolerance * std::exp(x));
        r && *r > 0 && *r != 1) {
      keep(Apply(Op::kLn, Number(*r)));
    }
    if (auto r = SmallFraction<double>(std::log(x), 6, tolerance / x); r && *r != 0) {
      keep(Simplify(Apply(Op::kExp, Number(*r))));
    }
  }
  for (int s = -3; s <= 3; ++s) {
    for (const int half : {1, 2}) {
      if (s == 0 || (half == 2 && s % 2 == 0)) continue;
      const Rational exponent(s, half);
      const double scale = std::exp(static_cast<double>(s) / half);
      if (auto r = SmallFraction<double>(x / scale, 100, tolerance / scale);
          r && *r != 0 && abs(numerator(*r)) <= 1000) {
        keep(Simplify(Mul(Number(*r), Apply(Op::kExp, Number(exponent)))));
      }
    }
  }
  return out;
}

}  // namespace

std::optional<Expr> RecognizeHigh(const SizedValue& v) {
  // Found in doubles, confirmed at 50 digits: within 10⁻⁴⁰ of the size of the terms
  // that gave v, so that a value that is merely small (e^(-100)) is not taken for 0.
  const double x = static_cast<double>(v.value);
  if (!std::isfinite(x)) return std::nullopt;
  const HighPrecision tolerance = TenTo(-40) * v.size;
  for (const Expr& c : Candidates(x, 1e-12 * (1 + std::fabs(x)), 12)) {
    const std::optional<HighPrecision> w = HighValueOf(c);
    if (w && abs(*w - v.value) <= tolerance) return c;
  }
  return std::nullopt;
}

std::vector<Expr> CandidatesNear(double x) {
  // A zero found in doubles: the surds of textbooks, with small numbers.
  return Candidates(x, 1e-7 * (1 + std::fabs(x)), 12);
}

std::vector<Expr> CandidatesWithin(double x, double tolerance) {
  return Candidates(x, tolerance, 12);
}

bool VanishesAt(const Expr& g, const Expr& c) {
  // A candidate a hundred-millionth away is refused in doubles without the 50-digit
  // work (|g(c)| is then about 10⁻² of the values 10⁻⁶ away); rounding (10⁻¹⁶ of the
  // terms) must not refuse a multiple zero, whose neighbours are small too, so only a
  // clearly non-zero value is refused here.
  const std::optional<double> cd = ValueOf(c);
  if (!cd) return false;
  const std::optional<double> l = Evaluate(g, *cd - 1e-6);
  const std::optional<double> r = Evaluate(g, *cd + 1e-6);
  const double near = std::max(l ? std::fabs(*l) : 0.0, r ? std::fabs(*r) : 0.0);
  if (const std::optional<double> v = Evaluate(g, *cd)) {
    if (l && r && std::fabs(*v) > 1e-4 * near && std::fabs(*v) > 1e-10 * (1 + near)) return false;
  }
  const std::optional<HighPrecision> at = HighValueOf(c);
  if (!at) return false;
  const std::optional<SizedValue> v = EvaluateSized(g, *at);
  if (!v) return false;
  // 10⁻³⁰ of the size of the terms that cancel in g(c), from the same evaluation: a
  // wrong candidate would have to lie within about 10⁻³⁰ of the zero (a simple one) to
  // pass, and a value that is only small, where f underflows, never passes.
  return abs(v->value) <= TenTo(-30) * v->size;
}

}  // namespace curvatel::symbolic
