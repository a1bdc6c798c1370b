// The consistency check (study_consistency.h), one procedure per part of the report.
//
// Precision of the report's decimals: every notable x is stated to 10⁻⁹ of the
// interval's width and written with 10 significant digits, so a decimal x lies within
// w = 2·10⁻⁹·width + 10⁻⁹·|x| of the place it names (twice both, for room); a decimal y
// is f at such an x, rounded to 10 digits in doubles. Exact values are checked at 50
// digits against the rounding bound of their own evaluation (bounded_value.h).
#include "support/study_consistency.h"

#include <algorithm>
#include <boost/math/special_functions/fpclassify.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "support/formula_consistency.h"
#include "support/high_probes.h"
#include "support/plain_formula.h"
#include "support/report_json.h"
#include "symbolic/evaluate.h"
#include "symbolic/parse.h"

namespace curvatel::test {
namespace {

using boost::multiprecision::abs;
using symbolic::Expr;

// Half a unit of the last digit of d as the shortest decimal that reads back as d
// (1.5707963 is π/2 stated to eight digits): how far an estimate so written may lie from
// what it estimates.
double LastDigit(double d) {
  char buffer[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, d);
    if (std::strtod(buffer, nullptr) == d) {
      const int exponent = d == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(d))));
      return 0.5 * std::pow(10.0, exponent - digits + 1);
    }
  }
  return 0;
}

// The number a text types for e (the first one the reading takes for e: at least nine
// decimals, within 5·10⁻⁹ of it), as the exact decimal it is; 2.718281828 where none.
symbolic::Rational TypedE(const std::string& text) {
  static const std::regex kNumber("[0-9]+\\.[0-9]{9,}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber);
       it != std::sregex_iterator(); ++it) {
    const std::string digits = it->str();
    const size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point) + digits.substr(point + 1);
    symbolic::Integer scale = 1;
    for (size_t k = point + 1; k < digits.size(); ++k) scale *= 10;
    const symbolic::Rational r(symbolic::Integer(whole), scale);
    if (std::fabs(static_cast<double>(r) - 2.718281828459045) <= 5e-9) return r;
  }
  return symbolic::Rational(2718281828, 1000000000);
}

class Checker {
 public:
  Checker(const Expr& meant, const symbolic::Rational& typedE, double from, double to,
          const json& report)
      : meant_(meant),
        typed_(WithTypedE(meant, typedE)),
        from_(from),
        to_(to),
        width_(to - from),
        report_(report) {
    scale_ = TypicalSize();
  }

  std::vector<std::string> Run() {
    try {
      RunAll();
    } catch (const Enough&) {
      faults_.push_back("... and not looked at further");
    }
    return std::move(faults_);
  }

 private:
  void RunAll() {
    CheckPlaces();
    CheckZeros();
    CheckSign();
    CheckSlopeSign("increasing", 1, +1);
    CheckSlopeSign("decreasing", 1, -1);
    CheckSlopeSign("concave_up", 2, +1);
    CheckSlopeSign("concave_down", 2, -1);
    CheckExtrema("maxima", +1);
    CheckExtrema("minima", -1);
    CheckMaximumIsNoMinimum();
    CheckInflections();
    CheckVertical();
    CheckAsymptotesAtInfinity();
    CheckYIntercept();
    CheckGaps();
    CheckKinds();
    CheckOneExactFormAPlace();
    for (std::string& f : FormulaFaults(meant_, from_, to_, report_)) Fault(std::move(f));
  }

  const Expr& meant_;
  const Expr typed_;
  double from_, to_, width_;
  const json& report_;
  double scale_ = 1;
  std::vector<std::string> faults_;

  // A report found wrong a hundred times is not looked at further, so that the check
  // of a report with thousands of points listed in noise stays quick.
  static constexpr size_t kEnough = 100;
  struct Enough {};
  void Fault(std::string line) {
    faults_.push_back(std::move(line));
    if (faults_.size() >= kEnough) throw Enough{};
  }

  // How far a decimal x of the report may lie from the place it names.
  double Room(double x) const { return 2e-9 * width_ + 1e-9 * std::fabs(x); }

