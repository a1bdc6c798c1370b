// Each function is brought back to a power series of a part that tends to 0: e^(c + w) =
// e^c·Σ wⁿ/n!, ln(c·t^p·(1 + u)) = p·ln t + ln c + Σ (-1)ⁿ⁺¹uⁿ/n, arctan(c + w) = arctan c
// + arctan(w/(1 + c² + c·w)) (the addition formula, for w small), sin and cos of c + w by
// the addition formulas, arctan u = ±π/2 - arctan(1/u) for u → ±∞.
#include "symbolic/series_functions.h"

#include <vector>

#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

Series Single(const Expr& c, const Rational& power, const Rational& logPower, const Expr& scale) {
  Series s;
  s.scale = scale;
  if (!IsZeroConstant(c)) s.terms.push_back(SeriesTerm{Simplify(c), power, logPower});
  return s;
}

enum class Kind { kExp, kLogOnePlus, kArctan, kSin, kCos };

std::vector<Rational> Coefficients(Kind kind, int last) {
  std::vector<Rational> c;
  Rational factorial = 1;
  for (int n = 0; n <= last; ++n) {
    if (n > 0) factorial *= n;
    const int sign = (n / 2) % 2 == 0 ? 1 : -1;
    switch (kind) {
      case Kind::kExp:
        c.push_back(1 / factorial);
        break;
      case Kind::kLogOnePlus:
        c.push_back(n == 0 ? Rational(0) : Rational(n % 2 == 1 ? 1 : -1, n));
        break;
      case Kind::kArctan:
        c.push_back(n % 2 == 1 ? Rational(sign, n) : Rational(0));
        break;
      case Kind::kSin:
        c.push_back(n % 2 == 1 ? sign / factorial : Rational(0));
        break;
      case Kind::kCos:
        c.push_back(n % 2 == 0 ? sign / factorial : Rational(0));
        break;
    }
  }
  return c;
}

// f(w) by its power series, for a w that tends to 0; with at least one power of w.
// Whether w says nothing yet: no term, only a rest bound that does not vanish.
void NoteUnknown(const Series& w, SeriesDepth& d) {
  if (!w.vanishesFast && w.terms.empty() && w.rest && *w.rest >= 0) d.tooShallow = true;
}

std::optional<Series> OfSmall(const Series& w, Kind kind, SeriesDepth& d) {
  if (!TendsToZero(w)) {
    NoteUnknown(w, d);
    return std::nullopt;
  }
  int last = TermsNeeded(w, d);
  if (kind == Kind::kArctan || kind == Kind::kSin) last += 1;  // the next odd power
  return PowerSeriesOfSmall(w, Coefficients(kind, last), d);
}

// u = c + w with c its limit (0 when it tends to 0) and w → 0.
std::optional<std::pair<Expr, Series>> FiniteSplit(const Series& u, SeriesDepth& d) {
  if (TendsToZero(u)) return std::pair<Expr, Series>{Number(0), u};
  if (TendsOf(u) != Tends::kFinite) {
    NoteUnknown(u, d);
    return std::nullopt;
  }
  const Expr c = u.terms.front().coefficient;
  Series w = SeriesSum(u, ConstantSeries(Neg(c)), d);
  if (!TendsToZero(w)) return std::nullopt;
  return std::pair<Expr, Series>{c, std::move(w)};
}

bool Grows(const SeriesTerm& t) {
  return t.power > 0 || (t.power == 0 && t.logPower > 0);
}

}  // namespace

std::optional<Series> ExpSeries(const Series& u, SeriesDepth& d) {
  const int scale = ScaleSign(u);
  if (scale < 0) return ConstantSeries(Number(1));
  if (scale > 0) return std::nullopt;
  if (u.rest && *u.rest >= 0) {
    d.tooShallow = true;  // the finite part is not known
    return std::nullopt;
  }
  Expr lambda = Number(0);
  Rational shift = 0;
  Expr c = Number(0);
  Series small;
  small.rest = u.rest;
  for (const SeriesTerm& t : u.terms) {
    if (Grows(t)) {
      const bool first = &t == &u.terms.front();
      const int sign = CoefficientSign(t.coefficient);
      if (t.power > 1 || (t.power == 1 && t.logPower > 0)) {
        // Beyond every λ·t: e^(-t²) is smaller than every scale.
        if (!first || sign > 0) return std::nullopt;
        Series s;
        s.vanishesFast = true;
        return s;
      }
      if (t.power == 1 && t.logPower == 0) {
        lambda = t.coefficient;
      } else if (t.power == 0 && t.logPower == 1) {
        const Expr p = Simplify(t.coefficient);
        if (!IsNumber(p)) return std::nullopt;
        shift = p.value;
      } else if (t.power > 0 || t.logPower > 1) {
        // Between t and ln t (√t, (ln t)²): e^(λt) times a part smaller than every power
        // when it tends to -∞.
        if (sign > 0) return std::nullopt;
        Series s;
        s.scale = lambda;
        s.rest = std::nullopt;
        return s;
      } else {
        return std::nullopt;  // a fraction of a power of ln t
      }
    } else if (t.power == 0 && t.logPower == 0) {
      c = t.coefficient;
    } else if (t.power < 0) {
      small.terms.push_back(t);
    } else {
      return std::nullopt;  // a negative power of ln t: slower than every power of t
    }
  }
  const std::optional<Series> e = OfSmall(small, Kind::kExp, d);
  if (!e) return std::nullopt;
  return SeriesProduct(Single(Apply(Op::kExp, c), shift, 0, Simplify(lambda)), *e, d);
}

