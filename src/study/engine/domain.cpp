// The domain: sampling, the borders of the gaps, and the isolated points without value.
#include "study/engine/domain.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "expr/evaluate_at.h"
#include "study/engine/tolerances.h"
#include "study/engine/trend.h"

namespace curvatel::study {
namespace {

// A guarded operation whose operand may reach its forbidden value between two samples.
struct Crossing {
  Real left = 0;
  Real right = 0;
  int site = 0;
  bool touch = false;  // |operand| has a small minimum there without changing sign
};

bool PointGuard(const GuardSite& s) {
  return s.kind == GuardKind::kDivisor || s.kind == GuardKind::kLnArgument ||
         (s.kind == GuardKind::kPowerBase && !(s.exponent > 0));
}

Real Operand(const Text& f, Real x, int site, bool& gap) {
  GuardTrace trace;
  const Point p = Probe(f, x, trace);
  gap = !p.Defined();
  if (site >= std::min(trace.count, GuardTrace::kCapacity)) return 0;
  return trace.sites[site].operand;
}

// The border between a sample with a value (at inside) and one without (at outside):
// bisected to far below the tolerance, then reported at the coarsest decimal near it.
// The border belongs to the domain when f has a value there, or when f stays bounded up
// to it (sqrt(x*x-2) at √2, which no 11-digit x reaches exactly); then `value` is f
// there, 0 where f shrinks towards 0 like a power of the distance.
// True when f has no value at x because an operand is exactly at its forbidden value
// 0 (a divisor, the argument of LN, the base of a power with an exponent not above 0):
// a border that no rounding of x explains, as ln(x) at 0 has; unlike a square root's
// argument just below 0 at the 11-digit x nearest √2.
bool ForbiddenExactly(const Text& f, Real x) {
  GuardTrace trace;
  Probe(f, x, trace);
  const int n = std::min(trace.count, GuardTrace::kCapacity);
  for (int k = 0; k < n; ++k) {
    const GuardSite& s = trace.sites[k];
    if (s.operand == 0 && PointGuard(s)) return true;
  }
  return false;
}

struct Border {
  Real x = 0;
  bool included = false;
  Real value = 0;
};

Border FindBorder(const Text& f, Real inside, Real outside, Real width, Real scale) {
  for (int i = 0; i < 200 && std::fabs(outside - inside) > kFineRefine * width; ++i) {
    const Real mid = ReadX((inside + outside) / 2);
    if (mid == inside || mid == outside) break;
    (Probe(f, mid).Defined() ? inside : outside) = mid;
  }
  const Real tol = kRounding * width;
  const int intoDomain = inside < outside ? -1 : 1;
  const std::vector<Real> candidates = RoundingsNear((inside + outside) / 2, tol);
  int firstDefined = -1;
  int firstGap = -1;
  Point defined;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const Point p = Probe(f, candidates[i]);
    if (p.Defined() && firstDefined < 0) {
      firstDefined = i;
      defined = p;
    }
    if (!p.Defined() && firstGap < 0 && std::fabs(candidates[i] - inside) <= tol) firstGap = i;
  }
  if (firstDefined < 0) defined = Probe(f, inside);
  Point near[3];
  if (firstGap >= 0 && (firstDefined < 0 || firstGap < firstDefined)) {
    const Real border = candidates[firstGap];
    const Trend t = TrendAt(f, border, intoDomain, width, near);
    if (t.infinite != 0 || !defined.Finite() || ForbiddenExactly(f, border)) {
      return {border, false, 0};
    }
  }
  if (!defined.Finite()) return {defined.x, false, 0};
  // The values away from the border, read towards it: where they grow without bound,
  // however slowly (ln(x² - 3) near √3 is only -20 at the last 11-digit x), the border is
  // a place f does not reach, not a point of the domain.
  const Trend t = TrendAt(f, defined.x, intoDomain, width, near);
  if (t.infinite != 0) return {defined.x, false, 0};
  // f tends to 0 at the border only where its value there is small beside those further
  // in and beside f's typical size: a value of 1 at the border (cos(0*-x^00.377 at 0) is no zero,
  // whatever the values far away do.
  const bool small =
      std::fabs(defined.y) <= 1e-2 * std::fabs(near[0].y) && std::fabs(defined.y) <= 1e-2 * scale;
  const bool zero = defined.y == 0 || (small && (t.towardZero || (t.finite && t.value == 0)));
  return {defined.x, true, zero ? 0 : defined.y};
}

// Where the operand of the crossing reaches 0: bisection on its sign (or the golden
// section on its magnitude for a touch). Gives true and the point when f has no value
// there or the operand vanishes between two neighbouring x.
bool ResolveCrossing(const Text& f, const Crossing& c, Real width, Real& where) {
  Real l = c.left;
  Real r = c.right;
  bool gap = false;
  const Real tiny = kFineRefine * width;
  if (!c.touch) {
    const Real opL = Operand(f, l, c.site, gap);
    const Real opR = Operand(f, r, c.site, gap);
    const Real start = std::max(std::fabs(opL), std::fabs(opR));
    const bool leftPositive = opL > 0;
    for (int i = 0; i < 200 && r - l > tiny; ++i) {
      const Real mid = ReadX((l + r) / 2);
      if (mid == l || mid == r) break;
      const Real op = Operand(f, mid, c.site, gap);
      if (gap || op == 0) {
        where = mid;
        return true;
      }
      ((op > 0) == leftPositive ? l : r) = mid;
    }
    const Real opl = Operand(f, l, c.site, gap);
    const Real opr = Operand(f, r, c.site, gap);
    if (std::max(std::fabs(opl), std::fabs(opr)) > 1e-6 * start) return false;  // a jump
    where = opl == opr ? l : l + (r - l) * (opl / (opl - opr));
  } else {
    constexpr Real kGolden = 0.6180339887498949;
    for (int i = 0; i < 120 && r - l > tiny; ++i) {
      const Real m1 = ReadX(r - kGolden * (r - l));
      const Real m2 = ReadX(l + kGolden * (r - l));
      const Real a1 = std::fabs(Operand(f, m1, c.site, gap));
      if (gap) {
        where = m1;
        return true;
      }
      const Real a2 = std::fabs(Operand(f, m2, c.site, gap));
      if (gap) {
        where = m2;
        return true;
      }
      (a1 < a2 ? r : l) = (a1 < a2 ? m2 : m1);
    }
    where = (l + r) / 2;
    if (std::fabs(Operand(f, where, c.site, gap)) > 1e-9 * width && !gap) return false;
  }
  for (const Real x : RoundingsNear(where, kRounding * width)) {
    if (!Probe(f, x).Defined()) {
      where = x;
      return true;
    }
  }
  return true;
}

void AddCrossings(const GuardTrace& before, const GuardTrace& now, const GuardTrace* older,
                  Real xOlder, Real xBefore, Real xNow, std::vector<Crossing>& out) {
  const int n = std::min({before.count, now.count, GuardTrace::kCapacity});
  for (int k = 0; k < n; ++k) {
    const GuardSite& s0 = before.sites[k];
    const GuardSite& s1 = now.sites[k];
    if (s0.kind != s1.kind || !PointGuard(s1)) continue;
    if (s1.kind == GuardKind::kLnArgument) {
      // ln has a gap below 0; only a touch of 0 from above is a single point.
    } else if ((s0.operand > 0) != (s1.operand > 0) || s0.operand == 0 || s1.operand == 0) {
      out.push_back({xBefore, xNow, k, false});
      continue;
    }
    if (older == nullptr || k >= std::min(older->count, GuardTrace::kCapacity)) continue;
    const Real a0 = std::fabs(older->sites[k].operand);
    const Real a1 = std::fabs(s0.operand);
    const Real a2 = std::fabs(s1.operand);
    if (a1 < a0 && a1 < a2 && (older->sites[k].operand > 0) == (s0.operand > 0) &&
        (s0.operand > 0) == (s1.operand > 0)) {
      out.push_back({xOlder, xNow, k, true});
    }
  }
}

// A run of samples without value, bordered by bisection.
struct Piece {
  Real from, to;
  bool fromIncluded, toIncluded;
  Real fromValue, toValue;  // f at the borders that belong to the domain
};

bool IsIsolatedPoint(const Domain& d, const Piece& g) {
  return g.to - g.from <= kSamePlace * d.width && g.from > d.a && g.to < d.b;
}

// The samples, in increasing x, and the guarded operations whose operand may reach its
// forbidden value between two of them. Two samples that the evaluator reads as the same
// x (an interval next to 0 narrower than the smallest Real) are one.
void SampleGrid(const Text& f, Domain& d, std::vector<Crossing>& crossings) {
  d.grid.reserve(kSampleIntervals + 1);
  GuardTrace traces[3];
  int taken = 0;
  for (int i = 0; i <= kSampleIntervals; ++i) {
    const Real x = i == kSampleIntervals ? d.b : d.a + d.width * i / kSampleIntervals;
    GuardTrace& now = traces[taken % 3];
    const Point p = Probe(f, x, now);
    if (!d.grid.empty() && p.x <= d.grid.back().x) continue;
    if (LostDigits(p, now)) d.doubtful.push_back(d.grid.size());
    d.grid.push_back(p);
    const int k = taken++;
    if (k >= 1 && d.grid[k].Defined() && d.grid[k - 1].Defined()) {
      const bool olderDefined = k >= 2 && d.grid[k - 2].Defined();
      AddCrossings(traces[(k - 1) % 3], now, olderDefined ? &traces[(k - 2) % 3] : nullptr,
                   olderDefined ? d.grid[k - 2].x : 0, d.grid[k - 1].x, d.grid[k].x, crossings);
    }
  }
}

// A typical magnitude of f: the median of |f| over the samples with a value, at least 1.
Real TypicalScale(const std::vector<Point>& grid) {
  std::vector<Real> magnitudes;
  for (const Point& p : grid) {
    if (p.Finite()) magnitudes.push_back(std::fabs(p.y));
  }
  if (magnitudes.empty()) return 1;
  std::nth_element(magnitudes.begin(), magnitudes.begin() + magnitudes.size() / 2,
                   magnitudes.end());
  return std::max<Real>(1, magnitudes[magnitudes.size() / 2]);
}

std::vector<Piece> GapRuns(const Text& f, const Domain& d) {
  std::vector<Piece> gapRuns;
  const int n = static_cast<int>(d.grid.size());
  for (int i = 0; i < n;) {
    if (d.grid[i].Defined()) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && !d.grid[j + 1].Defined()) ++j;
    Piece g{d.a, d.b, false, false, 0, 0};
    if (i > 0) {
      const Border border = FindBorder(f, d.grid[i - 1].x, d.grid[i].x, d.width, d.scale);
      g.from = border.x;
      g.fromIncluded = border.included;
      g.fromValue = border.value;
    }
    if (j < n - 1) {
      const Border border = FindBorder(f, d.grid[j + 1].x, d.grid[j].x, d.width, d.scale);
      g.to = border.x;
      g.toIncluded = border.included;
      g.toValue = border.value;
    }
    gapRuns.push_back(g);
    i = j + 1;
  }
  return gapRuns;
}

