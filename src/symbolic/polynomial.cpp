// Polynomial arithmetic over the rationals. The rational zeros come from the rational
// zero theorem on the primitive polynomial (p/q with p dividing the constant and q the
// leading coefficient), which is exact and enough for the polynomials of a textbook.
#include "symbolic/polynomial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace curvatel::symbolic {
namespace {

void Trim(Poly& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}

Integer Abs(const Integer& a) {
  return a < 0 ? Integer(-a) : a;
}

// Whole numbers that fit a machine word take the machine's gcd: textbook polynomials'
// coefficients nearly always do, and Boost's remainders of big integers cost a hundred
// times as much.
Integer Gcd(Integer a, Integer b) {
  a = Abs(a);
  b = Abs(b);
  constexpr unsigned kWordBits = 63;
  if ((a == 0 || boost::multiprecision::msb(a) < kWordBits) &&
      (b == 0 || boost::multiprecision::msb(b) < kWordBits)) {
    return Integer(std::gcd(static_cast<uint64_t>(a), static_cast<uint64_t>(b)));
  }
  while (b != 0) {
    Integer t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// The positive divisors of n (n ≠ 0), for n up to 10⁸; none above.
std::vector<Integer> Divisors(const Integer& n) {
  std::vector<Integer> d;
  const Integer m = Abs(n);
  if (m > 100000000) return d;
  const long v = static_cast<long>(m);
  for (long k = 1; k * k <= v; ++k) {
    if (v % k == 0) {
      d.push_back(k);
      if (k * k != v) d.push_back(v / k);
    }
  }
  return d;
}

}  // namespace

int Degree(const Poly& p) {
  return static_cast<int>(p.size()) - 1;
}

Poly PolyAdd(const Poly& a, const Poly& b) {
  Poly r(std::max(a.size(), b.size()));
  for (size_t i = 0; i < a.size(); ++i) r[i] += a[i];
  for (size_t i = 0; i < b.size(); ++i) r[i] += b[i];
  Trim(r);
  return r;
}

Poly PolySub(const Poly& a, const Poly& b) {
  return PolyAdd(a, PolyScale(b, -1));
}

Poly PolyScale(const Poly& a, const Rational& c) {
  Poly r;
  if (c == 0) return r;
  for (const Rational& v : a) r.push_back(v * c);
  return r;
}

Poly PolyMul(const Poly& a, const Poly& b) {
  if (a.empty() || b.empty()) return {};
  Poly r(a.size() + b.size() - 1);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  }
  Trim(r);
  return r;
}

std::pair<Poly, Poly> PolyDivide(const Poly& a, const Poly& b) {
  Poly rest = a;
  Poly q;
  const int db = Degree(b);
  if (Degree(rest) >= db) q.assign(static_cast<size_t>(Degree(rest) - db + 1), 0);
  while (Degree(rest) >= db && !rest.empty()) {
    const int shift = Degree(rest) - db;
    const Rational c = rest.back() / b.back();
    q[static_cast<size_t>(shift)] = c;
    for (int i = 0; i <= db; ++i)
      rest[static_cast<size_t>(i + shift)] -= c * b[static_cast<size_t>(i)];
    Trim(rest);
  }
  Trim(q);
  return {q, rest};
}

// Euclid's algorithm on primitive polynomials (the primitive remainder sequence): a
// remainder scaled by a constant has the same divisors, and made primitive its
// coefficients stay as small as the gcd allows, where the plain remainders' fractions
// grow with every step.
Poly PolyGcd(Poly a, Poly b) {
  if (!a.empty()) a = Primitive(a).second;
  if (!b.empty()) b = Primitive(b).second;
  while (!b.empty()) {
    Poly r = PolyDivide(a, b).second;
    a = std::move(b);
    b = r.empty() ? std::move(r) : Primitive(r).second;
  }
  if (!a.empty()) a = PolyScale(a, 1 / a.back());
  return a;
}

Poly PolyDerivative(const Poly& p) {
  Poly r;
  for (size_t i = 1; i < p.size(); ++i) r.push_back(p[i] * static_cast<long>(i));
  Trim(r);
  return r;
}

Rational PolyAt(const Poly& p, const Rational& x) {
  Rational v = 0;
  for (size_t i = p.size(); i-- > 0;) v = v * x + p[i];
  return v;
}

double PolyAt(const Poly& p, double x) {
  double v = 0;
  for (size_t i = p.size(); i-- > 0;) v = v * x + static_cast<double>(p[i]);
  return v;
}

std::pair<Rational, Poly> Primitive(const Poly& p) {
  if (p.empty()) return {0, {}};
  Integer lcm = 1;
  for (const Rational& c : p) {
    const Integer d = denominator(c);
    lcm = lcm / Gcd(lcm, d) * d;
  }
  Integer g = 0;
  for (const Rational& c : p) g = Gcd(g, numerator(c * lcm));
  Rational content = Rational(g) / Rational(lcm);
  if (p.back() < 0) content = -content;
  return {content, PolyScale(p, 1 / content)};
}

Factored Factor(const Poly& p) {
  Factored f;
  if (p.empty()) return f;
  // Named variables rather than a structured binding: a lambda below takes rest, which
  // clang 14 (the fuzzers' compiler) does not allow of a binding.
  std::pair<Rational, Poly> primitive = Primitive(p);
  const Rational content = primitive.first;
  Poly rest = std::move(primitive.second);
  f.constant = content;
  // Rational zeros, each divided out as often as it goes.
  std::vector<Rational> zeros;
  if (rest[0] == 0) zeros.push_back(0);
  {
    size_t low = 0;
    while (low < rest.size() && rest[low] == 0) ++low;
    const std::vector<Integer> ps = Divisors(numerator(rest[low]));
    const std::vector<Integer> qs = Divisors(numerator(rest.back()));
    // Each candidate p/q is tried in doubles first, exactly only where it is nearly a
    // zero there: 768 × 768 candidates (73513440·x⁹ + x² + 73513440) took seconds in
    // exact arithmetic alone. Coefficients beyond doubles leave the exact trial only,
    // within a budget of candidates.
    std::vector<double> c;
    bool finite = true;
    for (const Rational& v : rest) {
      c.push_back(static_cast<double>(v));
      finite = finite && std::isfinite(c.back());
    }
    const auto nearlyZero = [&](double r) {
      double value = 0;
      double size = 0;
      for (size_t i = c.size(); i-- > 0;) {
        value = value * r + c[i];
        size = size * std::fabs(r) + std::fabs(c[i]);
      }
      return std::isfinite(size) ? std::fabs(value) <= 1e-9 * size : true;
    };
    const Poly& primitive = rest;  // (a lambda may not capture a structured binding)
    const auto tryCandidate = [&](const Integer& a, const Integer& b) {
      for (const int sign : {1, -1}) {
        if (finite && !nearlyZero(sign * static_cast<double>(a) / static_cast<double>(b))) {
          continue;
        }
        const Rational r = Rational(a * sign) / Rational(b);
        if (PolyAt(primitive, r) == 0 && std::find(zeros.begin(), zeros.end(), r) == zeros.end()) {
          zeros.push_back(r);
        }
      }
    };
    if (finite) {
      // Cauchy's bounds: every zero other than 0 has |r| < 1 + max |cᵢ/c_top| and
      // |r| > 1 / (1 + max |cᵢ/c_low|), so of the divisors p of the low coefficient only
      // those between q times the two bounds are tried with each q (with a margin for
      // the rounding of the bounds).
      double upper = 0;
      double lower = 0;
      for (size_t i = low; i < c.size(); ++i) {
        if (i + 1 < c.size()) upper = std::max(upper, std::fabs(c[i] / c.back()));
        if (i > low) lower = std::max(lower, std::fabs(c[i] / c[low]));
      }
      upper = (1 + upper) * (1 + 1e-9);
      lower = 1 / (1 + lower) * (1 - 1e-9);
      std::vector<std::pair<double, const Integer*>> sorted;
      for (const Integer& a : ps) sorted.push_back({static_cast<double>(a), &a});
      std::sort(sorted.begin(), sorted.end(),
                [](const auto& x, const auto& y) { return x.first < y.first; });
      for (const Integer& b : qs) {
        const double q = static_cast<double>(b);
        const auto from = std::lower_bound(sorted.begin(), sorted.end(), lower * q,
                                           [](const auto& x, double v) { return x.first < v; });
        for (auto it = from; it != sorted.end() && it->first <= upper * q; ++it) {
          tryCandidate(*it->second, b);
        }
      }
    } else if (ps.size() * qs.size() <= 4096) {
      for (const Integer& a : ps) {
        for (const Integer& b : qs) tryCandidate(a, b);
      }
    }
  }
  std::sort(zeros.begin(), zeros.end());
  for (const Rational& r : zeros) {
    const Poly linear = Primitive(Poly{-r, 1}).second;  // q·x - p
    PolyFactor pf{linear, 0};
    while (Degree(rest) >= 1) {
      auto [q, remainder] = PolyDivide(rest, linear);
      if (!remainder.empty()) break;
      rest = q;
      ++pf.multiplicity;
    }
    if (pf.multiplicity > 0) f.factors.push_back(pf);
  }
  auto [c2, left] = Primitive(rest);
  f.constant *= c2;
  if (Degree(left) < 1) return f;
  // What is left has no rational zero: split into square-free parts (Yun), each split
  // further when it is a polynomial in x² whose quadratic factors over the rationals
  // (x⁴ - 5x² + 6), and kept whole otherwise.
  Poly b = left;
  Poly a0 = PolyGcd(b, PolyDerivative(b));
  b = PolyDivide(b, a0).first;
  Poly c = PolyDivide(PolyDerivative(left), a0).first;
  Poly d = PolySub(c, PolyDerivative(b));
  for (int i = 1; Degree(b) >= 1 && i < 64; ++i) {
    const Poly a = PolyGcd(b, d);
    b = PolyDivide(b, a).first;
    c = PolyDivide(d, a).first;
    d = PolySub(c, PolyDerivative(b));
    if (Degree(a) < 1) continue;
    const Poly part = Primitive(a).second;
    bool even = Degree(part) == 4;
    for (size_t k = 1; k < part.size() && even; k += 2) even = part[k] == 0;
    if (even) {
      const Factored ft = Factor(Poly{part[0], part[2], part[4]});
      if (!ft.factors.empty() && Degree(ft.factors[0].factor) == 1) {
        for (const PolyFactor& g : ft.factors) {
          Poly inX;
          for (size_t k = 0; k < g.factor.size(); ++k) {
            inX.push_back(g.factor[k]);
            if (k + 1 < g.factor.size()) inX.push_back(0);
          }
          f.factors.push_back({inX, g.multiplicity * i});
        }
        continue;
      }
    }
    f.factors.push_back({part, i});
  }
  // The parts' contents were taken out; what they multiply to is left in the constant.
  Poly product{1};
  for (const PolyFactor& g : f.factors) {
    for (int k = 0; k < g.multiplicity; ++k) product = PolyMul(product, g.factor);
  }
  f.constant = p.back() / product.back();
  return f;
}

namespace {

// The budget of a conversion: beyond this degree or these bits in a coefficient a
// rational function is left as written (((x+1)^40)^40)^40 has degree 64,000 and
// coefficients of 19,000 digits; multiplied out it took minutes). Within them, the work
// of the conversion is counted as products of coefficient words (a product of
// polynomials of m and n terms whose coefficients take u and v 64-bit words costs
// m·n·u·v), and past kMaxWork it is left as written too: a nested quotient of degree 90
// with coefficients of 2,000 bits stays within the two bounds and still took a second to
// multiply out. Textbook functions stay far inside all three.
constexpr int kMaxDegree = 96;
constexpr unsigned kMaxBits = 2048;

// The bits of the numerator and of the denominator of c, read in place (numerator()
// and denominator() return copies, an allocation each for every coefficient).
template <class Whole>
unsigned BitsOf(const Whole& i) {
  if (i == 0) return 0;
  return static_cast<unsigned>(boost::multiprecision::msb(i < 0 ? Whole(-i) : i)) + 1;
}
unsigned NumeratorBits(const Rational& c) {
  return BitsOf(c.backend().data().numerator());
}
unsigned DenominatorBits(const Rational& c) {
  return BitsOf(c.backend().data().denominator());
}

// The 64-bit words of the largest numerator or denominator of p, at least 1.
long long WordsOf(const Poly& p) {
  unsigned bits = 0;
  for (const Rational& c : p) {
    bits = std::max({bits, NumeratorBits(c), DenominatorBits(c)});
  }
  return 1 + bits / 64;
}

long long ProductWork(const Poly& a, const Poly& b) {
  return static_cast<long long>(a.size() + 1) * static_cast<long long>(b.size() + 1) * WordsOf(a) *
         WordsOf(b);
}

bool SmallPoly(const Poly& p) {
  if (Degree(p) > kMaxDegree) return false;
  for (const Rational& c : p) {
    if (NumeratorBits(c) > kMaxBits + 1 || DenominatorBits(c) > kMaxBits + 1) return false;
  }
  return true;
}

bool Small(const RationalFunction& r) {
  return SmallPoly(r.numerator) && SmallPoly(r.denominator);
}

std::optional<RationalFunction> Rat(const Expr& e, WorkBudget& budget);

std::optional<RationalFunction> Checked(std::optional<RationalFunction> r) {
  if (r && !Small(*r)) return std::nullopt;
  return r;
}

std::optional<RationalFunction> RatUnchecked(const Expr& e, WorkBudget& budget) {
  switch (e.op) {
    case Op::kNumber:
      return RationalFunction{e.value == 0 ? Poly{} : Poly{e.value}, Poly{1}};
    case Op::kX:
      return RationalFunction{Poly{0, 1}, Poly{1}};
    case Op::kAdd: {
      RationalFunction sum{{}, {1}};
      for (const Expr& a : e.args) {
        const std::optional<RationalFunction> t = Rat(a, budget);
        if (!t) return t;
        if (t->denominator == sum.denominator) {
          sum.numerator = PolyAdd(sum.numerator, t->numerator);
        } else {
          // Over the least common multiple of the denominators: it has the zeros of
          // both, which is all the conditions need, where their product would double
          // the degree at every sum (the derivatives of nested quotients reached degree
          // hundreds with coefficients of hundreds of digits). With a constant
          // denominator the product is that multiple already, without a gcd.
          Poly mine = sum.denominator;
          Poly theirs = t->denominator;
          if (Degree(mine) > 0 && Degree(theirs) > 0) {
            // Each step of the remainder sequence costs about a product of the two.
            if (!Spend(budget,
                       ProductWork(mine, theirs) * (1 + std::min(Degree(mine), Degree(theirs))))) {
              return std::nullopt;
            }
            const Poly g = PolyGcd(mine, theirs);
            mine = PolyDivide(mine, g).first;
            theirs = PolyDivide(theirs, g).first;
          }
          if (!Spend(budget, ProductWork(sum.numerator, theirs) + ProductWork(t->numerator, mine) +
                                 ProductWork(sum.denominator, theirs))) {
            return std::nullopt;
          }
          sum.numerator = PolyAdd(PolyMul(sum.numerator, theirs), PolyMul(t->numerator, mine));
          sum.denominator = PolyMul(sum.denominator, theirs);
        }
      }
      return sum;
    }
    case Op::kMul: {
      RationalFunction product{{1}, {1}};
      for (const Expr& a : e.args) {
        const std::optional<RationalFunction> t = Rat(a, budget);
        if (!t) return t;
        if (Degree(product.numerator) + Degree(t->numerator) > kMaxDegree ||
            Degree(product.denominator) + Degree(t->denominator) > kMaxDegree) {
          return std::nullopt;
        }
        if (!Spend(budget, ProductWork(product.numerator, t->numerator) +
                               ProductWork(product.denominator, t->denominator))) {
          return std::nullopt;
        }
        product.numerator = PolyMul(product.numerator, t->numerator);
        product.denominator = PolyMul(product.denominator, t->denominator);
        if (!Small(product)) return std::nullopt;
      }
      return product;
    }
    case Op::kPow: {
      if (e.args[1].op != Op::kNumber || !IsInteger(e.args[1].value)) return std::nullopt;
      const Rational& n = e.args[1].value;
      if (n > 40 || n < -40) return std::nullopt;
      const std::optional<RationalFunction> b = Rat(e.args[0], budget);
      if (!b) return b;
      const long k = static_cast<long>(numerator(n));
      const long times = k < 0 ? -k : k;
      if (times * std::max(Degree(b->numerator), Degree(b->denominator)) > kMaxDegree) {
        return std::nullopt;
      }
      RationalFunction r{{1}, {1}};
      for (long i = 0; i < times; ++i) {
        if (!Spend(budget, ProductWork(r.numerator, b->numerator) +
                               ProductWork(r.denominator, b->denominator))) {
          return std::nullopt;
        }
        r.numerator = PolyMul(r.numerator, b->numerator);
        r.denominator = PolyMul(r.denominator, b->denominator);
        if (!Small(r)) return std::nullopt;
      }
      if (k < 0) std::swap(r.numerator, r.denominator);
      if (r.denominator.empty()) return std::nullopt;  // 0 to a negative power
      return r;
    }
    default:
      return std::nullopt;
  }
}

std::optional<RationalFunction> Rat(const Expr& e, WorkBudget& budget) {
  return Checked(RatUnchecked(e, budget));
}

}  // namespace

long long FactorWork(const Poly& p) {
  return ProductWork(p, p) * std::max(1, Degree(p));
}

std::optional<RationalFunction> AsRationalFunction(const Expr& e, WorkBudget& budget) {
  std::optional<RationalFunction> r = Rat(e, budget);
  if (!r || budget.left < 0) return std::nullopt;
  // Most callers reduce the result (a remainder sequence of its two halves) and factor
  // it.
  const int steps = 1 + std::min(Degree(r->numerator), Degree(r->denominator));
  if (!Spend(budget, ProductWork(r->numerator, r->denominator) * std::max(1, steps))) {
    return std::nullopt;
  }
  return r;
}

std::optional<RationalFunction> AsRationalFunction(const Expr& e) {
  WorkBudget budget{kConversionWork};
  return AsRationalFunction(e, budget);
}

RationalFunction Reduce(const RationalFunction& f) {
  const Poly g = PolyGcd(f.numerator, f.denominator);
  RationalFunction r{PolyDivide(f.numerator, g).first, PolyDivide(f.denominator, g).first};
  const Rational lead = r.denominator.back();
  r.numerator = PolyScale(r.numerator, 1 / lead);
  r.denominator = PolyScale(r.denominator, 1 / lead);
  return r;
}

Expr PolyToExpr(const Poly& p) {
  std::vector<Expr> terms;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == 0) continue;
    if (i == 0) {
      terms.push_back(Number(p[i]));
    } else {
      Expr power = i == 1 ? X() : Pow(X(), Number(static_cast<long>(i)));
      terms.push_back(p[i] == 1 ? power : Mul(Number(p[i]), power));
    }
  }
  return Add(terms);
}

}  // namespace curvatel::symbolic
