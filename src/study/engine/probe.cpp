// Evaluation of the studied function at one point, with the cause of a missing value.
#include "study/engine/probe.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "expr/evaluate_at.h"

namespace curvatel::study {
namespace {

// A value beyond the range met on the way is a property of where it arose: the text is
// evaluated again with such values kept, and only a result that is itself beyond the
// range makes the point kUnbounded (10^(x*x) far out), not one whose divisor or argument
// passed through it (3/(2+10^(-x)) far left is 0).
Point FromEvaluation(const Text& f, Real x, const Evaluation& e) {
  Point p;
  p.x = x;
  if (e.DomainError) {
    p.kind = PointKind::kGap;
    return p;
  }
  p.kind = PointKind::kValue;
  p.y = e.value;
  if (!e.BeyondRange) return p;
  const Evaluation wide = EvaluateWide(f, x);
  if (wide.DomainError) {
    // Only infinities met (∞ - ∞): nothing known but that the range was passed.
    p.kind = PointKind::kUnbounded;
    p.y = 0;
  } else if (std::fabs(wide.value) > kRealMax) {
    p.kind = PointKind::kUnbounded;
    p.y = wide.value > 0 ? HUGE_VAL : -HUGE_VAL;
  } else {
    p.y = wide.value;
  }
  return p;
}

}  // namespace

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr uint64_t kTenTo10 = 10'000'000'000;
constexpr uint64_t kTenTo11 = 100'000'000'000;

// 5^n and 10^n for n = 0..22: exact as whole numbers and as doubles.
struct Powers {
  static constexpr int kCount = 23;
  uint64_t five[kCount] = {};
  double ten[kCount] = {};
  constexpr Powers() {
    uint64_t p = 1;
    double t = 1;
    for (int n = 0; n < kCount; ++n, p *= 5, t *= 10) {
      five[n] = p;
      ten[n] = t;
    }
  }
};
constexpr Powers kPowers;

// The usual magnitudes, 10^-12 <= a < 10^11, in exact whole-number arithmetic: with
// a = f * 2^e, a * 10^s = f * 5^s * 2^(s+e), and the bits the shift by -(s + e) drops
// decide the rounding of the 11 digits m, halves to even; m * 10^(k-10) is then one
// correctly rounded division of two exact doubles, as strtod gives it. False outside
// that range.
bool FastReadX(double a, double& value) {
  if (!(a >= 1e-12 && a < 1e11)) return false;
  const auto bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int e = biased - 1075;
  int k = ((biased - 1023) * 78913) >> 18;  // floor(log10 a) or one less
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 10 - k;
    if (s < 0 || s >= Powers::kCount) return false;
    const int shift = -(s + e);
    if (shift <= 0 || shift >= 120) return false;
    const Uint128 product = static_cast<Uint128>(significand) * kPowers.five[s];
    uint64_t m = static_cast<uint64_t>(product >> shift);
    if (m < kTenTo10) {
      --k;
      continue;
    }
    if (m >= kTenTo11) {
      ++k;
      continue;
    }
    const Uint128 rest = product & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    if (rest > half || (rest == half && (m & 1) != 0)) ++m;
    if (m == kTenTo11) {
      m = kTenTo10;
      ++k;
    }
    // 10^|10 - k| is exact (|10 - k| <= 22). k is 11 only for a value just under 1e11
    // that rounds up to it, and m * 10 is then 1e11 exactly.
    value = k <= 10 ? static_cast<double>(m) / kPowers.ten[10 - k]
                    : static_cast<double>(m) * kPowers.ten[k - 10];
    return true;
  }
  return false;
}

}  // namespace

// Rounded to 11 significant digits from the exact value of x, halves to even, as
// printf's "%.10e" rounds, and read back as strtod reads: for the usual magnitudes in
// whole-number arithmetic (FastReadX), for the others with std::to_chars and
// std::from_chars, which give exactly those results without a format string to parse.
Real ReadX(Real x) {
  // The evaluator reads a magnitude below the smallest Real as 0 (XText).
  if (!(std::fabs(x) >= kRealMinPositive) || !std::isfinite(x)) return 0;
  double fast = 0;
  if (FastReadX(std::fabs(x), fast)) return x < 0 ? -fast : fast;
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 10);
  Real value = 0;
  std::from_chars(buffer, written.ptr, value);
  return value;
}

// The rounding ReadX gave before, through the C library, kept to show that both agree.
Real ReadXThroughText(Real x) {
  if (!(std::fabs(x) >= kRealMinPositive) || !std::isfinite(x)) return 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10e", x);
  return std::strtod(buffer, nullptr);
}

Point Probe(const Text& f, Real x) {
  x = ReadX(x);
  return FromEvaluation(f, x, EvaluateAt(f, x));
}

Point Probe(const Text& f, Real x, GuardTrace& trace) {
  x = ReadX(x);
  return FromEvaluation(f, x, EvaluateAt(f, x, trace));
}

bool LostDigits(const Point& p, const GuardTrace& trace) {
  // A value below this share of the magnitudes met has lost nine of its sixteen digits.
  constexpr Real kCancelled = 1e-9;
  return p.Finite() && std::fabs(p.y) <= kCancelled * std::max(trace.largest, std::fabs(p.y));
}

std::vector<Real> RoundingsNear(Real x, Real tol) {
  std::vector<Real> result;
  // Only a finite x and tolerance have roundings; the digits below are whole numbers.
  if (!(tol > 0) || !std::isfinite(tol) || !std::isfinite(x)) {
    result.push_back(x);
    return result;
  }
  const int top = static_cast<int>(std::ceil(std::log10(std::fabs(x) + tol))) + 1;
  const int bottom = static_cast<int>(std::floor(std::log10(tol)));
  for (int k = top; k >= bottom; --k) {
    const Real scale = std::pow(10.0, -k);  // round to a multiple of 10^k
    const Real c = ReadX(std::round(x * scale) / scale);
    if (std::fabs(c - x) <= tol && (result.empty() || result.back() != c)) result.push_back(c);
  }
  result.push_back(x);
  return result;
}

Real Slope(const Point& a, const Point& b) {
  return (b.y - a.y) / (b.x - a.x);
}

Real SecondDifference(const Point& a, const Point& b, const Point& c) {
  return 2 * (Slope(b, c) - Slope(a, b)) / (c.x - a.x);
}

}  // namespace curvatel::study