// The gaps, and the points without value: the runs too narrow to be gaps and the places
// where a guarded operand reaches its forbidden value between two samples.
void GapsAndPoints(const Text& f, const std::vector<Piece>& gapRuns,
                   const std::vector<Crossing>& crossings, Domain& d) {
  for (const Piece& g : gapRuns) {
    if (IsIsolatedPoint(d, g)) {
      d.points.push_back(ReadX((g.from + g.to) / 2));
      for (const Real c : RoundingsNear(d.points.back(), kSamePlace * d.width)) {
        if (!Probe(f, c).Defined()) {
          d.points.back() = c;
          break;
        }
      }
    } else {
      // A gap holds its ends where the domain does not.
      d.gaps.push_back(
          {g.from, g.to, g.from == d.a || !g.fromIncluded, g.to == d.b || !g.toIncluded});
    }
  }
  for (const Crossing& c : crossings) {
    Real where = 0;
    if (!ResolveCrossing(f, c, d.width, where)) continue;
    if (where <= d.a || where >= d.b) continue;
    bool known = false;
    for (const Real p : d.points) known = known || std::fabs(p - where) <= kSamePlace * d.width;
    for (const Range& g : d.gaps) known = known || (where >= g.from && where <= g.to);
    if (!known) d.points.push_back(where);
  }
  std::sort(d.points.begin(), d.points.end());
}