  // The median |f| over the interval (at least 10⁻³⁰⁰), in doubles: the size against
  // which "f tends to 0" is judged.
  double TypicalSize() const {
    std::vector<double> sizes;
    for (int k = 0; k <= 400; ++k) {
      const std::optional<double> v = symbolic::Evaluate(typed_, from_ + width_ * k / 400);
      if (v) sizes.push_back(std::fabs(*v));
    }
    if (sizes.empty()) return 1;
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    return std::max(sizes[sizes.size() / 2], 1e-300);
  }

  // A closed form of the report: read, and its value; a fault where either fails.
  std::optional<BoundedValue> ExactValue(const json& item, const char* key,
                                         const std::string& what) {
    const std::optional<std::string> text = TextAt(item, key);
    if (!text) return std::nullopt;
    const std::optional<Expr> e = ReadPlainFormula(*text);
    if (!e) {
      Fault(what + ": " + key + " \"" + *text + "\" is no formula of the plain syntax");
      return std::nullopt;
    }
    const std::optional<BoundedValue> v = At(*e, 0);
    if (!v) Fault(what + ": " + key + " \"" + *text + "\" has no value");
    return v;
  }

  // An exact place beside its decimal: the same place within the decimal's room.
  void SamePlace(const BoundedValue& exact, double decimal, const std::string& what) {
    const double e = static_cast<double>(exact.value);
    if (!(std::fabs(e - decimal) <= Room(decimal))) {
      Fault(what + ": the exact value " + Show(e) + " is not the decimal " + Show(decimal));
    }
  }

  // The y a decimal x may have: f's values at x, x ± w/2, x ± w (as typed and as meant)
  // and the rounding of y itself to 10 digits and in doubles.
  struct Span {
    High low, high;
    bool any = false;
  };
  // f's values at x, x ± w/2, x ± w (both trees); with `closer`, also f's value at a
  // border of the domain in the window and, at an extremum (sign +1 for a maximum, -1
  // for a minimum), f's extreme value in the window, both found by searches.
  Span ValuesNear(double x, int extremum, bool closer) const {
    Span s;
    const auto take = [&s](const High& v, const High& noise) {
      if (!boost::math::isfinite(v) || !boost::math::isfinite(noise)) return;
      if (!s.any || v - noise < s.low) s.low = v - noise;
      if (!s.any || v + noise > s.high) s.high = v + noise;
      s.any = true;
    };
    const High w = Room(x);
    for (const Expr* f : {&typed_, &meant_}) {
      int defined = 0;
      for (int k = -2; k <= 2; ++k) {
        const std::optional<BoundedValue> v = At(*f, High(x) + w * k / 2);
        if (!v) continue;
        ++defined;
        take(v->value, v->DoubleNoise());
      }
      if (!closer) continue;
      if (defined < 5) {
        if (const std::optional<Border> b = BorderNear(*f, x, w)) {
          if (const std::optional<BoundedValue> v = At(*f, b->inside)) {
            take(v->value, v->DoubleNoise());
          }
        }
      }
      if (extremum != 0) {
        if (const std::optional<BoundedValue> e = ExtremeNear(*f, x, w, extremum)) {
          take(e->value, e->DoubleNoise());
        }
      }
    }
    return s;
  }
  // The searches only where the five points do not already show y.
  bool YFits(double x, double y, int extremum = 0) const {
    const High slack = High(1e-9) * std::fabs(y) + High(1e-300);
    for (const bool closer : {false, true}) {
      const Span s = ValuesNear(x, extremum, closer);
      if (s.any && High(y) >= s.low - slack && High(y) <= s.high + slack) return true;
    }
    return false;
  }

