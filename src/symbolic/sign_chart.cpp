// The signs are read at an inner point of each interval (no factor changes sign
// inside one, every zero being a column), the zeros and poles from the factors.
#include "symbolic/sign_chart.h"

#include <algorithm>
#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

// p and q of p·x + q, when e is that (p ≠ 0).
std::optional<std::pair<Rational, Rational>> Linear(const Expr& e) {
  const std::optional<RationalFunction> r = AsRationalFunction(e);
  if (!r || Degree(r->denominator) != 0 || Degree(r->numerator) != 1) return std::nullopt;
  const Rational d = r->denominator[0];
  return std::pair<Rational, Rational>{r->numerator[1] / d, r->numerator[0] / d};
}

ExactNumber Exact(const Expr& e) {
  const Expr s = Simplify(e);
  const std::optional<double> v = ValueOf(s);
  return {s, v ? *v : 0};
}

// The zeros of c + k·ln(p·x + q) or c + k·e^(p·x + q): a constant and one such term.
std::optional<std::vector<ExactNumber>> ZerosOfLogOrExp(const Expr& sum) {
  if (sum.op != Op::kAdd || sum.args.size() != 2 || sum.args[0].op != Op::kNumber) {
    return std::nullopt;
  }
  const Rational c = sum.args[0].value;
  const Expr& t = sum.args[1];
  Rational k = 1;
  const Expr* g = &t;
  if (t.op == Op::kMul && t.args.size() == 2 && t.args[0].op == Op::kNumber) {
    k = t.args[0].value;
    g = &t.args[1];
  }
  if (g->op != Op::kLn && g->op != Op::kExp) return std::nullopt;
  const auto line = Linear(g->args[0]);
  if (!line) return std::nullopt;
  const Rational level = -c / k;  // g(p·x + q) = level
  Expr inner;
  if (g->op == Op::kLn) {
    inner = Apply(Op::kExp, Number(level));
  } else {
    if (level <= 0) return std::vector<ExactNumber>{};
    inner = Apply(Op::kLn, Number(level));
  }
  const auto [p, q] = *line;
  return std::vector<ExactNumber>{Exact(Mul(Add(inner, Number(-q)), Number(1 / p)))};
}

// The zeros of sin(p·x + q) or cos(p·x + q) inside [a; b].
std::optional<std::vector<ExactNumber>> ZerosOfTrigonometric(const Expr& f, double a, double b) {
  const auto line = Linear(f.args[0]);
  if (!line) return std::nullopt;
  const auto [p, q] = *line;
  const Rational shift = f.op == Op::kCos ? Rational(1, 2) : Rational(0);
  // p·x + q = (k + shift)·π. The first k at high precision and as a whole number: a
  // double k above 2^53 would not move on ++k, and p·x + q may be that large.
  const HighPrecision pi = HighPi();
  const HighPrecision hp = HighValueOf(Number(p)).value_or(0);
  const HighPrecision hq = HighValueOf(Number(q)).value_or(0);
  const HighPrecision low = std::min(hp * a + hq, hp * b + hq) / pi - 2;
  const Integer k0 = boost::multiprecision::floor(low).convert_to<Integer>();
  std::vector<ExactNumber> zeros;
  for (int step = 0; step < 200; ++step) {
    // Placed at high precision first; the tree only for those inside [a; b].
    const Rational k = Rational(k0 + step) + shift;
    const double approx = static_cast<double>((HighValueOf(Number(k)).value_or(0) * pi - hq) / hp);
    if (approx < a - 1e-9 * (1 + std::fabs(a)) || approx > b + 1e-9 * (1 + std::fabs(b))) continue;
    // Its value in doubles from the high-precision one: (k·π - q)/p in doubles cancels.
    if (approx >= a && approx <= b) {
      zeros.push_back(
          {Simplify(Mul(Add(Mul(Number(k), ConstPi()), Number(-q)), Number(1 / p))), approx});
    }
    if (zeros.size() > 12) return std::nullopt;
  }
  std::sort(zeros.begin(), zeros.end(),
            [](const ExactNumber& x, const ExactNumber& y) { return x.approx < y.approx; });
  return zeros;
}