std::optional<Series> LnSeries(const Series& u, SeriesDepth& d) {
  const std::optional<LeadingSplit> split = SplitLeading(u, d);
  if (!split || split->lead.logPower != 0 || CoefficientSign(split->lead.coefficient) <= 0) {
    return std::nullopt;
  }
  const std::optional<Series> rest = OfSmall(split->u, Kind::kLogOnePlus, d);
  if (!rest) return std::nullopt;
  Series s = *rest;
  s = SeriesSum(s, Single(Apply(Op::kLn, split->lead.coefficient), 0, 0, Number(0)), d);
  s = SeriesSum(s, Single(Number(split->lead.power), 0, 1, Number(0)), d);
  s = SeriesSum(s, Single(split->scale, 1, 0, Number(0)), d);
  return s;
}

std::optional<Series> ArctanSeries(const Series& u, SeriesDepth& d) {
  const Tends where = TendsOf(u);
  if (where == Tends::kPlusInfinity || where == Tends::kMinusInfinity) {
    const std::optional<Series> inverse = SeriesPower(u, -1, d);
    if (!inverse) return std::nullopt;
    const std::optional<Series> small = OfSmall(*inverse, Kind::kArctan, d);
    if (!small) return std::nullopt;
    const Expr half =
        Mul(Number(where == Tends::kPlusInfinity ? Rational(1, 2) : Rational(-1, 2)), ConstPi());
    return SeriesSum(ConstantSeries(half), SeriesScaled(*small, Number(-1), d), d);
  }
  const auto split = FiniteSplit(u, d);
  if (!split) return std::nullopt;
  const auto& [c, w] = *split;
  if (IsNumber(c, 0)) return OfSmall(w, Kind::kArctan, d);
  // w/(1 + c² + c·w)
  const Series divisor =
      SeriesSum(ConstantSeries(Add(Number(1), Pow(c, Number(2)))), SeriesScaled(w, c, d), d);
  const std::optional<Series> inverse = SeriesPower(divisor, -1, d);
  if (!inverse) return std::nullopt;
  const std::optional<Series> small = OfSmall(SeriesProduct(w, *inverse, d), Kind::kArctan, d);
  if (!small) return std::nullopt;
  return SeriesSum(ConstantSeries(Apply(Op::kArctan, c)), *small, d);
}

std::optional<Series> SinCosSeries(const Series& u, bool sine, SeriesDepth& d) {
  const auto split = FiniteSplit(u, d);
  if (!split) return std::nullopt;
  const auto& [c, w] = *split;
  const std::optional<Series> s = OfSmall(w, Kind::kSin, d);
  const std::optional<Series> k = OfSmall(w, Kind::kCos, d);
  if (!s || !k) return std::nullopt;
  // sin(c + w) = sin c·cos w + cos c·sin w; cos(c + w) = cos c·cos w - sin c·sin w.
  const Expr sinC = Apply(Op::kSin, c);
  const Expr cosC = Apply(Op::kCos, c);
  // A zero part is left out rather than added (a sum keeps the larger scale only).
  const Expr& withCos = sine ? sinC : cosC;
  const Expr withSin = sine ? cosC : Neg(sinC);
  if (IsZeroConstant(withCos)) return SeriesScaled(*s, withSin, d);
  if (IsZeroConstant(withSin)) return SeriesScaled(*k, withCos, d);
  return SeriesSum(SeriesScaled(*k, withCos, d), SeriesScaled(*s, withSin, d), d);
}

Series AbsSeries(const Series& u, SeriesDepth& d) {
  if (u.vanishesFast || u.terms.empty()) return u;  // bounded by the same rest
  if (CoefficientSign(u.terms.front().coefficient) > 0) return u;
  return SeriesScaled(u, Number(-1), d);
}

}  // namespace curvatel::symbolic