  // Every place lies in the interval; no zero, extremum or inflection where f has no
  // value (a pole, a point without value) nor two zeros at one place.
  void CheckPlaces() {
    struct Place {
      double x;
      std::string what;
    };
    std::vector<Place> points;
    for (const json& v : List(Member(report_, "asymptotes"), "vertical")) {
      if (v.is_number()) points.push_back({v.get<double>(), "vertical asymptote"});
    }
    for (const json& p : List(Member(report_, "domain"), "points")) {
      if (p.is_number()) points.push_back({p.get<double>(), "point without value"});
    }
    std::vector<Place> facts;
    for (const json& z : List(report_, "zeros")) {
      if (z.is_number()) facts.push_back({z.get<double>(), "zero"});
    }
    for (const char* list : {"maxima", "minima", "inflections"}) {
      for (const json& e : List(report_, list)) {
        if (const std::optional<double> x = NumberAt(e, "x")) facts.push_back({*x, list});
      }
    }
    for (const Place& f : facts) {
      if (!(f.x >= from_ - Room(f.x) && f.x <= to_ + Room(f.x))) {
        Fault(f.what + " " + Show(f.x) + " lies outside the interval");
      }
      for (const Place& p : points) {
        if (std::fabs(f.x - p.x) <= Room(f.x) + Room(p.x)) {
          Fault(f.what + " " + Show(f.x) + " is also a " + p.what);
        }
      }
    }
    const json& zeros = List(report_, "zeros");
    for (size_t i = 1; i < zeros.size(); ++i) {
      const double a = zeros[i - 1].get<double>();
      const double b = zeros[i].get<double>();
      if (!(b - a > Room(a))) Fault("zeros " + Show(a) + " and " + Show(b) + " are one place");
    }
  }

  // A zero is real: f changes sign across it or vanishes at 50 digits near it (a multiple
  // zero), or it is a border of the domain where f tends to 0. It is not a point of a
  // stretch where f is constant. Its exact form vanishes at 50 digits itself.
  void CheckZeros() {
    const json& zeros = List(report_, "zeros");
    const json& exact = List(report_, "zeros_exact");
    for (size_t i = 0; i < zeros.size(); ++i) {
      if (!zeros[i].is_number()) continue;
      const double z = zeros[i].get<double>();
      const High w = Room(z);
      const std::string what = "zero " + Show(z);
      const bool crossing = ChangesSignNear(typed_, z, w);
      if (!crossing && !VanishesNear(typed_, z, w) && !TendsToZeroAtBorder(typed_, z, w, scale_)) {
        const std::optional<BoundedValue> v = At(typed_, z);
        Fault(what + ": f keeps its sign and does not vanish within ±" + Show(double(w)) +
              " (f = " + (v ? Show(v->value) : std::string("no value")) + " there)");
      }
      if (ConstantAround(typed_, z, 16 * w)) Fault(what + ": f is constant around it");
      if (crossing) CheckNoPieceSpans(z, what);
      if (i >= exact.size() || !exact[i].is_string()) continue;
      const json item = {{"zeros_exact", exact[i]}};
      const std::optional<BoundedValue> e = ExactValue(item, "zeros_exact", what);
      if (!e) continue;
      SamePlace(*e, z, what);
      const std::optional<BoundedValue> f = At(meant_, e->value);
      const bool vanishes = f && f->VanishesAtHighPrecision();
      if (!vanishes &&
          !TendsToZeroAtBorder(meant_, e->value, High(1e-30) * (1 + abs(e->value)), scale_)) {
        Fault(what + ": f(" + exact[i].get<std::string>() +
              ") = " + (f ? Show(f->value) : std::string("no value")) + ", not 0 at 50 digits");
      }
    }
  }

  void CheckNoPieceSpans(double z, const std::string& what) {
    for (const json& p : List(report_, "sign")) {
      const std::optional<double> a = NumberAt(p, "from");
      const std::optional<double> b = NumberAt(p, "to");
      if (a && b && *a + 16 * Room(z) < z && z < *b - 16 * Room(z)) {
        Fault(what + ": f changes sign there, inside the sign piece (" + Show(*a) + "; " +
              Show(*b) + ")");
      }
    }
  }

