// An expansion that leaves the answer open (its rest not known to vanish, after a
// cancellation) is tried again deeper, twice; the check far out then decides whether the
// answer is given at all.
#include "symbolic/asymptotes_by_series.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "symbolic/evaluate.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

using boost::multiprecision::abs;

struct Decided {
  bool finite = true;
  Expr value = Number(0);
  int infinite = 0;
  std::optional<Expr> m;
  std::optional<Expr> q;
};

bool Grows(const SeriesTerm& t) {
  return t.power > 0 || (t.power == 0 && t.logPower > 0);
}

bool RestVanishes(const Series& s) {
  return !s.rest || *s.rest < 0;
}

// The limit and the asymptote the expansion states; nullopt when it states neither
// (deeper: when a deeper expansion may).
std::optional<Decided> Decide(const Series& s, int side, bool& deeper) {
  deeper = false;
  Decided d;
  const int scale = ScaleSign(s);
  if (scale < 0) return d;  // vanishesFast too
  if (s.terms.empty()) {
    if (scale == 0 && RestVanishes(s)) return d;
    deeper = scale == 0;
    return std::nullopt;
  }
  const SeriesTerm& lead = s.terms.front();
  if (scale > 0 || Grows(lead)) {
    d.finite = false;
    d.infinite = SignOf(lead.coefficient) > 0 ? 1 : -1;
    if (scale > 0) return d;
    int growing = 0;
    for (const SeriesTerm& t : s.terms) growing += Grows(t) ? 1 : 0;
    if (growing != 1 || lead.power != 1 || lead.logPower != 0) return d;  // no oblique asymptote
    if (!RestVanishes(s)) {
      deeper = true;  // q not known yet
      return std::nullopt;
    }
    // c₁·t + c₀ with t = side·x.
    d.m = Simplify(Mul(Number(side), lead.coefficient));
    d.q = Number(0);
    for (const SeriesTerm& t : s.terms) {
      if (t.power == 0 && t.logPower == 0) d.q = t.coefficient;
    }
    return d;
  }
  if (lead.power == 0 && lead.logPower == 0) d.value = lead.coefficient;
  return d;
}

std::optional<HighPrecision> HighOf(const Rational& r) {
  return HighValueOf(Number(r));
}

// The leading term c·e^(λt)·t^p·(ln t)^k at t.
std::optional<HighPrecision> LeadAt(const Series& s, const HighPrecision& t) {
  using boost::multiprecision::exp;
  using boost::multiprecision::log;
  using boost::multiprecision::pow;
  const SeriesTerm& lead = s.terms.front();
  const std::optional<HighPrecision> c = HighValueOf(lead.coefficient);
  const std::optional<HighPrecision> lambda = HighValueOf(s.scale);
  const std::optional<HighPrecision> p = HighOf(lead.power);
  const std::optional<HighPrecision> k = HighOf(lead.logPower);
  if (!c || !lambda || !p || !k) return std::nullopt;
  return *c * exp(*lambda * t) * pow(t, *p) * pow(log(t), *k);
}

// Far out on the side: f minus the asymptote (or the limit) shrinks to nearly 0, or f
// grows with the sign and as its leading term does.
bool Confirmed(const Expr& f, int side, const Decided& d, const Series& s) {
  const bool exponential = !d.finite && ScaleSign(s) > 0;
  // 50 digits reach e^(10⁹) but not e^(10¹²): an exponential is checked nearer.
  const int powers[3] = {exponential ? 2 : 6, exponential ? 4 : 9, exponential ? 6 : 12};
  HighPrecision first = 0;
  HighPrecision previous = 0;
  HighPrecision previousSize = 0;
  for (int i = 0; i < 3; ++i) {
    const HighPrecision t = TenTo(powers[i]);
    const HighPrecision x = side * t;
    const std::optional<HighPrecision> v = EvaluateHigh(f, x);
    if (!v || boost::multiprecision::isnan(*v)) return false;
    HighPrecision gap;
    HighPrecision scale = 1;
    if (d.finite || d.m) {
      const std::optional<HighPrecision> value = HighValueOf(d.finite ? d.value : *d.q);
      const std::optional<HighPrecision> m = d.m ? HighValueOf(*d.m) : HighPrecision(0);
      if (!value || !m) return false;
      gap = abs(*v - (*m * x + *value));
      scale = 1 + abs(*value);
    } else {
      if ((*v > 0 ? 1 : -1) != d.infinite) return false;
      if (i > 0 && !(abs(*v) > previousSize)) return false;
      previousSize = abs(*v);
      const std::optional<HighPrecision> lead = LeadAt(s, t);
      if (!lead || *lead == 0) return false;
      gap = abs(*v / *lead - 1);
    }
    if (boost::multiprecision::isnan(gap)) return false;
    if (i == 0) first = gap;
    if (i > 0 && gap > previous && gap > TenTo(-30) * scale) return false;
    previous = gap;
    if (i == 2 && gap > HighPrecision(1) / 20 * scale) return false;
  }
  return previous <= first || first <= TenTo(-30);
}

LimitForm TopForm(const Expr& g, int side, int depth) {
  const std::optional<SeriesExpansion> e = ExpandAtInfinity(g, side, depth);
  return e ? e->top : LimitForm::kNone;
}

bool OrdersCompared(const Series& s) {
  if (ScaleSign(s) != 0) return true;
  for (const SeriesTerm& t : s.terms) {
    if (t.logPower != 0) return true;
  }
  return false;
}

}  // namespace

std::optional<SeriesLimit> LimitBySeries(const Expr& f, int side) {
  side = side < 0 ? -1 : 1;
  for (const int depth : {6, 12, 24}) {
    const std::optional<SeriesExpansion> e = ExpandAtInfinity(f, side, depth);
    if (!e) return std::nullopt;
    bool deeper = false;
    const std::optional<Decided> d = Decide(e->series, side, deeper);
    if (!d) {
      if (deeper) continue;
      return std::nullopt;
    }
    if (!Confirmed(f, side, *d, e->series)) return std::nullopt;
    SeriesLimit l;
    l.side = side;
    l.finite = d->finite;
    l.value = d->value;
    l.infinite = d->infinite;
    l.m = d->m;
    l.q = d->q;
    l.form = e->top;
    l.forms = e->forms;
    l.method = e->binomial                 ? LimitMethod::kBinomialExpansion
               : OrdersCompared(e->series) ? LimitMethod::kOrderOfInfinity
                                           : LimitMethod::kSeries;
    l.expansion = e->series;
    if (l.m) {
      l.mForm = TopForm(Mul(f, Pow(X(), Number(-1))), side, depth);
      l.qForm = TopForm(Sub(f, Mul(*l.m, X())), side, depth);
    }
    return l;
  }
  return std::nullopt;
}

}  // namespace curvatel::symbolic
