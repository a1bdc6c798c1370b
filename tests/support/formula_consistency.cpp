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

}  // namespace

std::vector<std::string> FormulaFaults(const symbolic::Expr& meant, double from, double to,
                                       const json& report) {
  std::vector<std::string> faults;
  const std::vector<double> points = LookPoints(from, to - from);
  CheckDerivatives(meant, points, report, faults);
  CheckDomainReal(meant, points, report, faults);
  return faults;
}

}  // namespace curvatel::test
