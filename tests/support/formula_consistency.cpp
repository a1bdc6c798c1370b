// The formulas of the report checked over ℝ (formula_consistency.h).
#include "support/formula_consistency.h"

#include <cmath>

#include "support/high_probes.h"
#include "support/plain_formula.h"
#include "support/report_json.h"

namespace curvatel::test {
namespace {

using boost::multiprecision::abs;
using symbolic::Expr;

// Points to look at f anywhere: a few of moderate size, irregular so as to meet no
// special place, and three of the interval where it is of moderate size.
std::vector<double> LookPoints(double from, double width) {
  std::vector<double> t = {-7.31, -3.17, -1.29, -0.413, 0.271, 0.917, 2.13, 4.71, 8.63};
  for (const double share : {0.137, 0.5213, 0.871}) {
    const double p = from + width * share;
    if (std::fabs(p) <= 100) t.push_back(p);
  }
  return t;
}

// The derivative and the second derivative are f's: equal to its differences at 50
// digits (h = 10⁻¹⁵ and 10⁻¹² of the point's size: the truncation, f'''·h² and
// f''''·h², lies far below the 10⁻¹⁰ asked; the rounding is in the noise bound).
void CheckDerivatives(const Expr& meant, const std::vector<double>& points, const json& report,
                      std::vector<std::string>& faults) {
  for (const auto& [key, order] : {std::pair{"derivative", 1}, std::pair{"second_derivative", 2}}) {
    const std::optional<std::string> text = TextAt(report, key);
    if (!text) continue;
    const std::optional<Expr> d = ReadPlainFormula(*text);
    if (!d) {
      faults.push_back(std::string(key) + " \"" + *text + "\" is no formula of the plain syntax");
      continue;
    }
    for (const double t : points) {
      const High unit = 1 + std::fabs(t);
      // f' only where f has one: the one-sided quotients agree.
      const High h1 = High(1e-15) * unit;
      if (ShapeAt(meant, t, h1) == ExtremumShape::kNotDifferentiable || !At(meant, t - 1000 * h1) ||
          !At(meant, t + 1000 * h1)) {
        continue;
      }
      const std::optional<Slope> s =
          order == 1 ? CentralSlope(meant, t, h1) : SecondDifference(meant, t, High(1e-12) * unit);
      if (!s) continue;
      const std::optional<BoundedValue> v = At(*d, t);
      const std::string what = std::string(key) + " \"" + *text + "\" at " + Show(t);
      if (!v) {
        faults.push_back(what + ": no value, though f's differences give " + Show(s->value));
        continue;
      }
      const High tolerance =
          High(1e-10) * (abs(v->value) + abs(s->value)) + s->noise + v->error * kHighUnit * 100;
      if (abs(v->value - s->value) > tolerance) {
        faults.push_back(what + ": " + Show(v->value) + ", f's differences give " + Show(s->value));
      }
    }
  }
}

// The domain over ℝ: f has a value at each point looked at exactly where it lies in a
// piece (points within 10⁻⁹ of an end aside, the ends being decimals).
void CheckDomainReal(const Expr& meant, std::vector<double> points, const json& report,
                     std::vector<std::string>& faults) {
  const auto it = report.find("domain_real");
  if (it == report.end() || !it->is_array()) return;
  struct Piece {
    double from, to;
  };
  std::vector<Piece> pieces;
  for (const json& p : *it) {
    const double a = NumberAt(p, "from").value_or(-HUGE_VAL);
    const double b = NumberAt(p, "to").value_or(HUGE_VAL);
    pieces.push_back({a, b});
    for (const double end : {a, b}) {
      if (std::isfinite(end)) {
        points.push_back(end - 1e-6 * (1 + std::fabs(end)));
        points.push_back(end + 1e-6 * (1 + std::fabs(end)));
      }
    }
  }
  for (const double t : points) {
    bool inside = false;
    bool nearEnd = false;
    for (const Piece& p : pieces) {
      inside = inside || (t > p.from && t < p.to);
      for (const double end : {p.from, p.to}) {
        nearEnd =
            nearEnd || (std::isfinite(end) && std::fabs(t - end) <= 1e-9 * (1 + std::fabs(end)));
      }
    }
    if (nearEnd) continue;
    const bool value = At(meant, t).has_value();
    if (inside != value) {
      faults.push_back("domain over R: " + Show(t) +
                       (inside ? " lies in it, but f has no value there"
                               : " lies outside it, but f has a value there"));
    }
  }
}

// A closed form or a decimal of the report, at 50 digits: the exact key where it is a
// formula with a value, else the decimal key; nothing where both are null (±∞).
std::optional<High> ValueAt(const json& item, const char* decimal, const char* exact) {
  if (const std::optional<std::string> text = TextAt(item, exact)) {
    if (const std::optional<Expr> e = ReadPlainFormula(*text)) {
      if (const std::optional<BoundedValue> v = At(*e, 0)) return v->value;
    }
  }
  if (const std::optional<double> d = NumberAt(item, decimal)) return High(*d);
  return std::nullopt;
}

// Points inside a piece over ℝ: three of a bounded one (its midpoint among them); beyond
// a finite end of an unbounded one, 1/2, 3 and 100 times (1 + |end|) from it; three of
// moderate size on the whole line.
std::vector<High> InsidePiece(const std::optional<High>& a, const std::optional<High>& b) {
  if (a && b) {
    std::vector<High> t;
    for (const double share : {0.5, 0.2113248654, 0.7886751346})
      t.push_back(*a + (*b - *a) * share);
    return t;
  }
  if (!a && !b) return {High(-3.17), High(0.271), High(4.71)};
  const High end = a ? *a : *b;
  const int side = a ? 1 : -1;
  std::vector<High> t;
  for (const double step : {0.5, 3.0, 100.0}) t.push_back(end + side * step * (1 + abs(end)));
  return t;
}

// The sign of f, f' and f'' over ℝ (positive_real ... concave_down_real, where the report
// has them): confirmed at three points inside each piece at 50 digits; f is never 0 inside
// a piece of its sign, f' and f'' may be at a point (x³ at 0) but not at all three.
void CheckSignsOverR(const Expr& meant, const json& report, std::vector<std::string>& faults) {
  struct Key {
    const char* name;
    int order, sign;
  };
  for (const Key& k : {Key{"positive_real", 0, 1}, Key{"negative_real", 0, -1},
                       Key{"increasing_real", 1, 1}, Key{"decreasing_real", 1, -1},
                       Key{"concave_up_real", 2, 1}, Key{"concave_down_real", 2, -1}}) {
    for (const json& piece : List(report, k.name)) {
      const std::optional<High> a = ValueAt(piece, "from", "from_exact");
      const std::optional<High> b = ValueAt(piece, "to", "to_exact");
      if (a && b && !(*b > *a)) continue;
      const std::string what = std::string(k.name) + " (" + (a ? Show(double(*a)) : "-inf") + "; " +
                               (b ? Show(double(*b)) : "+inf") + ")";
      int zeros = 0;
      int looked = 0;
      for (const High& t : InsidePiece(a, b)) {
        High value;
        High noise;
        const High unit = 1 + abs(t);
        if (k.order == 0) {
          const std::optional<BoundedValue> v = At(meant, t);
          if (!v) continue;
          value = v->value;
          noise = v->VanishesAtHighPrecision() ? abs(value) : High(0);
        } else {
          const std::optional<Slope> d = k.order == 1
                                             ? CentralSlope(meant, t, High(1e-12) * unit)
                                             : SecondDifference(meant, t, High(1e-8) * unit);
          if (!d) continue;
          value = d->value;
          noise = d->noise;
        }
        ++looked;
        if (abs(value) <= noise) {
          ++zeros;
          if (k.order == 0)
            faults.push_back(what + ": f(" + Show(double(t)) + ") is 0 at 50 digits");
        } else if ((value > 0 ? 1 : -1) != k.sign) {
          faults.push_back(what + ": at " + Show(double(t)) + " the sign is the other (" +
                           Show(value) + ")");
          break;
        }
      }
      if (k.order > 0 && looked == 3 && zeros == 3) {
        faults.push_back(what + ": 0 at every point looked at");
      }
    }
  }
}

// The families of a periodic function's points (x = x₀ + k·T): each member at k = -3, 1
// and 7 is what its family says: f vanishes there (an exact x₀), has its extremum there
// (no greater, no less value at 10⁻⁶ of it, and its exact y), or changes concavity.
void CheckFamilies(const Expr& meant, const json& report, std::vector<std::string>& faults) {
  const auto it = report.find("families");
  if (it == report.end() || !it->is_object()) return;
  const std::optional<High> period = ValueAt(*it, "period", "period_exact");
  if (!period || !(*period > 0)) return;
  struct Kind {
    const char* name;
    int sign;  // extrema: +1 a maximum, -1 a minimum
  };
  for (const Kind& kind :
       {Kind{"zeros", 0}, Kind{"maxima", 1}, Kind{"minima", -1}, Kind{"inflections", 0}}) {
    for (const json& member : List(*it, kind.name)) {
      const std::optional<High> base = ValueAt(member, "x", "x_exact");
      if (!base) continue;
      const bool exact = TextAt(member, "x_exact").has_value();
      const std::optional<High> y = ValueAt(member, "y", "y_exact");
      for (const int k : {-3, 1, 7}) {
        const High x = *base + k * *period;
        const std::string what = std::string("families: ") + kind.name +
                                 " x = " + Show(double(*base)) + " + (" + std::to_string(k) + ")·T";
        const std::optional<BoundedValue> f = AtOrBeside(meant, x);
        if (!f) {
          faults.push_back(what + ": f has no value there");
          continue;
        }
        const High d = High(1e-6) * (1 + abs(x));
        if (std::string(kind.name) == "zeros") {
          if (exact && !f->VanishesAtHighPrecision()) {
            faults.push_back(what + ": f = " + Show(f->value) + " there, not 0");
          }
        } else if (std::string(kind.name) == "inflections") {
          const std::optional<int> left = CurvatureSign(meant, x - d, d);
          const std::optional<int> right = CurvatureSign(meant, x + d, d);
          if (left && right && *left != 0 && *left == *right) {
            faults.push_back(what + ": f'' has the same sign on both sides");
          }
        } else {
          for (const int side : {-1, 1}) {
            const std::optional<BoundedValue> v = At(meant, x + side * d);
            if (v && kind.sign * (v->value - f->value) > (v->error + f->error) * kHighUnit * 100) {
              faults.push_back(what + ": f(x " + (side > 0 ? "+" : "-") + " 10⁻⁶) lies beyond it");
              break;
            }
          }
          if (exact && y && TextAt(member, "y_exact") &&
              abs(*y - f->value) > High(1e-30) * (1 + abs(f->value))) {
            faults.push_back(what + ": y is " + Show(*y) + ", f there " + Show(f->value));
          }
        }
      }
    }
  }
}

}  // namespace

std::vector<std::string> FormulaFaults(const symbolic::Expr& meant, double from, double to,
                                       const json& report) {
  std::vector<std::string> faults;
  const std::vector<double> points = LookPoints(from, to - from);
  CheckDerivatives(meant, points, report, faults);
  CheckDomainReal(meant, points, report, faults);
  CheckSignsOverR(meant, report, faults);
  CheckFamilies(meant, report, faults);
  return faults;
}

}  // namespace curvatel::test