  // Each sign piece: f has its sign at the midpoint and at two more points, never 0.
  void CheckSign() {
    double last = -HUGE_VAL;
    for (const json& p : List(report_, "sign")) {
      const std::optional<double> a = NumberAt(p, "from");
      const std::optional<double> b = NumberAt(p, "to");
      const std::optional<std::string> s = TextAt(p, "sign");
      if (!a || !b || !s) continue;
      const std::string what = "sign piece (" + Show(*a) + "; " + Show(*b) + ") " + *s;
      if (*a < last - Room(last)) Fault(what + " overlaps the piece before it");
      last = *b;
      const double room = Room(std::max(std::fabs(*a), std::fabs(*b)));
      if (!(*b - *a > 4 * room)) continue;
      const int sign = *s == "+" ? 1 : -1;
      int defined = 0;
      for (const double share : {0.5, 0.2113248654, 0.7886751346}) {
        const High t = High(*a) + (High(*b) - High(*a)) * share;
        const std::optional<BoundedValue> v = At(typed_, t);
        if (!v) continue;
        ++defined;
        const int found = SignOf(*v);
        if (found != sign) {
          Fault(what + ": f(" + Show(double(t)) + ") = " + Show(v->value) +
                (found == 0 ? ", 0 at 50 digits" : ", of the other sign"));
          break;
        }
      }
      if (defined == 0) Fault(what + ": f has no value at the points looked at");
    }
  }

  // Each interval of monotony (order 1) or concavity (order 2): f' or f'' has its sign
  // at the midpoint and at two more points, or is 0 there (x³ increases through 0, where
  // f' = 0), but not 0 at all three, where f is constant or linear. The differences are
  // taken at a billionth (f') or a millionth (f'') of the interval, far inside it.
  void CheckSlopeSign(const char* list, int order, int sign) {
    for (const json& p : List(report_, list)) {
      const std::optional<double> a = NumberAt(p, "from");
      const std::optional<double> b = NumberAt(p, "to");
      if (!a || !b) continue;
      const double room = Room(std::max(std::fabs(*a), std::fabs(*b)));
      if (!(*b - *a > 4 * room)) continue;
      const std::string what = std::string(list) + " on (" + Show(*a) + "; " + Show(*b) + ")";
      const High length = High(*b) - High(*a);
      int zeros = 0;
      int looked = 0;
      for (const double share : {0.5, 0.2113248654, 0.7886751346}) {
        const High t = High(*a) + length * share;
        const std::optional<Slope> d = order == 1 ? CentralSlope(typed_, t, length * 1e-9)
                                                  : SecondDifference(typed_, t, length * 1e-6);
        if (!d) continue;
        ++looked;
        if (abs(d->value) <= d->noise) {
          ++zeros;
        } else if ((d->value > 0 ? 1 : -1) != sign) {
          Fault(what + ": " + (order == 1 ? "f'" : "f''") + "(" + Show(double(t)) +
                ") = " + Show(d->value) + ", of the other sign");
          return;
        }
      }
      if (looked == 3 && zeros == 3) {
        Fault(what + ": " + (order == 1 ? "f'" : "f''") + " is 0 at every point looked at");
      }
    }
  }

  // An extremum: f there is y; it is no lower (higher) than f on either side of it; an
  // absolute one is no lower than f anywhere in the interval; its exact x is a point
  // where f' = 0, or f has no derivative, or the domain ends, and its exact y is f there.
  void CheckExtrema(const char* list, int sign) {
    const char* kind = sign > 0 ? "maximum" : "minimum";
    for (const json& e : List(report_, list)) {
      const std::optional<double> x = NumberAt(e, "x");
      const std::optional<double> y = NumberAt(e, "y");
      if (!x || !y) continue;
      const std::string what = std::string(kind) + " (" + Show(*x) + "; " + Show(*y) + ")";
      if (!YFits(*x, *y, sign)) Fault(what + ": f there is not y");
      CheckExtremeAround(typed_, *x, 16 * Room(*x), sign, what);
      if (e.value("absolute", false)) CheckAbsolute(*y, sign, what);
      CheckExactPoint(e, *x, *y, sign, what, [&](const High& xe, const std::string& exactWhat) {
        const ExtremumShape shape = ShapeAt(meant_, xe, High(1e-20) * (1 + abs(xe)));
        if (shape == ExtremumShape::kSloped) {
          Fault(exactWhat + ": f' is not 0 there and f has a derivative");
        }
        CheckExtremeAround(meant_, xe, High(1e-12) * (1 + abs(xe)), sign, exactWhat);
      });
    }
  }