// [a; b] cut at the gaps and the points. An end of the interval where f is beyond the
// range belongs to the domain but has no value to speak of (fromFinite, toFinite).
void CutIntoSegments(const std::vector<Piece>& gapRuns, Domain& d) {
  struct Cut {
    Real from, to;
    bool fromIncluded, toIncluded;  // of the neighbouring segments
    Real fromValue, toValue;
  };
  std::vector<Cut> cuts;
  for (const Piece& g : gapRuns) {
    if (!IsIsolatedPoint(d, g)) {
      cuts.push_back({g.from, g.to, g.fromIncluded, g.toIncluded, g.fromValue, g.toValue});
    }
  }
  for (const Real p : d.points) cuts.push_back({p, p, false, false, 0, 0});
  std::sort(cuts.begin(), cuts.end(), [](const Cut& x, const Cut& y) { return x.from < y.from; });
  Segment s;
  s.from = d.a;
  s.fromIsEnd = true;
  s.fromIncluded = d.grid.front().Defined();
  s.fromFinite = d.grid.front().Finite();
  s.fromValue = s.fromFinite ? d.grid.front().y : 0;
  bool open = true;
  for (const Cut& c : cuts) {
    if (c.from > s.from || (c.from == s.from && !s.fromIsEnd)) {
      s.to = c.from;
      s.toIncluded = c.fromIncluded;
      s.toValue = c.fromValue;
      s.toIsEnd = false;
      if (s.to > s.from) d.segments.push_back(s);
    }
    s = Segment{};
    s.from = c.to;
    s.fromIncluded = c.toIncluded;
    s.fromValue = c.toValue;
    s.fromIsEnd = false;
    open = c.to < d.b;
  }
  if (open) {
    s.to = d.b;
    s.toIncluded = d.grid.back().Defined();
    s.toFinite = d.grid.back().Finite();
    s.toValue = s.toFinite ? d.grid.back().y : 0;
    s.toIsEnd = true;
    if (s.to > s.from) d.segments.push_back(s);
  }
}

