// Places reduced into [0; T) by whole periods (exactly, where both forms are exact),
// one place of the period kept for each group of repetitions, then gathered into
// cosets of T/m from the largest m down, so that a family takes the shortest step that
// all of its places repeat with.
#include "study/engine/periodic_families.h"

#include <algorithm>
#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/simplify.h"

namespace curvatel::study {
namespace {

using symbolic::Expr;
using symbolic::HighPrecision;

struct Reduced {
  Real r = 0;                         // in [0; T)
  std::optional<Expr> exact;          // r exactly, when the place and T are exact
  std::optional<HighPrecision> high;  // r at 50 digits, with exact
  bool taken = false;
  size_t source = 0;  // the place it was reduced from
};

// x moved into [0; T) by k whole periods; a place within tolerance below T is 0 of the
// next period.
Reduced Reduce(const PeriodicPlace& p, Real period, const std::optional<Expr>& periodExact,
               Real tolerance) {
  Reduced out;
  double k = std::floor(p.x / period);
  if (p.x - k * period > period - tolerance) k += 1;
  out.r = std::max<Real>(0, p.x - k * period);
  if (p.exact && periodExact) {
    // Collecting the multiples of T is all it takes (π/4 - 2·2π is -15π/4): Simplify,
    // not the textbook form, which would factor every place again.
    const long whole = static_cast<long>(k);
    const Expr r = whole == 0
                       ? *p.exact
                       : symbolic::Simplify(symbolic::Add(
                             *p.exact, symbolic::Mul(symbolic::Number(-whole), *periodExact)));
    if (const std::optional<HighPrecision> v = symbolic::HighValueOf(r)) {
      out.exact = r;
      out.high = *v;
      if (const std::optional<double> d = symbolic::ValueOf(r)) out.r = std::max<Real>(0, *d);
    }
  }
  return out;
}

// The distance of a and b on the circle of length T.
Real CircleDistance(Real a, Real b, Real period) {
  const Real d = std::fabs(a - b);
  return std::min(d, period - d);
}

}  // namespace

std::vector<Family> FamiliesOf(const std::vector<PeriodicPlace>& places, Real period,
                               const std::optional<Expr>& periodExact, Real tolerance) {
  std::vector<Family> families;
  if (!(period > 0) || places.empty()) return families;
  std::vector<Reduced> all;
  for (size_t i = 0; i < places.size(); ++i) {
    all.push_back(Reduce(places[i], period, periodExact, tolerance));
    all.back().source = i;
  }
  std::sort(all.begin(), all.end(), [](const Reduced& a, const Reduced& b) { return a.r < b.r; });
  // One place of the period for each group of repetitions, its exact form kept if any
  // repetition had one; `count` says how many window places it stands for.
  std::vector<Reduced> points;
  std::vector<size_t> count;
  for (const Reduced& r : all) {
    if (!points.empty() && CircleDistance(points.back().r, r.r, period) <= tolerance) {
      if (!points.back().exact && r.exact) {
        points.back().exact = r.exact;
        points.back().high = r.high;
        points.back().source = r.source;
      }
      ++count.back();
      continue;
    }
    if (!points.empty() && points.size() > 1 &&
        CircleDistance(points.front().r, r.r, period) <= tolerance) {
      ++count.front();
      continue;
    }
    points.push_back(r);
    count.push_back(1);
  }
  const size_t n = points.size();
  // The member of points at r (modulo T), not yet taken.
  const auto find = [&](Real r) -> std::optional<size_t> {
    for (size_t i = 0; i < n; ++i) {
      if (!points[i].taken && CircleDistance(points[i].r, r, period) <= tolerance) return i;
    }
    return std::nullopt;
  };
  for (size_t m = n; m >= 1; --m) {
    const Real step = period / static_cast<Real>(m);
    for (size_t i = 0; i < n; ++i) {
      if (points[i].taken) continue;
      std::vector<size_t> members{i};
      points[i].taken = true;
      bool whole = true;
      for (size_t j = 1; j < m && whole; ++j) {
        const std::optional<size_t> at = find(std::fmod(points[i].r + j * step, period));
        if (!at) {
          whole = false;
          break;
        }
        members.push_back(*at);
        points[*at].taken = true;
      }
      if (!whole) {
        for (const size_t k : members) points[k].taken = false;
        continue;
      }
      const size_t low = *std::min_element(members.begin(), members.end(), [&](size_t a, size_t b) {
        return points[a].r < points[b].r;
      });
      Family f;
      f.first = points[low].r;
      f.step = step;
      f.y = places[points[low].source].y;
      f.yExact = places[points[low].source].yExact;
      for (const size_t k : members) f.seen += count[k];
      // Exact only when each member is first + j·step at 50 digits.
      bool exact = periodExact.has_value();
      const std::optional<HighPrecision> highPeriod =
          periodExact ? symbolic::HighValueOf(*periodExact) : std::nullopt;
      exact = exact && highPeriod && points[low].exact;
      for (const size_t k : members) {
        if (!exact) break;
        if (!points[k].exact) {
          exact = false;
          break;
        }
        const HighPrecision offset =
            (*points[k].high - *points[low].high) / (*highPeriod / static_cast<long>(m));
        const HighPrecision nearest = boost::multiprecision::round(offset);
        exact = boost::multiprecision::abs(offset - nearest) < HighPrecision("1e-40");
      }
      if (exact) {
        f.firstExact = points[low].exact;
        f.stepExact = symbolic::Textbook(
            symbolic::Mul(symbolic::Number(1, static_cast<long>(m)), *periodExact));
      }
      families.push_back(f);
    }
    if (m == 1) break;
  }
  std::sort(families.begin(), families.end(),
            [](const Family& a, const Family& b) { return a.first < b.first; });
  return families;
}

std::vector<PeriodRange> OnePeriod(const std::vector<std::pair<Real, Real>>& window,
                                   const std::vector<PeriodicPlace>& breaks, Real period,
                                   const std::optional<Expr>& periodExact, Real tolerance) {
  std::vector<PeriodRange> out;
  if (!(period > 0) || window.empty()) return out;
  std::vector<Reduced> cuts;
  for (const PeriodicPlace& p : breaks) {
    const Reduced r = Reduce(p, period, periodExact, tolerance);
    const auto seen = std::find_if(cuts.begin(), cuts.end(), [&](const Reduced& c) {
      return CircleDistance(c.r, r.r, period) <= tolerance;
    });
    if (seen == cuts.end()) {
      cuts.push_back(r);
    } else if (!seen->exact && r.exact) {
      *seen = r;  // the exact copy of the same break leads
    }
  }
  std::sort(cuts.begin(), cuts.end(), [](const Reduced& a, const Reduced& b) { return a.r < b.r; });
  const bool zeroIsCut = !cuts.empty() && cuts.front().r <= tolerance;
  // The ends of the pieces: 0, the cuts inside, T.
  struct End {
    Real at;
    std::optional<Expr> exact;
  };
  std::vector<End> ends{{0, symbolic::Number(0)}};
  for (const Reduced& c : cuts) {
    if (c.r > tolerance) ends.push_back({c.r, c.exact});
  }
  ends.push_back({period, periodExact});
  Real from = window.front().first;
  Real to = window.front().second;
  for (const auto& [a, b] : window) {
    from = std::min(from, a);
    to = std::max(to, b);
  }
  const auto inside = [&](Real p) {
    for (double k = std::ceil((from - p) / period); p + k * period < to; k += 1) {
      const Real q = p + k * period;
      for (const auto& [a, b] : window) {
        if (a < q && q < b) return true;
      }
    }
    return false;
  };
  for (size_t i = 0; i + 1 < ends.size(); ++i) {
    if (!inside((ends[i].at + ends[i + 1].at) / 2)) continue;
    out.push_back({ends[i].at, ends[i + 1].at, ends[i].exact, ends[i + 1].exact,
                   i == 0 && !zeroIsCut, false});
  }
  return out;
}

}  // namespace curvatel::study