  void CheckExtremeAround(const Expr& f, const High& x, const High& d, int sign,
                          const std::string& what) {
    std::optional<BoundedValue> centre = At(f, x);
    for (int k = 1; k <= 4 && !centre; ++k) centre = At(f, x + (k % 2 ? 1 : -1) * d / 64);
    if (!centre) {
      Fault(what + ": f has no value there");
      return;
    }
    for (const int side : {-1, 1}) {
      const High t = x + side * d;
      const std::optional<BoundedValue> v = At(f, t);
      if (!v) continue;
      const High noise = (v->error + centre->error) * kHighUnit * 100;
      if (sign * (v->value - centre->value) > noise) {
        Fault(what + ": f(" + Show(double(t)) + ") = " + Show(v->value) + " lies beyond it");
        return;
      }
    }
  }

  void CheckAbsolute(double y, int sign, const std::string& what) {
    for (int k = 0; k <= 1000; ++k) {
      const double t = from_ + width_ * k / 1000;
      const std::optional<double> v = symbolic::Evaluate(typed_, t);
      if (!v || !(sign * (*v - y) > 1e-9 * std::fabs(y))) continue;
      // In doubles the sample may be noise; at 50 digits it decides.
      const std::optional<BoundedValue> high = At(typed_, t);
      if (high && sign * (high->value - y) > High(1e-9) * std::fabs(y) + high->DoubleNoise()) {
        Fault(what + ": said absolute, but f(" + Show(t) + ") = " + Show(high->value));
        return;
      }
    }
  }

  // The exact x and y of an extremum or an inflection: each the decimal beside it, y
  // the value of f at x at 50 digits; then the point's own test at the exact x.
  template <typename Test>
  void CheckExactPoint(const json& item, double x, double y, int extremum, const std::string& what,
                       Test test) {
    const std::optional<BoundedValue> xe = ExactValue(item, "x_exact", what);
    const std::optional<BoundedValue> ye = ExactValue(item, "y_exact", what);
    if (ye && !YFits(xe ? double(xe->value) : x, static_cast<double>(ye->value), extremum)) {
      if (!(abs(ye->value - y) <= High(1e-9) * std::fabs(y) + High(1e-300))) {
        Fault(what + ": the exact y " + Show(ye->value) + " is not the decimal y");
      }
    }
    if (!xe) return;
    SamePlace(*xe, x, what);
    const std::string exactWhat = what + " at x = " + item["x_exact"].get<std::string>();
    const std::optional<BoundedValue> f = AtOrBeside(meant_, xe->value);
    if (!f) {
      Fault(exactWhat + ": f has no value there");
      return;
    }
    if (ye && abs(ye->value - f->value) > (ye->error + f->error) * kHighUnit * 100) {
      Fault(exactWhat + ": y_exact is " + Show(ye->value) + ", f there " + Show(f->value));
    }
    test(xe->value, exactWhat);
  }

  // A maximum and a minimum at one place only where f is constant there.
  void CheckMaximumIsNoMinimum() {
    for (const json& a : List(report_, "maxima")) {
      for (const json& b : List(report_, "minima")) {
        const std::optional<double> xa = NumberAt(a, "x");
        const std::optional<double> xb = NumberAt(b, "x");
        if (!xa || !xb || std::fabs(*xa - *xb) > Room(*xa) + Room(*xb)) continue;
        if (!ConstantAround(typed_, *xa, 16 * Room(*xa))) {
          Fault("x = " + Show(*xa) + " is both a maximum and a minimum");
        }
      }
    }
  }