// A border of the domain (a point without value, an end of a gap) between the sample at
// `inside` of a run beyond the range and its neighbour at `outside`, the neighbour's
// place included: the run opens there.
std::optional<Real> DomainBorderBetween(const Domain& d, Real inside, Real outside) {
  const Real lo = std::min(inside, outside);
  const Real hi = std::max(inside, outside);
  std::optional<Real> found;
  const auto consider = [&](Real x) {
    if (x >= lo && x <= hi && x != inside) found = x;
  };
  for (const Real p : d.points) consider(p);
  for (const Range& g : d.gaps) {
    consider(g.from);
    consider(g.to);
  }
  return found;
}

// The runs of samples where f is beyond the range, each border bisected between a
// sample with a finite value and one beyond the range.
void BeyondRange(const Text& f, Domain& d) {
  const auto border = [&](Real finite, Real beyond) {
    // Relative to the place itself: a border near 0 of a wide interval (x*x beyond the
    // range past 1,3·10¹⁹ on [-1,7·10³⁸; 1,7·10³⁸]) is sought to its own digits.
    const auto tol = [&] { return 1e-10 * std::max(std::fabs(finite), std::fabs(beyond)); };
    for (int i = 0; i < 400 && std::fabs(beyond - finite) > tol(); ++i) {
      const Real mid = ReadX((finite + beyond) / 2);
      if (mid == finite || mid == beyond) break;
      (Probe(f, mid).kind == PointKind::kUnbounded ? beyond : finite) = mid;
    }
    return RoundingsNear(beyond, 100 * tol()).front();
  };
  const int n = static_cast<int>(d.grid.size());
  for (int i = 0; i < n;) {
    if (d.grid[i].kind != PointKind::kUnbounded) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && d.grid[j + 1].kind == PointKind::kUnbounded) ++j;
    Range r{d.grid[i].x, d.grid[j].x, true, true};
    // Next to a border of the domain the run opens at that border ((x+2)·e^(1/x) is
    // beyond the range from 0, where it has no value, to 0,0114...).
    if (const std::optional<Real> at =
            i > 0 ? DomainBorderBetween(d, d.grid[i].x, d.grid[i - 1].x) : std::nullopt) {
      r.from = *at;
      r.fromIncluded = false;
    } else if (i > 0 && d.grid[i - 1].Finite()) {
      r.from = border(d.grid[i - 1].x, d.grid[i].x);
    }
    if (const std::optional<Real> at =
            j + 1 < n ? DomainBorderBetween(d, d.grid[j].x, d.grid[j + 1].x) : std::nullopt) {
      r.to = *at;
      r.toIncluded = false;
    } else if (j + 1 < n && d.grid[j + 1].Finite()) {
      r.to = border(d.grid[j + 1].x, d.grid[j].x);
    }
    d.beyondRange.push_back(r);
    i = j + 1;
  }
}

}  // namespace

