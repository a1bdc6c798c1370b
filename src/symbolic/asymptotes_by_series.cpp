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

bool Grows(const SeriesTerm& t) {
  return t.power > 0 || (t.power == 0 && t.logPower > 0);
}

bool RestVanishes(const Series& s) {
  return !s.rest || *s.rest < 0;
}

// The limit and the asymptote the expansion states; nullopt when it states neither
// (deeper: when a deeper expansion may).
std::optional<SeriesLimit> Decide(const Series& s, int side, bool& deeper) {
  deeper = false;
  SeriesLimit d;
  d.side = side;
  d.value = Number(0);
  d.expansion = s;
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
    d.infinite = CoefficientSign(lead.coefficient) > 0 ? 1 : -1;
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

// The term c·e^(λt)·t^p·(ln t)^k at t.
std::optional<HighPrecision> TermAt(const SeriesTerm& term, const Expr& scale,
                                    const HighPrecision& t) {
  using boost::multiprecision::exp;
  using boost::multiprecision::log;
  using boost::multiprecision::pow;
  const std::optional<HighPrecision> c = HighValueOf(term.coefficient);
  const std::optional<HighPrecision> lambda = HighValueOf(scale);
  const std::optional<HighPrecision> p = HighOf(term.power);
  const std::optional<HighPrecision> k = HighOf(term.logPower);
  if (!c || !lambda || !p || !k) return std::nullopt;
  return *c * exp(*lambda * t) * pow(t, *p) * pow(log(t), *k);
}

// Whether the expansion's terms are those of f: at t = 10⁶ what is left of f without them
// is below half the last of them (the rest lies below that term), up to the rounding of
// the 50 digits.
bool TermsMatch(const Expr& f, const SeriesLimit& l) {
  const Series& s = l.expansion;
  if (s.vanishesFast || s.terms.empty()) return true;
  const HighPrecision t = TenTo(6);
  const std::optional<HighPrecision> v = EvaluateHigh(f, l.side * t);
  if (!v) return false;
  HighPrecision sum = 0;
  HighPrecision size = abs(*v);
  HighPrecision last = 0;
  for (const SeriesTerm& term : s.terms) {
    const std::optional<HighPrecision> a = TermAt(term, s.scale, t);
    if (!a) return false;
    sum += *a;
    size += abs(*a);
    last = abs(*a);
  }
  const HighPrecision residual = abs(*v - sum);
  return residual <= last / 2 + TenTo(-40) * size;
}

bool OrdersCompared(const Series& s) {
  if (ScaleSign(s) != 0) return true;
  for (const SeriesTerm& t : s.terms) {
    if (t.logPower != 0) return true;
  }
  return false;
}

}  // namespace

bool ConfirmedFarOut(const Expr& f, const SeriesLimit& l) {
  const Series& s = l.expansion;
  if (!l.finite && (s.vanishesFast || s.terms.empty())) return false;
  if (!TermsMatch(f, l)) return false;
  std::optional<HighPrecision> target;
  std::optional<HighPrecision> slope = HighPrecision(0);
  if (l.finite || l.m) {
    target = HighValueOf(l.finite ? l.value : *l.q);
    if (l.m) slope = HighValueOf(*l.m);
    if (!target || !slope) return false;
  }
  // 50 digits reach e^(10⁹) but not e^(10¹²): where f grows as an exponential, or a part
  // of it does beyond their range (e^x/(e^x + 1)), it is checked nearer.
  const auto finite = [&](int k) {
    const std::optional<HighPrecision> v = EvaluateHigh(f, l.side * TenTo(k));
    return !v || boost::multiprecision::isfinite(*v);  // no value is refused below
  };
  const bool near = (!l.finite && ScaleSign(s) > 0) || !finite(9) || !finite(12);
  const int powers[3] = {near ? 2 : 6, near ? 4 : 9, near ? 6 : 12};
  HighPrecision gaps[3];
  HighPrecision sizes[3];
  for (int i = 0; i < 3; ++i) {
    const HighPrecision t = TenTo(powers[i]);
    const HighPrecision x = l.side * t;
    const std::optional<HighPrecision> v = EvaluateHigh(f, x);
    if (!v || !boost::multiprecision::isfinite(*v)) return false;
    sizes[i] = abs(*v);
    if (target) {
      gaps[i] = abs(*v - (*slope * x + *target));  // to the asymptote
    } else {
      if ((*v > 0 ? 1 : -1) != l.infinite) return false;
      const std::optional<HighPrecision> lead = TermAt(s.terms.front(), s.scale, t);
      if (!lead || *lead == 0) return false;
      gaps[i] = abs(*v / *lead - 1);  // f as its leading term
    }
    if (boost::multiprecision::isnan(gaps[i])) return false;
  }
  const HighPrecision scale = target ? HighPrecision(1 + abs(*target)) : HighPrecision(1);
  const HighPrecision negligible = TenTo(-30) * scale;
  // The gap shrinks from each point to the next and by ten from the first to the last,
  // unless it is negligible; an infinite limit grows.
  for (int i = 1; i < 3; ++i) {
    if (gaps[i] > gaps[i - 1] && gaps[i] > negligible) return false;
    if (!target && !(sizes[i] > sizes[i - 1])) return false;
  }
  if (gaps[2] > gaps[0] / 10 && gaps[2] > negligible) return false;
  return gaps[2] <= scale / (target ? 1000 : 20);
}

std::optional<SeriesLimit> LimitBySeries(const Expr& f, int side) {
  side = side < 0 ? -1 : 1;
  for (const int depth : {6, 12, 24}) {
    bool deeper = false;
    const std::optional<SeriesExpansion> e = ExpandAtInfinity(f, side, depth, &deeper);
    if (!e) {
      if (deeper) continue;
      return std::nullopt;
    }
    std::optional<SeriesLimit> d = Decide(e->series, side, deeper);
    if (!d) {
      if (deeper) continue;
      return std::nullopt;
    }
    if (!ConfirmedFarOut(f, *d)) return std::nullopt;
    SeriesLimit& l = *d;
    l.form = e->top;
    l.forms = e->forms;
    l.method = e->binomial                                      ? LimitMethod::kBinomialExpansion
               : e->scalesCompared || OrdersCompared(e->series) ? LimitMethod::kOrderOfInfinity
                                                                : LimitMethod::kSeries;
    if (l.m) {
      // f grows as m·x: f(x)/x is ∞/∞ and f(x) - m·x is ∞ - ∞, whatever f is.
      l.mForm = LimitForm::kInfinityOverInfinity;
      l.qForm = LimitForm::kInfinityMinusInfinity;
    }
    return d;
  }
  return std::nullopt;
}

}  // namespace curvatel::symbolic