  // An inflection: f'' has opposite signs on its two sides (not 0 on both), there and
  // at its exact x; y is f there.
  void CheckInflections() {
    for (const json& i : List(report_, "inflections")) {
      const std::optional<double> x = NumberAt(i, "x");
      const std::optional<double> y = NumberAt(i, "y");
      if (!x || !y) continue;
      const std::string what = "inflection (" + Show(*x) + "; " + Show(*y) + ")";
      if (!YFits(*x, *y)) Fault(what + ": f there is not y");
      CheckConcavityChanges(typed_, *x, {16 * Room(*x)}, what);
      CheckExactPoint(i, *x, *y, 0, what, [&](const High& xe, const std::string& exactWhat) {
        const High unit = 1 + abs(xe);
        CheckConcavityChanges(meant_, xe, {High(1e-9) * unit, High(1e-7) * unit, High(1e-5) * unit},
                              exactWhat);
      });
    }
  }

  // At the first distance where the sign of f'' is decided on both sides.
  void CheckConcavityChanges(const Expr& f, const High& x, std::initializer_list<High> distances,
                             const std::string& what) {
    for (const High& d : distances) {
      const std::optional<int> left = CurvatureSign(f, x - d, d);
      const std::optional<int> right = CurvatureSign(f, x + d, d);
      if (!left || !right) return;
      if (*left == 0 && *right == 0) {
        Fault(what + ": f'' is 0 on both sides (at ±" + Show(double(d)) + ")");
        return;
      }
      if (*left == 0 || *right == 0) continue;
      if (*left == *right) {
        Fault(what + ": f'' has the same sign on both sides (at ±" + Show(double(d)) + ")");
      }
      return;
    }
  }

  // A vertical asymptote: |f| grows without bound toward it, toward its exact x too;
  // each listed once.
  void CheckVertical() {
    const json& asymptotes = Member(report_, "asymptotes");
    const json& vertical = List(asymptotes, "vertical");
    const json& exact = List(asymptotes, "vertical_exact");
    for (size_t i = 0; i < vertical.size(); ++i) {
      if (!vertical[i].is_number()) continue;
      const double v = vertical[i].get<double>();
      const std::string what = "vertical asymptote x = " + Show(v);
      if (i > 0 && vertical[i - 1].is_number() &&
          std::fabs(v - vertical[i - 1].get<double>()) <= Room(v)) {
        Fault(what + " is listed twice");
      }
      const High r = 10 * Room(v);
      if (!GrowsToward(typed_, v, {100 * r, 10 * r, r})) {
        Fault(what + ": |f| does not grow without bound toward it");
      }
      if (i >= exact.size() || !exact[i].is_string()) continue;
      const json item = {{"vertical_exact", exact[i]}};
      const std::optional<BoundedValue> e = ExactValue(item, "vertical_exact", what);
      if (!e) continue;
      SamePlace(*e, v, what);
      const High unit = 1 + abs(e->value);
      // Not nearer than 10⁻¹⁶: a divisor that cancels to (x - a)² is then 10⁻³², well
      // above the rounding of its terms.
      if (!GrowsToward(meant_, e->value,
                       {High(1e-8) * unit, High(1e-12) * unit, High(1e-16) * unit})) {
        Fault(what + ": |f| does not grow without bound toward " + exact[i].get<std::string>());
      }
    }
  }

  // One asymptote a side at most, horizontal or oblique; each exact form the decimal
  // beside it (a limit is stated to 10⁻⁸ of its size, 10⁻¹² near 0).
  void CheckAsymptotesAtInfinity() {
    const json& asymptotes = Member(report_, "asymptotes");
    int count[2] = {0, 0};
    const auto close = [](const BoundedValue& e, double d) {
      return std::fabs(static_cast<double>(e.value) - d) <=
             LastDigit(d) + 1e-8 * std::fabs(d) + 1e-12;
    };
    for (const char* kind : {"horizontal", "oblique"}) {
      for (const json& a : List(asymptotes, kind)) {
        const std::string side = a.value("side", std::string());
        const std::string what = std::string(kind) + " asymptote at " + side;
        if (++count[side == "+inf"] == 2) Fault("two asymptotes at " + side);
        for (const auto& [decimal, exactKey] :
             {std::pair{"y", "y_exact"}, std::pair{"m", "m_exact"}, std::pair{"q", "q_exact"}}) {
          const std::optional<double> d = NumberAt(a, decimal);
          const std::optional<BoundedValue> e = ExactValue(a, exactKey, what);
          if (d && e && !close(*e, *d)) {
            Fault(what + ": " + exactKey + " " + Show(e->value) + " is not " + decimal + " " +
                  Show(*d));
          }
        }
        if (std::string(kind) == "horizontal") CheckApproached(a, side == "+inf" ? 1 : -1, what);
      }
    }
  }

