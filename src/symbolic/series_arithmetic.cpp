// The rest bounds follow from the leading terms: (Ta + Ra)(Tb + Rb) - TaTb is
// O(Ra·lead(b) + Rb·lead(a)); a sum's rest is the larger rest; a power series of a small w
// truncated after wᴺ is off by O(w^(N+1)). A part at a smaller scale than another is
// smaller than every power of t beside it, so a sum keeps only the larger scale.
#include "symbolic/series_arithmetic.h"

#include <algorithm>
#include <utility>

#include "symbolic/evaluate.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

// Terms beyond this many, or with a coefficient of more nodes than this (the powers of
// w/(1 + π²/4) in arctan(arctan x)), are left to the rest bound, so that nothing grows
// unchecked.
constexpr size_t kMostTerms = 48;
constexpr int kLargestCoefficient = 40;

std::optional<Rational> Larger(const std::optional<Rational>& a, const std::optional<Rational>& b) {
  if (!a) return b;
  if (!b) return a;
  return *a < *b ? b : a;
}

// The sum of two exponents where a missing one is -∞.
std::optional<Rational> Plus(const std::optional<Rational>& a, const std::optional<Rational>& b) {
  if (!a || !b) return std::nullopt;
  return *a + *b;
}

std::optional<Rational> LeadPower(const Series& s) {
  if (!s.terms.empty()) return s.terms.front().power;
  return s.rest;
}

bool Before(const SeriesTerm& a, const SeriesTerm& b) {
  if (a.power != b.power) return a.power > b.power;
  return a.logPower > b.logPower;
}

// Sorted, like terms collected, zeros dropped, and the terms at or below the rest bound or
// too far below the leading term left to the rest.
void Normalize(Series& s, const SeriesDepth& d) {
  std::stable_sort(s.terms.begin(), s.terms.end(), Before);
  std::vector<SeriesTerm> out;
  for (size_t i = 0; i < s.terms.size();) {
    size_t j = i;
    std::vector<Expr> coefficients;
    while (j < s.terms.size() && s.terms[j].power == s.terms[i].power &&
           s.terms[j].logPower == s.terms[i].logPower) {
      coefficients.push_back(s.terms[j].coefficient);
      ++j;
    }
    Expr c = coefficients.size() == 1 ? coefficients[0] : Simplify(Add(coefficients));
    if (!IsZeroConstant(c)) {
      out.push_back(SeriesTerm{std::move(c), s.terms[i].power, s.terms[i].logPower});
    }
    i = j;
  }
  if (!out.empty()) {
    const Rational cut = out.front().power - d.depth;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i].power < cut || i >= kMostTerms || Size(out[i].coefficient) > kLargestCoefficient) {
        s.rest = Larger(s.rest, out[i].power);
        break;
      }
    }
  }
  if (s.rest) {
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const SeriesTerm& t) { return t.power <= *s.rest; }),
              out.end());
  }
  s.terms = std::move(out);
}

int CompareScales(const Expr& a, const Expr& b) {
  if (a == b) return 0;
  const Expr difference = Simplify(Sub(a, b));
  if (IsZeroConstant(difference)) return 0;
  return CoefficientSign(difference);
}

}  // namespace

bool IsZeroConstant(const Expr& c) {
  if (IsNumber(c)) return c.value == 0;
  const Expr s = Simplify(c);
  if (IsNumber(s)) return s.value == 0;
  const std::optional<SizedValue> v = SizedValueOf(s);
  if (!v) return false;
  using boost::multiprecision::abs;
  return abs(v->value) <= TenTo(-40) * v->size;
}

int CoefficientSign(const Expr& c) {
  if (IsNumber(c)) return c.value > 0 ? 1 : (c.value < 0 ? -1 : 0);
  if (IsZeroConstant(c)) return 0;
  const std::optional<HighPrecision> v = HighValueOf(c);
  if (!v) return 0;
  return *v > 0 ? 1 : (*v < 0 ? -1 : 0);
}

int ScaleSign(const Series& s) {
  if (s.vanishesFast) return -1;
  return CoefficientSign(s.scale);
}

Tends TendsOf(const Series& s) {
  const int scale = ScaleSign(s);
  if (scale < 0) return Tends::kZero;
  if (s.terms.empty()) {
    return scale == 0 && (!s.rest || *s.rest < 0) ? Tends::kZero : Tends::kUnknown;
  }
  const SeriesTerm& lead = s.terms.front();
  const bool grows = scale > 0 || lead.power > 0 || (lead.power == 0 && lead.logPower > 0);
  if (grows) {
    return CoefficientSign(lead.coefficient) > 0 ? Tends::kPlusInfinity : Tends::kMinusInfinity;
  }
  if (lead.power == 0 && lead.logPower == 0) return Tends::kFinite;
  return Tends::kZero;
}

Series ConstantSeries(const Expr& c) {
  Series s;
  const Expr v = Simplify(c);
  if (!IsZeroConstant(v)) s.terms.push_back(SeriesTerm{v, 0, 0});
  return s;
}

Series PowerOfT(const Rational& sign) {
  Series s;
  s.terms.push_back(SeriesTerm{Number(sign), 1, 0});
  return s;
}

Series SeriesSum(const Series& a, const Series& b, SeriesDepth& d) {
  if (a.vanishesFast) return b;
  if (b.vanishesFast) return a;
  const int c = CompareScales(a.scale, b.scale);
  if (c != 0) {
    const Series& kept = c > 0 ? a : b;
    const Series& dropped = c > 0 ? b : a;
    if (ScaleSign(kept) > 0 && TendsOf(dropped) != Tends::kZero) d.scalesCompared = true;
    return kept;
  }
  Series s;
  s.scale = a.scale;
  s.terms = a.terms;
  s.terms.insert(s.terms.end(), b.terms.begin(), b.terms.end());
  s.rest = Larger(a.rest, b.rest);
  Normalize(s, d);
  return s;
}