Domain FindDomain(const Text& f, Real a, Real b) {
  Domain d;
  d.a = ReadX(a);
  d.b = ReadX(b);
  d.width = d.b - d.a;
  std::vector<Crossing> crossings;
  SampleGrid(f, d, crossings);
  d.scale = TypicalScale(d.grid);
  const std::vector<Piece> gapRuns = GapRuns(f, d);
  GapsAndPoints(f, gapRuns, crossings, d);
  CutIntoSegments(gapRuns, d);
  BeyondRange(f, d);
  return d;
}

NoValue NoValueAt(const Text& f, Real x) {
  GuardTrace trace;
  const Point p = Probe(f, x, trace);
  NoValue reason;
  if (p.Defined()) return reason;
  const int n = std::min(trace.count, GuardTrace::kCapacity);
  for (int k = 0; k < n; ++k) {
    const GuardSite& s = trace.sites[k];
    NoValueKind kind = NoValueKind::kUnknown;
    switch (s.kind) {
      case GuardKind::kDivisor:
        if (s.operand == 0) kind = NoValueKind::kDivisorZero;
        break;
      case GuardKind::kSqrtArgument:
        if (s.operand < 0) kind = NoValueKind::kRootOfNegative;
        break;
      case GuardKind::kLnArgument:
        if (!(s.operand > 0)) kind = NoValueKind::kLogOfNotPositive;
        break;
      case GuardKind::kPowerBase:
        if (s.operand == 0 && !(s.exponent > 0)) kind = NoValueKind::kZeroBase;
        if (s.operand < 0 && s.exponent != std::trunc(s.exponent)) {
          kind = NoValueKind::kNegativeBase;
        }
        break;
    }
    if (kind == NoValueKind::kUnknown) continue;
    reason.kind = kind;
    reason.first = TypedPosition(f, p.x, s.First);
    reason.last = TypedPosition(f, p.x, std::max<int>(s.First, s.End - 1));
    return reason;
  }
  return reason;
}

std::vector<Point> SamplesInside(const Domain& d, const Segment& s) {
  // Not at a border without value either: the evaluator's rounding may give a value at
  // the sample nearest it ((x-3)(x+3)(x-4)/(x^2+3x) at -3 is 0/(1.8·10⁻¹⁵)), which is
  // no value of f.
  const Real near = kSamePlace * d.width;
  const Real from = s.fromIncluded || s.fromIsEnd ? s.from : s.from + near;
  const Real to = s.toIncluded || s.toIsEnd ? s.to : s.to - near;
  std::vector<Point> result;
  for (const Point& p : d.grid) {
    if (p.x > from && p.x < to && p.Finite()) result.push_back(p);
  }
  return result;
}

}  // namespace curvatel::study
