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

// The zeros of a factor (a base with its exponent), when they have closed forms.
std::optional<std::vector<ExactNumber>> ZerosOf(const Expr& base) {
  if (const std::optional<RationalFunction> r = AsRationalFunction(base)) {
    return RealZeros(r->numerator);
  }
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
      return ZerosOf(base.args[0]);
    case Op::kPow:
      if (base.args[1].op == Op::kNumber) return ZerosOf(base.args[0]);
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

}  // namespace

std::optional<SignChart> MakeSignChart(const Expr& g, const RealDomain& d, ChartOf of,
                                       const std::string& resultLabel) {
  if (!d.solved) return std::nullopt;
  SignChart chart;
  std::vector<Expr> factors = g.op == Op::kMul ? g.args : std::vector<Expr>{g};
  std::vector<Expr> top;
  std::vector<Expr> bottom;
  double constant = 1;
  for (const Expr& f : factors) {
    if (IsConstant(f)) {
      const std::optional<double> v = ValueOf(f);
      if (v) constant *= *v;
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
      const std::optional<std::vector<ExactNumber>> z = ZerosOf(base);
      if (!z) return std::nullopt;
      columns.insert(columns.end(), z->begin(), z->end());
    }
  }
  for (const DomainPiece& p : d.pieces) {
    if (p.from) columns.push_back(*p.from);
    if (p.to) columns.push_back(*p.to);
  }
  std::sort(columns.begin(), columns.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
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
  const auto rowOf = [&](const Expr& f, const std::string& label, bool isResult) {
    ChartRow row;
    row.label = label;
    for (size_t i = 0; i <= n; ++i) {
      const bool in = InDomain(d, inner[i]);
      std::optional<double> v = in ? Evaluate(f, inner[i]) : std::nullopt;
      if (v && isResult) *v *= 1;
      row.cells.push_back(in ? SignOf(v) : "");
      if (i == n) break;
      const ExactNumber& c = chart.columns[i];
      if (!InDomain(d, c.approx)) {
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
  if (constant < 0) chart.factors.push_back(rowOf(Number(-1), "-1", false));
  for (const Expr& f : top) chart.factors.push_back(rowOf(f, Format(f, Notation::kUnicode), false));
  for (const Expr& f : bottom) {
    ChartRow row = rowOf(f, Format(f, Notation::kUnicode), false);
    for (size_t i = 1; i < row.cells.size(); i += 2) {
      if (row.cells[i] == "0") row.cells[i] = "×";
    }
    chart.factors.push_back(std::move(row));
  }
  chart.result = rowOf(g, resultLabel, true);
  chart.behaviour.label = of == ChartOf::kFirstDerivative    ? "f(x)"
                          : of == ChartOf::kSecondDerivative ? "f(x)"
                                                             : "";
  for (size_t i = 0; i < chart.result.cells.size(); ++i) {
    const std::string& s = chart.result.cells[i];
    std::string b;
    if (i % 2 == 0 && of == ChartOf::kFirstDerivative) b = s == "+" ? "↗" : s == "-" ? "↘" : "";
    if (i % 2 == 0 && of == ChartOf::kSecondDerivative) b = s == "+" ? "∪" : s == "-" ? "∩" : "";
    if (i % 2 == 1 && of != ChartOf::kFunction && s == "0" && i > 0 &&
        i + 1 < chart.result.cells.size()) {
      const std::string& l = chart.result.cells[i - 1];
      const std::string& r = chart.result.cells[i + 1];
      if (of == ChartOf::kFirstDerivative && l == "+" && r == "-") b = "max";
      if (of == ChartOf::kFirstDerivative && l == "-" && r == "+") b = "min";
      if (of == ChartOf::kSecondDerivative && !l.empty() && !r.empty() && l != r) b = "F";
    }
    chart.behaviour.cells.push_back(b);
  }
  return chart;
}

}  // namespace curvatel::symbolic