// The zeros of a factor (a base with its exponent), when they have closed forms; those of
// a periodic factor inside [a; b] only, which sets periodic.
std::optional<std::vector<ExactNumber>> ZerosOf(const Expr& base, double a, double b,
                                                bool& periodic) {
  if (const std::optional<RationalFunction> r = AsRationalFunction(base)) {
    return RealZeros(r->numerator);
  }
  if (base.op == Op::kSin || base.op == Op::kCos) {
    periodic = true;
    return ZerosOfTrigonometric(base, a, b);
  }
  if (base.op == Op::kAdd) return ZerosOfLogOrExp(base);
  switch (base.op) {
    case Op::kExp:
      return std::vector<ExactNumber>{};
    case Op::kLn:
      if (const auto r = AsRationalFunction(Simplify(Sub(base.args[0], Number(1))))) {
        return RealZeros(r->numerator);
      }
      return std::nullopt;
    case Op::kAbs:
    case Op::kArctan:
      return ZerosOf(base.args[0], a, b, periodic);
    case Op::kPow:
      if (base.args[1].op == Op::kNumber) return ZerosOf(base.args[0], a, b, periodic);
      return std::nullopt;
    default:
      if (IsConstant(base)) return std::vector<ExactNumber>{};
      return std::nullopt;
  }
}

// The poles of a factor that no condition of the domain lists (none for these forms).
std::string SignOf(const std::optional<double>& v) {
  if (!v) return "";
  if (*v > 0) return "+";
  if (*v < 0) return "-";
  return "0";
}

// The sign of f at x between two columns. A value that small in doubles may be rounding
// noise (x³/x² - x is 0, its doubles ±10⁻¹⁷): it is decided at 50 digits, 0 where it
// vanishes beside the size of its terms.
std::string SignBetween(const Expr& f, double x) {
  const std::optional<double> v = Evaluate(f, x);
  if (!v || std::fabs(*v) >= 1e-6) return SignOf(v);
  const std::optional<SizedValue> high = EvaluateSized(f, HighPrecision(x));
  if (!high) return SignOf(v);
  if (abs(high->value) <= TenTo(-30) * high->size) return "0";
  return high->value > 0 ? "+" : "-";
}

}  // namespace

