// The probes of high_probes.h. The margins stated beside each are against the rounding
// bound of the values compared (a difference must exceed a hundred times the bound of
// what it is made of before it decides anything), so that the rounding of 50 digits
// never passes for a property of f.
#include "support/high_probes.h"

#include <boost/math/special_functions/fpclassify.hpp>

namespace curvatel::test {
namespace {

using boost::multiprecision::abs;
using symbolic::Expr;

// How many times its rounding bound a difference must exceed to count.
constexpr int kMargin = 100;

High Noise(const BoundedValue& a, const BoundedValue& b) {
  return (a.error + b.error) * kHighUnit * kMargin;
}

// A golden-section search for the least of value(t) on [a; b], a point where value
// gives nothing counting as the largest; each step narrows the interval by 0.618, and
// the search ends early once done is true.
template <typename Value>
void GoldenSection(High a, High b, int steps, Value value, const bool& done) {
  const High ratio = (boost::multiprecision::sqrt(High(5)) - 1) / 2;
  High c = b - ratio * (b - a);
  High d = a + ratio * (b - a);
  std::optional<High> fc = value(c);
  std::optional<High> fd = value(d);
  for (int step = 0; step < steps && !done; ++step) {
    if (fc && (!fd || *fc < *fd)) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = value(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = value(d);
    }
  }
}

}  // namespace

std::optional<BoundedValue> At(const Expr& f, const High& x) {
  return EvaluateBounded(f, x);
}

int SignOf(const BoundedValue& v) {
  if (v.VanishesAtHighPrecision()) return 0;
  return v.value > 0 ? 1 : -1;
}

bool ChangesSignNear(const Expr& f, const High& x, const High& w) {
  bool positive = false;
  bool negative = false;
  for (int k = -4; k <= 4; ++k) {
    const std::optional<BoundedValue> v = At(f, x + w * k / 4);
    if (!v) continue;
    const int s = SignOf(*v);
    positive = positive || s > 0;
    negative = negative || s < 0;
  }
  return positive && negative;
}

bool VanishesNear(const Expr& f, const High& x, const High& w) {
  bool found = false;
  int seen = 0;
  const auto look = [&](const High& t) -> std::optional<High> {
    const std::optional<BoundedValue> v = At(f, t);
    if (!v) return std::nullopt;
    const int s = SignOf(*v);
    found = found || s == 0 || (seen != 0 && s != seen);  // vanishes, or crosses
    seen = s;
    return abs(v->value);
  };
  look(x);
  // 240 steps narrow the interval by 10⁻⁵⁰, so that a simple zero of |g| (|f| ≈
  // c·|t - r|) is reached to within the 50-digit rounding of f, a double one
  // (c·(t - r)²) long before.
  if (!found) GoldenSection(x - w, x + w, 240, look, found);
  return found;
}

std::optional<Border> BorderNear(const Expr& f, const High& x, const High& w) {
  // A point with a value beside one without, among nine across the window.
  std::optional<High> inside;
  std::optional<High> outside;
  std::optional<BoundedValue> previous = At(f, x - w);
  for (int k = -3; k <= 4 && !inside; ++k) {
    const High t = x + w * k / 4;
    const std::optional<BoundedValue> v = At(f, t);
    if (previous.has_value() != v.has_value()) {
      inside = v ? t : High(t - w / 4);
      outside = v ? High(t - w / 4) : t;
    }
    previous = v;
  }
  if (!inside) return std::nullopt;
  // The border by bisection, to within 10⁻⁴⁵ of x's size.
  const High room = High(1e-45) * (1 + abs(x));
  for (int step = 0; step < 400 && abs(*inside - *outside) > room; ++step) {
    const High middle = (*inside + *outside) / 2;
    (At(f, middle) ? inside : outside) = middle;
  }
  return Border{*inside, *inside > *outside ? 1 : -1};
}

bool TendsToZeroAtBorder(const Expr& f, const High& x, const High& w, double scale) {
  const std::optional<Border> border = BorderNear(f, x, w);
  if (!border) return false;
  High last = -1;
  for (const double distance : {1e-12, 1e-24, 1e-36}) {
    const std::optional<BoundedValue> v =
        At(f, border->inside + border->into * distance * (1 + abs(x)));
    if (!v) return false;
    const High m = abs(v->value);
    if (last >= 0 && m >= last && !v->VanishesAtHighPrecision()) return false;
    last = m;
  }
  return last <= 1e-6 * scale;
}

std::optional<BoundedValue> ExtremeNear(const Expr& f, const High& x, const High& w, int sign) {
  std::optional<BoundedValue> best;
  const auto value = [&](const High& t) -> std::optional<High> {
    const std::optional<BoundedValue> v = At(f, t);
    if (!v) return std::nullopt;
    if (!best || sign * v->value > sign * best->value) best = v;
    return -sign * v->value;
  };
  // 120 steps narrow the window by 10⁻²⁵.
  const bool never = false;
  GoldenSection(x - w, x + w, 120, value, never);
  return best;
}

std::optional<BoundedValue> AtOrBeside(const Expr& f, const High& x) {
  if (std::optional<BoundedValue> v = At(f, x)) return v;
  const High step = High(1e-48) * (1 + abs(x));
  if (std::optional<BoundedValue> v = At(f, x + step)) return v;
  return At(f, x - step);
}

bool ConstantAround(const Expr& f, const High& x, const High& w) {
  const std::optional<BoundedValue> centre = At(f, x);
  if (!centre) return false;
  for (const int k : {-2, -1, 1, 2}) {
    const std::optional<BoundedValue> v = At(f, x + w * k / 2);
    if (!v || abs(v->value - centre->value) > Noise(*v, *centre)) return false;
  }
  return true;
}

bool GrowsToward(const Expr& f, const High& x, const High (&distances)[3]) {
  for (const int side : {-1, 1}) {
    High m[3];
    bool defined = true;
    for (int k = 0; k < 3 && defined; ++k) {
      const std::optional<BoundedValue> v = At(f, x + side * distances[k]);
      defined = v.has_value();
      if (v) m[k] = abs(v->value);
    }
    if (!defined) continue;
    // Beyond the range of the 50-digit numbers (e^(1/x) at 10⁻¹⁰ of 0) is beyond bound.
    if (boost::math::isinf(m[2])) return true;
    if (m[1] > m[0] && m[2] - m[1] >= (m[1] - m[0]) / 2) return true;
  }
  return false;
}

std::optional<Slope> CentralSlope(const Expr& f, const High& x, const High& h) {
  const std::optional<BoundedValue> l = At(f, x - h);
  const std::optional<BoundedValue> r = At(f, x + h);
  if (!l || !r) return std::nullopt;
  return Slope{(r->value - l->value) / (2 * h), Noise(*l, *r) / (2 * h)};
}

std::optional<Slope> SecondDifference(const Expr& f, const High& x, const High& h) {
  const std::optional<BoundedValue> l = At(f, x - h);
  const std::optional<BoundedValue> c = At(f, x);
  const std::optional<BoundedValue> r = At(f, x + h);
  if (!l || !c || !r) return std::nullopt;
  const High noise = (l->error + 2 * c->error + r->error) * kHighUnit * kMargin;
  return Slope{(r->value - 2 * c->value + l->value) / (h * h), noise / (h * h)};
}

std::optional<int> CurvatureSign(const Expr& f, const High& x, const High& d) {
  const std::optional<Slope> s = SecondDifference(f, x, d / 64);
  if (!s) return std::nullopt;
  if (abs(s->value) <= s->noise) return 0;
  return s->value > 0 ? 1 : -1;
}

ExtremumShape ShapeAt(const Expr& f, const High& x, const High& h) {
  const std::optional<BoundedValue> c = At(f, x);
  if (!c) return ExtremumShape::kNoValue;
  const std::optional<BoundedValue> l = At(f, x - h);
  const std::optional<BoundedValue> r = At(f, x + h);
  if (!l || !r) return ExtremumShape::kDomainBorder;
  const High central = (r->value - l->value) / (2 * h);
  if (abs(central) <= Noise(*l, *r) / (2 * h)) return ExtremumShape::kStationary;
  // One-sided quotients that differ by more than their noise and a millionth of their
  // size: a corner or a cusp. A smooth f has them differ by about f''·h only.
  const High left = (c->value - l->value) / h;
  const High right = (r->value - c->value) / h;
  const High noise = (Noise(*c, *l) + Noise(*c, *r)) / h;
  const High size = abs(left) > abs(right) ? abs(left) : abs(right);
  if (abs(left - right) > noise + size / 1000000) return ExtremumShape::kNotDifferentiable;
  return ExtremumShape::kSloped;
}

}  // namespace curvatel::test