  // f approaches a horizontal asymptote's y: at 10⁶, 10⁹ and 10¹² on its side (at 50
  // digits, without the range of doubles) f - y is within 10⁻⁸ of y's size at the
  // last, or shrinks at each and by a quarter at least over the three (2/ln(x² + 1)
  // approaches 0 so slowly, by half).
  void CheckApproached(const json& asymptote, int side, const std::string& what) {
    const std::optional<BoundedValue> exact = ExactValue(asymptote, "y_exact", what);
    const std::optional<double> decimal = NumberAt(asymptote, "y");
    if (!exact && !decimal) return;
    const High y = exact ? exact->value : High(*decimal);
    const Expr& f = exact ? meant_ : typed_;
    const High room = High(exact ? 0.0 : LastDigit(*decimal)) + High(1e-8) * (1 + abs(y));
    High gap[3];
    int k = 0;
    for (const double far : {1e6, 1e9, 1e12}) {
      const std::optional<BoundedValue> v = At(f, High(side * far));
      if (!v || !boost::math::isfinite(v->value)) return;
      gap[k++] = abs(v->value - y);
    }
    if (gap[2] <= room) return;
    if (gap[1] < gap[0] && gap[2] < gap[1] && gap[2] <= gap[0] * 3 / 4) return;
    Fault(what + ": f does not approach " + Show(static_cast<double>(y)) + " (f - y is " +
          Show(gap[0]) + ", " + Show(gap[1]) + ", " + Show(gap[2]) + " at 10^6, 10^9, 10^12)");
  }

  // The y-intercept is f(0) wherever 0 lies in the interval and f has a value there.
  void CheckYIntercept() {
    if (!(from_ <= 0 && 0 <= to_)) return;
    const std::optional<double> y = NumberAt(report_, "y_intercept");
    const std::optional<double> inDoubles = symbolic::Evaluate(typed_, 0);
    if (!y) {
      if (inDoubles && report_.contains("y_intercept")) {
        Fault("no y-intercept, though f(0) = " + Show(*inDoubles));
      }
      return;
    }
    // At x = 0 itself: y is f(0) in doubles, rounded to 10 digits.
    const std::optional<BoundedValue> typed = At(typed_, 0);
    if (!typed ||
        abs(typed->value - *y) > High(1e-9) * std::fabs(*y) + typed->DoubleNoise() + High(1e-300)) {
      Fault("y-intercept " + Show(*y) + ": f(0) is not that");
    }
    const std::optional<BoundedValue> e = ExactValue(report_, "y_intercept_exact", "y-intercept");
    const std::optional<BoundedValue> f = At(meant_, 0);
    if (e && f && abs(e->value - f->value) > (e->error + f->error) * kHighUnit * 100) {
      Fault("y-intercept: the exact " + Show(e->value) + " is not f(0) = " + Show(f->value));
    }
  }

  // Inside a gap of the domain f has no value. A value that the program's own numbers
  // cannot hold (a power that underflows to 0 before a division or a logarithm, as in
  // 4/(-1696)^(-23)) is no value in the language's meaning, so a gap is only wrong where
  // f has a value in doubles as well as at 50 digits.
  void CheckGaps() {
    for (const json& g : List(Member(report_, "domain"), "gaps")) {
      const std::optional<double> a = NumberAt(g, "from");
      const std::optional<double> b = NumberAt(g, "to");
      if (!a || !b || !(*b - *a > 4 * Room(std::max(std::fabs(*a), std::fabs(*b))))) continue;
      const High middle = (High(*a) + High(*b)) / 2;
      const std::optional<BoundedValue> v = At(typed_, middle);
      if (v && symbolic::Evaluate(typed_, static_cast<double>(middle))) {
        Fault("gap (" + Show(*a) + "; " + Show(*b) + "): f(" + Show(double(middle)) +
              ") = " + Show(v->value));
      }
    }
  }