std::optional<SignChart> MakeSignChart(const Expr& g, const RealDomain& d, ChartOf of,
                                       const std::string& resultLabel, double a, double b) {
  if (!d.solved) return std::nullopt;
  SignChart chart;
  std::vector<Expr> factors = g.op == Op::kMul ? g.args : std::vector<Expr>{g};
  std::vector<Expr> top;
  std::vector<Expr> bottom;
  std::vector<Expr> constants;
  for (const Expr& f : factors) {
    if (IsConstant(f)) {
      constants.push_back(f);
      continue;
    }
    if (f.op == Op::kPow && f.args[1].op == Op::kNumber && f.args[1].value < 0) {
      bottom.push_back(Simplify(Pow(f.args[0], Number(-f.args[1].value))));
    } else {
      top.push_back(f);
    }
  }
  std::vector<ExactNumber> columns;
  for (const std::vector<Expr>* list : {&top, &bottom}) {
    for (const Expr& f : *list) {
      const Expr base = f.op == Op::kPow && f.args[1].op == Op::kNumber ? f.args[0] : f;
      const std::optional<std::vector<ExactNumber>> z = ZerosOf(base, a, b, chart.overInterval);
      if (!z) return std::nullopt;
      columns.insert(columns.end(), z->begin(), z->end());
    }
  }
  for (const DomainPiece& p : d.pieces) {
    if (p.from) columns.push_back(*p.from);
    if (p.to) columns.push_back(*p.to);
  }
  // A periodic factor has its zeros shown inside [a; b] only: the chart is over [a; b],
  // whose ends are columns (whole numbers or small fractions only).
  if (chart.overInterval) {
    for (const double end : {a, b}) {
      const Rational r(static_cast<long>(std::llround(end * 1000)), 1000);
      if (static_cast<double>(r) != end) return std::nullopt;
      columns.push_back({Number(r), end});
    }
    std::erase_if(columns, [&](const ExactNumber& c) { return c.approx < a || c.approx > b; });
  }
  // Only the places in the domain or at a border of it: a zero of a factor where f is
  // not defined (x - 2 for √(x² - 4x + 3)) is no column.
  std::erase_if(columns, [&](const ExactNumber& c) {
    if (InDomain(d, c.approx)) return false;
    for (const DomainPiece& p : d.pieces) {
      if ((p.from && p.from->approx == c.approx) || (p.to && p.to->approx == c.approx))
        return false;
    }
    return true;
  });
  std::sort(columns.begin(), columns.end(),
            [](const ExactNumber& l, const ExactNumber& r) { return l.approx < r.approx; });
  for (const ExactNumber& c : columns) {
    if (chart.columns.empty() ||
        std::fabs(chart.columns.back().approx - c.approx) > 1e-12 * (1 + std::fabs(c.approx))) {
      chart.columns.push_back(c);
    }
  }
  const size_t n = chart.columns.size();
  if (n > 12) return std::nullopt;
  // Inner points of the intervals; the columns themselves.
  std::vector<double> inner;
  for (size_t i = 0; i <= n; ++i) {
    if (n == 0) {
      inner.push_back(0.5);
    } else if (i == 0) {
      inner.push_back(chart.columns[0].approx - 1);
    } else if (i == n) {
      inner.push_back(chart.columns[n - 1].approx + 1);
    } else {
      inner.push_back((chart.columns[i - 1].approx + chart.columns[i].approx) / 2);
    }
  }
  const auto inChart = [&](double x) {
    return InDomain(d, x) && (!chart.overInterval || (x >= a && x <= b));
  };
  const auto rowOf = [&](const Expr& f, const std::string& label, bool isResult) {
    ChartRow row;
    row.label = label;
    if (!isResult) row.factor = f;
    for (size_t i = 0; i <= n; ++i) {
      const bool in = inChart(inner[i]);
      row.cells.push_back(in ? SignBetween(f, inner[i]) : "");
      if (i == n) break;
      const ExactNumber& c = chart.columns[i];
      if (chart.overInterval && (i == 0 || i + 1 == n)) {
        row.cells.push_back("");  // the ends of [a; b]
        continue;
      }
      // The result has × where f is not defined; a factor shows its own sign or 0.
      if (isResult && !InDomain(d, c.approx)) {
        row.cells.push_back("×");
        continue;
      }
      const std::optional<HighPrecision> at = HighValueOf(c.value);
      const std::optional<HighPrecision> w = at ? EvaluateHigh(f, *at) : std::nullopt;
      if (!w) {
        row.cells.push_back("×");
      } else if (abs(*w) < TenTo(-30)) {
        row.cells.push_back("0");
      } else {
        row.cells.push_back(*w > 0 ? "+" : "-");
      }
    }
    return row;
  };
  // A negative constant factor has its row (-4); a positive one changes no sign.
  const Expr constant = Simplify(Mul(constants));
  const std::optional<double> c = ValueOf(constant);
  if (c && *c < 0) {
    chart.factors.push_back(rowOf(constant, Format(constant, Notation::kUnicode), false));
  }
  for (const Expr& f : top) chart.factors.push_back(rowOf(f, Format(f, Notation::kUnicode), false));
  for (const Expr& f : bottom)
    chart.factors.push_back(rowOf(f, Format(f, Notation::kUnicode), false));
  chart.result = rowOf(g, resultLabel, true);
  chart.behaviour.label = of == ChartOf::kFirstDerivative    ? "f(x)"
                          : of == ChartOf::kSecondDerivative ? "f(x)"
                                                             : "";
  for (size_t i = 0; i < chart.result.cells.size(); ++i) {
    const std::string& s = chart.result.cells[i];
    std::string mark;
    if (i % 2 == 0 && of == ChartOf::kFirstDerivative) mark = s == "+" ? "↗" : s == "-" ? "↘" : "";
    if (i % 2 == 0 && of == ChartOf::kSecondDerivative) mark = s == "+" ? "∪" : s == "-" ? "∩" : "";
    if (i % 2 == 1 && of != ChartOf::kFunction && s == "0" && i > 0 &&
        i + 1 < chart.result.cells.size()) {
      const std::string& l = chart.result.cells[i - 1];
      const std::string& r = chart.result.cells[i + 1];
      if (of == ChartOf::kFirstDerivative && l == "+" && r == "-") mark = "max";
      if (of == ChartOf::kFirstDerivative && l == "-" && r == "+") mark = "min";
      if (of == ChartOf::kSecondDerivative && !l.empty() && !r.empty() && l != r) mark = "F";
    }
    chart.behaviour.cells.push_back(mark);
  }
  return chart;
}

}  // namespace curvatel::symbolic
