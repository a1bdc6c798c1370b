// The 50-digit values come from the symbolic layer's sized evaluation: a value within
// 10⁻³⁰ of the size of the terms that gave it is 0, and anything larger is a true value,
// however small (1,99·e^(-100) where the doubles flush it to 0).
#include "study/engine/high_precision.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "study/engine/tolerances.h"
#include "symbolic/evaluate.h"
#include "symbolic/exact.h"

namespace curvatel::study {
namespace {

using symbolic::HighPrecision;

// f vanishes at 50 digits where its value is below 10⁻³⁰ of the size of its terms.
constexpr double kVanishing = 1e30;
// The 50-digit value replaces the double where they differ by more than this share.
constexpr Real kAgreeing = 1e-6;

// x as the evaluator reads it, the decimal of 11 significant digits, at 50 digits.
HighPrecision ReadHigh(Real x) {
  if (x == 0) return HighPrecision(0);
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 10);
  long long digits = 0;
  const char* c = buffer;
  const bool negative = *c == '-';
  if (negative) ++c;
  for (; c < written.ptr && *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') digits = digits * 10 + (*c - '0');
  }
  int exponent = 0;
  if (c < written.ptr) std::from_chars(c + (c[1] == '+' ? 2 : 1), written.ptr, exponent);
  // digits·10^(exponent - 10), with one exact power of ten of a double where it is one.
  const int shift = exponent - 10;
  HighPrecision v = HighPrecision(digits);
  if (shift >= -22 && shift <= 22) {
    double exact = 1;  // 10^n is a double exactly for n up to 22
    for (int n = 0; n < std::abs(shift); ++n) exact *= 10;
    const HighPrecision power(exact);
    v = shift < 0 ? HighPrecision(v / power) : HighPrecision(v * power);
  } else {
    v *= symbolic::TenTo(shift);
  }
  return negative ? HighPrecision(-v) : v;
}

}  // namespace

std::optional<Real> HighValueAt(const symbolic::SymbolicStudy& s, Real x) {
  if (!s.available) return std::nullopt;
  const std::optional<symbolic::SizedValue> v = symbolic::EvaluateSized(s.f, ReadHigh(x));
  if (!v) return std::nullopt;
  if (abs(v->value) * kVanishing <= v->size) return 0.0;
  return static_cast<Real>(v->value);
}

Point Decided(const symbolic::SymbolicStudy& s, const Point& p) {
  // Only where the doubles are wrong: 0 where f is not, a sign that is not f's, digits
  // lost to a cancellation, a value where f is 0. A value that agrees stays the
  // evaluator's, which the tree matches only to the precision of the text's decimals
  // (2.718281828 read as e: 10⁻⁸ of e^(-x²) at 10).
  Point decided = p;
  const std::optional<Real> v = HighValueAt(s, p.x);
  if (v && std::fabs(*v - p.y) > kAgreeing * std::max(std::fabs(*v), std::fabs(p.y))) {
    decided.y = *v;
  }
  return decided;
}

Point DecidedProbe(const Text& f, const symbolic::SymbolicStudy& s, Real x) {
  GuardTrace trace;
  const Point p = Probe(f, x, trace);
  return LostDigits(p, trace) ? Decided(s, p) : p;
}

void DecideGrid(const symbolic::SymbolicStudy& s, Domain& d) {
  if (!s.available) return;
  std::optional<Real> constant;
  if (symbolic::IsConstant(s.f)) constant = symbolic::ValueOf(s.f);
  if (constant) {
    for (Point& p : d.grid) {
      if (p.Finite()) p.y = *constant;
    }
  } else {
    for (const size_t i : d.doubtful) d.grid[i] = Decided(s, d.grid[i]);
  }
  // The ends of [a; b] are samples too.
  for (Segment& seg : d.segments) {
    if (seg.fromIsEnd && seg.fromFinite) seg.fromValue = d.grid.front().y;
    if (seg.toIsEnd && seg.toFinite) seg.toValue = d.grid.back().y;
  }
}

namespace {

// Bisects between a sample where f is 0 and one where it is not, down to the study's
// refinement; gives the place at the coarsest decimal where f is still 0, or the last
// such place found.
Real StretchEnd(const Text& f, const symbolic::SymbolicStudy& s, Real zero, Real other, Real w) {
  for (int i = 0; i < 200 && std::fabs(other - zero) > kRefine * w; ++i) {
    const Real mid = ReadX((zero + other) / 2);
    if (mid == zero || mid == other) break;
    const Point p = DecidedProbe(f, s, mid);
    (p.Finite() && p.y == 0 ? zero : other) = mid;
  }
  for (const Real c : RoundingsNear(zero, kRounding * w)) {
    if (std::fabs(c - zero) > std::fabs(other - zero) && (c - zero) * (other - zero) > 0) continue;
    const Point p = DecidedProbe(f, s, c);
    if (p.Finite() && p.y == 0) return p.x;
  }
  return zero;
}

}  // namespace

std::vector<Range> ZeroStretches(const Text& f, const symbolic::SymbolicStudy& s, const Domain& d) {
  std::vector<Range> stretches;
  // Without the expression, a run of zeros may be values flushed to 0 (10⁻³⁰·e^(-x²) far
  // out): nothing is said of it.
  if (!s.available) return stretches;
  const std::vector<Point>& g = d.grid;
  const int n = static_cast<int>(g.size());
  const auto zero = [&](int i) { return g[i].Finite() && g[i].y == 0; };
  for (int i = 0; i < n;) {
    if (!zero(i)) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && zero(j + 1)) ++j;
    if (j > i) {
      Range r{g[i].x, g[j].x, true, true};
      if (i > 0 && g[i - 1].Finite()) r.from = StretchEnd(f, s, g[i].x, g[i - 1].x, d.width);
      if (j + 1 < n && g[j + 1].Finite()) r.to = StretchEnd(f, s, g[j].x, g[j + 1].x, d.width);
      stretches.push_back(r);
    }
    i = j + 1;
  }
  return stretches;
}

bool InStretch(const std::vector<Range>& stretches, Real x) {
  for (const Range& r : stretches) {
    if (x >= r.from && x <= r.to) return true;
  }
  return false;
}

std::optional<Real> ExactSignChange(const symbolic::Expr& g,
                                    const std::vector<symbolic::ExactNumber>& factorZeros, Real x,
                                    Real radius, int before) {
  std::vector<symbolic::Expr> candidates;
  for (const symbolic::ExactNumber& z : factorZeros) {
    if (std::fabs(z.approx - x) <= radius) candidates.push_back(z.value);
  }
  for (symbolic::Expr& c : symbolic::CandidatesWithin(x, radius)) candidates.push_back(c);
  for (const symbolic::Expr& c : candidates) {
    const std::optional<HighPrecision> at = symbolic::HighValueOf(c);
    if (!at || !symbolic::VanishesAt(g, c)) continue;
    const HighPrecision step = symbolic::TenTo(-6) * (1 + abs(*at));
    const auto signAt = [&](const HighPrecision& u) {
      const std::optional<symbolic::SizedValue> v = symbolic::EvaluateSized(g, u);
      if (!v || abs(v->value) <= symbolic::TenTo(-30) * v->size) return 0;
      return v->value > 0 ? 1 : -1;
    };
    const int left = signAt(*at - step);
    const int right = signAt(*at + step);
    if (left != 0 && right == -left && (before == 0 || left == before))
      return ReadX(static_cast<Real>(*at));
  }
  return std::nullopt;
}

}  // namespace curvatel::study