  // A place with an exact form in two lists (a zero that is also a minimum, an
  // inflection at a zero) has one number for it in both.
  void CheckOneExactFormAPlace() {
    struct Exact {
      double x;
      High value;
      std::string text;
    };
    std::vector<Exact> forms;
    const json& zeros = List(report_, "zeros");
    const json& zerosExact = List(report_, "zeros_exact");
    for (size_t i = 0; i < zeros.size() && i < zerosExact.size(); ++i) {
      if (!zeros[i].is_number() || !zerosExact[i].is_string()) continue;
      const std::optional<Expr> e = ReadPlainFormula(zerosExact[i].get<std::string>());
      if (const std::optional<BoundedValue> v = e ? At(*e, 0) : std::nullopt) {
        forms.push_back({zeros[i].get<double>(), v->value, zerosExact[i].get<std::string>()});
      }
    }
    for (const char* list : {"maxima", "minima", "inflections"}) {
      for (const json& item : List(report_, list)) {
        const std::optional<double> x = NumberAt(item, "x");
        const std::optional<std::string> text = TextAt(item, "x_exact");
        const std::optional<Expr> e = text ? ReadPlainFormula(*text) : std::nullopt;
        const std::optional<BoundedValue> v = e ? At(*e, 0) : std::nullopt;
        if (x && v) forms.push_back({*x, v->value, *text});
      }
    }
    for (size_t i = 0; i < forms.size(); ++i) {
      for (size_t j = i + 1; j < forms.size(); ++j) {
        const Exact& a = forms[i];
        const Exact& b = forms[j];
        if (std::fabs(a.x - b.x) > Room(a.x) + Room(b.x)) continue;
        if (abs(a.value - b.value) > High(1e-40) * (1 + abs(a.value))) {
          Fault("x = " + Show(a.x) + " is " + a.text + " in one list and " + b.text +
                " in another");
        }
      }
    }
  }

  // A place named a corner in one list and a cusp in another (the kinds of the extrema
  // and the points without derivative, where the report gives them).
  void CheckKinds() {
    struct Named {
      double x;
      std::string kind;
    };
    std::vector<Named> named;
    for (const char* list : {"maxima", "minima", "kinks", "inflections"}) {
      for (const json& e : List(report_, list)) {
        const std::optional<double> x = NumberAt(e, "x");
        const std::optional<std::string> kind = TextAt(e, "kind");
        if (!x || !kind) continue;
        if (kind->find("cusp") != std::string::npos || kind->find("cuspide") != std::string::npos) {
          named.push_back({*x, "cusp"});
        } else if (kind->find("corner") != std::string::npos ||
                   kind->find("angoloso") != std::string::npos) {
          named.push_back({*x, "corner"});
        }
      }
    }
    for (size_t i = 0; i < named.size(); ++i) {
      for (size_t j = i + 1; j < named.size(); ++j) {
        if (named[i].kind != named[j].kind &&
            std::fabs(named[i].x - named[j].x) <= Room(named[i].x) + Room(named[j].x)) {
          Fault("x = " + Show(named[i].x) + " is named both a " + named[i].kind + " and a " +
                named[j].kind);
        }
      }
    }
  }
};

}  // namespace

std::vector<std::string> ConsistencyFaults(const std::string& functionText, double from, double to,
                                           const std::string& studyJson) {
  const json parsed = json::parse(studyJson, nullptr, false);
  if (parsed.is_discarded()) return {"the report is not JSON"};
  const json& report = parsed.is_array() && parsed.size() == 1 ? parsed[0] : parsed;
  if (!report.is_object()) return {"the report is not one study's object"};
  const symbolic::Parsed f = symbolic::ParseFunction(functionText);
  if (!f.tree) return {};
  return Checker(*f.tree, TypedE(functionText), from, to, report).Run();
}

}  // namespace curvatel::test