Series SeriesProduct(const Series& a, const Series& b, SeriesDepth& d) {
  if (a.vanishesFast || b.vanishesFast) {
    Series s;
    s.vanishesFast = true;
    return s;
  }
  Series s;
  s.scale = IsNumber(a.scale, 0)   ? b.scale
            : IsNumber(b.scale, 0) ? a.scale
                                   : Simplify(Add(a.scale, b.scale));
  s.rest = Larger(Plus(a.rest, LeadPower(b)), Plus(b.rest, LeadPower(a)));
  for (const SeriesTerm& x : a.terms) {
    for (const SeriesTerm& y : b.terms) {
      const Rational power = x.power + y.power;
      if (s.rest && power <= *s.rest) continue;
      s.terms.push_back(
          SeriesTerm{Simplify(Mul(x.coefficient, y.coefficient)), power, x.logPower + y.logPower});
    }
  }
  Normalize(s, d);
  return s;
}

Series SeriesScaled(const Series& a, const Expr& c, SeriesDepth& d) {
  Series s = a;
  for (SeriesTerm& t : s.terms) t.coefficient = Simplify(Mul(c, t.coefficient));
  Normalize(s, d);
  return s;
}

bool TendsToZero(const Series& w) {
  const int scale = ScaleSign(w);
  if (scale != 0) return scale < 0;
  if (w.terms.empty()) return !w.rest || *w.rest < 0;
  return w.terms.front().power < 0;
}

int TermsNeeded(const Series& w, const SeriesDepth& d) {
  if (ScaleSign(w) < 0) return 1;
  const std::optional<Rational> lead = LeadPower(w);
  if (!lead || *lead >= 0) return 1;
  // The smallest n with n·|lead| at least the depth.
  int n = 1;
  while (n < 40 && Rational(n) * -*lead < d.depth) ++n;
  return n;
}

Series PowerSeriesOfSmall(const Series& w, const std::vector<Rational>& coefficients,
                          SeriesDepth& d) {
  // The sum starts at its first term, so that a w at a negative scale is not taken for
  // a part smaller than every power beside a zero at the scale 0.
  std::optional<Series> sum;
  Series power = ConstantSeries(Number(1));
  const int last = static_cast<int>(coefficients.size()) - 1;
  for (int n = 0; n <= last; ++n) {
    if (n > 0) power = SeriesProduct(power, w, d);
    if (coefficients[n] == 0) continue;
    Series term = SeriesScaled(power, Number(coefficients[n]), d);
    sum = sum ? SeriesSum(*sum, term, d) : std::move(term);
  }
  if (!sum) return Series{};
  // At the scale 0 the next power of w is O(t^((N+1)·lead)); at a negative scale it lies at
  // a smaller scale than every term taken, which the bound already covers.
  if (ScaleSign(w) == 0 && ScaleSign(*sum) == 0 && !sum->vanishesFast) {
    if (const std::optional<Rational> lead = LeadPower(w)) {
      sum->rest = Larger(sum->rest, Rational(last + 1) * *lead);
      Normalize(*sum, d);
    }
  }
  return *sum;
}

std::optional<LeadingSplit> SplitLeading(const Series& a, SeriesDepth& d) {
  if (a.vanishesFast || a.terms.empty()) {
    if (!a.vanishesFast && a.rest) d.tooShallow = true;
    return std::nullopt;
  }
  LeadingSplit split{a.terms.front(), a.scale, Series{}};
  const SeriesTerm& lead = split.lead;
  const Expr inverse = Simplify(Pow(lead.coefficient, Number(-1)));
  for (size_t i = 1; i < a.terms.size(); ++i) {
    const SeriesTerm& t = a.terms[i];
    if (t.power == lead.power) return std::nullopt;  // only logarithms apart
    split.u.terms.push_back(SeriesTerm{Simplify(Mul(t.coefficient, inverse)), t.power - lead.power,
                                       t.logPower - lead.logPower});
  }
  if (a.rest) split.u.rest = *a.rest - lead.power;
  Normalize(split.u, d);
  return split;
}

std::optional<Series> SeriesPower(const Series& a, const Rational& r, SeriesDepth& d) {
  if (r == 0) return ConstantSeries(Number(1));
  if (a.vanishesFast) {
    if (r > 0) return a;
    return std::nullopt;
  }
  if (IsInteger(r) && r > 0 && r <= 12) {
    Series p = a;
    for (int i = 1; i < static_cast<int>(r); ++i) p = SeriesProduct(p, a, d);
    return p;
  }
  const std::optional<LeadingSplit> split = SplitLeading(a, d);
  if (!split) return std::nullopt;
  const SeriesTerm& lead = split->lead;
  if (!IsInteger(r) && CoefficientSign(lead.coefficient) <= 0) return std::nullopt;
  const int n = TermsNeeded(split->u, d);
  std::vector<Rational> binomial{1};
  for (int k = 1; k <= n; ++k) binomial.push_back(binomial.back() * (r - (k - 1)) / k);
  const Series relative = PowerSeriesOfSmall(split->u, binomial, d);
  if (!IsInteger(r) && !split->u.terms.empty()) d.binomial = true;
  Series leading;
  leading.scale = Simplify(Mul(Number(r), split->scale));
  const Expr c =
      IsNumber(lead.coefficient, 1) ? Number(1) : Simplify(Pow(lead.coefficient, Number(r)));
  leading.terms.push_back(SeriesTerm{c, lead.power * r, lead.logPower * r});
  return SeriesProduct(leading, relative, d);
}

}  // namespace curvatel::symbolic
