// The period found by the numbers is π·n/d; it is exact only when f(x + T) - f(x)
// vanishes at 50 digits at points across the window, on the function's own tree. The
// breaks of each list are the ends of the window's intervals (without the window's own
// ends), each exact where a fact of the study at that place has its closed form (a
// zero, an extremum, an inflection, a vertical asymptote, an end of the domain over ℝ).
#include "study/engine/one_period.h"

#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/simplify.h"

namespace curvatel::study {
namespace {

using symbolic::Expr;

// T in closed form and the points where f(x + T) = f(x) was confirmed.
std::optional<std::pair<Expr, int>> ExactPeriod(const Study& s) {
  const symbolic::SymbolicStudy& sym = s.symbolic.study;
  if (!sym.available || !s.period) return std::nullopt;
  const Expr t = symbolic::Textbook(symbolic::Mul(
      symbolic::Number(s.period->numerator, s.period->denominator), symbolic::ConstPi()));
  const std::optional<symbolic::HighPrecision> high = symbolic::HighValueOf(t);
  if (!high) return std::nullopt;
  int compared = 0;
  for (int k = 1; k <= 7; ++k) {
    const symbolic::HighPrecision x =
        symbolic::HighPrecision(s.from) + (symbolic::HighPrecision(s.to - s.from) * k) / 8;
    const std::optional<symbolic::SizedValue> a = symbolic::EvaluateSized(sym.f, x);
    const std::optional<symbolic::SizedValue> b = symbolic::EvaluateSized(sym.f, x + *high);
    if (a.has_value() != b.has_value()) return std::nullopt;
    if (!a) continue;
    const symbolic::HighPrecision size = std::max(a->size, b->size);
    if (boost::multiprecision::abs(a->value - b->value) >
        symbolic::HighPrecision("1e-35") * (size + 1))
      return std::nullopt;
    ++compared;
  }
  if (compared < 3) return std::nullopt;
  return std::pair{t, compared};
}

// The closed form of the fact at x, if the study has one there.
std::optional<Expr> ExactAt(const Study& s, Real x, Real tolerance) {
  const auto near = [&](Real a) { return std::fabs(a - x) <= tolerance; };
  for (const Zero& z : s.zeros)
    if (near(z.x) && z.exact) return z.exact;
  for (const auto* list : {&s.maxima, &s.minima})
    for (const Extremum& e : *list)
      if (near(e.x) && e.exact.x) return e.exact.x;
  for (const Inflection& i : s.inflections)
    if (near(i.x) && i.exact.x) return i.exact.x;
  for (const Asymptote& a : s.vertical)
    if (near(a.x) && a.exactX) return a.exactX;
  if (s.symbolic.study.domain.solved) {
    for (const symbolic::DomainPiece& piece : s.symbolic.study.domain.pieces) {
      for (const auto& end : {piece.from, piece.to})
        if (end && near(end->approx)) return end->value;
    }
  }
  return std::nullopt;
}

std::vector<PeriodicPlace> Breaks(const Study& s, const std::vector<std::pair<Real, Real>>& a,
                                  const std::vector<std::pair<Real, Real>>& b, Real tolerance) {
  std::vector<PeriodicPlace> out;
  for (const auto* list : {&a, &b}) {
    for (const auto& [from, to] : *list) {
      for (const Real end : {from, to}) {
        if (std::fabs(end - s.from) <= tolerance || std::fabs(end - s.to) <= tolerance) continue;
        out.push_back({end, ExactAt(s, end, tolerance)});
      }
    }
  }
  return out;
}

std::vector<std::pair<Real, Real>> Spans(const std::vector<Range>& ranges) {
  std::vector<std::pair<Real, Real>> out;
  for (const Range& r : ranges) out.push_back({r.from, r.to});
  return out;
}

std::vector<std::pair<Real, Real>> Spans(const std::vector<SignPiece>& pieces, int sign) {
  std::vector<std::pair<Real, Real>> out;
  for (const SignPiece& p : pieces)
    if (p.sign == sign) out.push_back({p.from, p.to});
  return out;
}

std::vector<PeriodicPlace> Places(const std::vector<Extremum>& list) {
  std::vector<PeriodicPlace> out;
  for (const Extremum& e : list) out.push_back({e.x, e.exact.x, e.y, e.exact.y});
  return out;
}

}  // namespace

std::optional<OnePeriodStudy> StudyOnePeriod(const Study& s) {
  if (!s.period || !(s.period->value > 0)) return std::nullopt;
  const Real t = s.period->value;
  // A period and a little more, so that a point at 0 or at T is seen on both sides.
  if (s.to - s.from < t * 1.05) return std::nullopt;
  // Copies of one point a period apart may differ by more than the study's precision
  // where f' or f'' has a multiple zero (x known to about 10⁻⁴ only): they are one point
  // of the period when within 10⁻⁵ of it, the exact copy leading.
  const Real tolerance = std::max<Real>(1e-5 * t, 10 * s.xTolerance);
  OnePeriodStudy p;
  p.period = t;
  if (const auto exact = ExactPeriod(s)) {
    p.periodExact = exact->first;
    p.periodCompared = exact->second;
  }
  std::vector<PeriodicPlace> zeros;
  for (const Zero& z : s.zeros) zeros.push_back({z.x, z.exact, 0, symbolic::Number(0)});
  std::vector<PeriodicPlace> inflections;
  for (const Inflection& i : s.inflections) inflections.push_back({i.x, i.exact.x, i.y, i.exact.y});
  p.zeros = FamiliesOf(zeros, t, p.periodExact, tolerance);
  p.maxima = FamiliesOf(Places(s.maxima), t, p.periodExact, tolerance);
  p.minima = FamiliesOf(Places(s.minima), t, p.periodExact, tolerance);
  p.inflections = FamiliesOf(inflections, t, p.periodExact, tolerance);
  const auto over = [&](const std::vector<std::pair<Real, Real>>& one,
                        const std::vector<std::pair<Real, Real>>& other) {
    return OnePeriod(one, Breaks(s, one, other, tolerance), t, p.periodExact, tolerance);
  };
  const auto positive = Spans(s.sign, +1);
  const auto negative = Spans(s.sign, -1);
  p.positive = over(positive, negative);
  p.negative = over(negative, positive);
  p.increasing = over(Spans(s.increasing), Spans(s.decreasing));
  p.decreasing = over(Spans(s.decreasing), Spans(s.increasing));
  p.concaveUp = over(Spans(s.concaveUp), Spans(s.concaveDown));
  p.concaveDown = over(Spans(s.concaveDown), Spans(s.concaveUp));
  return p;
}

}  // namespace curvatel::study
