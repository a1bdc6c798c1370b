// The conditions come from the tree as written: a divisor (a power with a negative
// exponent) is not 0, the base of a fractional power (a root) is not negative, or
// positive for a negative exponent, the argument of ln is positive, the base of a
// power with x in the exponent is positive; a constant base 0 wants a positive exponent,
// a negative one a whole exponent. Solving: every breakpoint (a zero of a
// condition's numerator or denominator) splits ℝ into points and open intervals; each
// is in the domain when every condition holds at it, tested at 50 digits at the points
// and at an inner point of the intervals, where no condition changes sign.
#include "symbolic/domain.h"

#include <algorithm>
#include <cmath>

#include "symbolic/evaluate.h"
#include "symbolic/format.h"
#include "symbolic/polynomial.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

void Collect(const Expr& e, std::vector<Condition>& out) {
  for (const Expr& a : e.args) Collect(a, out);
  if (IsConstant(e)) return;
  const auto add = [&](const Expr& operand, Relation r) {
    Condition c{Simplify(operand), r};
    for (const Condition& d : out) {
      if (d.operand == c.operand && d.relation == c.relation) return;
    }
    out.push_back(std::move(c));
  };
  if (e.op == Op::kPow) {
    const Expr& b = e.args[0];
    // A constant exponent is read as the number it is: (1/2) in parentheses is one half,
    // (2/2) is 1.
    const Expr n = IsConstant(e.args[1]) ? Simplify(e.args[1]) : e.args[1];
    if (IsConstant(b)) {
      // x only in the exponent: a positive base has every power, the base 0 only the
      // positive ones, a negative base only the whole ones.
      const std::optional<double> base = ValueOf(b);
      if (!base || *base > 0) return;
      add(n, *base == 0 ? Relation::kPositive : Relation::kWhole);
      return;
    }
    if (n.op == Op::kNumber) {
      if (IsInteger(n.value)) {
        if (n.value < 0) add(b, Relation::kNotZero);
      } else {
        add(b, n.value > 0 ? Relation::kNotNegative : Relation::kPositive);
      }
    } else if (IsConstant(n)) {
      // An irrational exponent is never whole: a root of the base, as for a fraction.
      const std::optional<double> v = ValueOf(n);
      add(b, v && *v > 0 ? Relation::kNotNegative : Relation::kPositive);
    } else {
      add(b, Relation::kPositive);
    }
  } else if (e.op == Op::kLn) {
    add(e.args[0], Relation::kPositive);
  }
}

// The operand whose sign decides a condition, when it is a rational function: ln(u) and
// √u as u - 1 and u.
std::optional<RationalFunction> Decisive(const Expr& operand) {
  if (operand.op == Op::kLn) {
    return AsRationalFunction(Simplify(Sub(operand.args[0], Number(1))));
  }
  // A root u^p (p > 0) changes sign and vanishes where u does: √u ≠ 0 is decided by u,
  // as √u ≥ 0 is.
  if (operand.op == Op::kPow && operand.args[1].op == Op::kNumber && operand.args[1].value > 0 &&
      !IsInteger(operand.args[1].value)) {
    return AsRationalFunction(operand.args[0]);
  }
  return AsRationalFunction(operand);
}

// Whether the operand is positive wherever it has a value, from the ranges of its parts.
bool AlwaysPositive(const Expr& e) {
  switch (e.op) {
    case Op::kNumber:
      return e.value > 0;
    case Op::kE:
    case Op::kPi:
    case Op::kExp:
      return true;
    case Op::kAdd: {
      bool strict = false;
      for (const Expr& t : e.args) {
        if (AlwaysPositive(t)) {
          strict = true;
          continue;
        }
        if (!(t.op == Op::kPow && t.args[1].op == Op::kNumber && IsInteger(t.args[1].value) &&
              numerator(t.args[1].value) % 2 == 0) &&
            t.op != Op::kAbs) {
          return false;
        }
      }
      return strict;
    }
    case Op::kMul:
      for (const Expr& f : e.args) {
        if (!AlwaysPositive(f)) return false;
      }
      return true;
    default:
      return false;
  }
}

bool Holds(const Condition& c, const std::optional<HighPrecision>& v) {
  if (!v) return false;
  const HighPrecision tiny = TenTo(-40);
  switch (c.relation) {
    case Relation::kNotZero:
      return abs(*v) > tiny;
    case Relation::kPositive:
      return *v > tiny;
    case Relation::kNotNegative:
      return *v >= -tiny;
    case Relation::kWhole:
      return false;
  }
  return false;
}

std::string EndText(const ExactNumber& n) {
  return Format(n.value, Notation::kUnicode);
}

// Whether a part of e without x has no value at 50 digits.
bool ConstantWithoutValue(const Expr& e) {
  if (IsConstant(e)) return !HighValueOf(e).has_value();
  for (const Expr& a : e.args) {
    if (ConstantWithoutValue(a)) return true;
  }
  return false;
}

// The condition that the innermost part of e without a value breaks, as the conditions
// of existence write it (0 ≠ 0 for x/0 and 0^0, -1 ≥ 0 for √(-1), 0 > 0 for ln 0).
std::optional<Condition> BrokenCondition(const Expr& e) {
  for (const Expr& a : e.args) {
    if (std::optional<Condition> c = BrokenCondition(a)) return c;
  }
  if (!IsConstant(e) || HighValueOf(e)) return std::nullopt;
  if (e.op == Op::kLn) return Condition{Simplify(e.args[0]), Relation::kPositive};
  if (e.op == Op::kPow && e.args[1].op == Op::kNumber && !IsInteger(e.args[1].value)) {
    return Condition{Simplify(e.args[0]), Relation::kNotNegative};
  }
  if (e.op == Op::kPow) return Condition{Simplify(e.args[0]), Relation::kNotZero};
  return std::nullopt;
}

}  // namespace

std::string ConditionText(const Condition& c) {
  const char* relation = c.relation == Relation::kNotZero       ? " ≠ 0"
                         : c.relation == Relation::kPositive    ? " > 0"
                         : c.relation == Relation::kNotNegative ? " ≥ 0"
                                                                : " ∈ ℤ";
  return Format(c.operand, Notation::kUnicode) + relation + (c.always ? " (sempre vera)" : "");
}

RealDomain FindRealDomain(const Expr& f) {
  RealDomain d;
  // A part without x that has no value (x/0, 0^0, ln(0)) leaves f without a value
  // anywhere: its conditions are about no x, and the domain is empty.
  if (ConstantWithoutValue(f)) {
    if (std::optional<Condition> c = BrokenCondition(f)) d.conditions.push_back(std::move(*c));
    d.solved = true;
    return d;
  }
  Collect(f, d.conditions);
  for (Condition& c : d.conditions) {
    // ≥ 0 holds for an even power or an absolute value as well (x² ≥ 0).
    const Expr& u = c.operand;
    const bool evenPower = u.op == Op::kPow && u.args[1].op == Op::kNumber &&
                           IsInteger(u.args[1].value) && numerator(u.args[1].value) % 2 == 0 &&
                           u.args[1].value > 0;
    c.always = AlwaysPositive(u) ||
               (c.relation == Relation::kNotNegative && (evenPower || u.op == Op::kAbs));
  }
  std::vector<ExactNumber> breaks;
  for (const Condition& c : d.conditions) {
    // The whole numbers are no union of intervals: the conditions stand unsolved.
    if (c.relation == Relation::kWhole) return d;
    const std::optional<RationalFunction> r = Decisive(c.operand);
    if (!r) {
      if (AlwaysPositive(c.operand)) continue;
      return d;
    }
    for (const Poly* p : {&r->numerator, &r->denominator}) {
      const std::optional<std::vector<ExactNumber>> zeros = RealZeros(*p);
      if (!zeros) return d;
      breaks.insert(breaks.end(), zeros->begin(), zeros->end());
    }
  }
  std::sort(breaks.begin(), breaks.end(),
            [](const ExactNumber& a, const ExactNumber& b) { return a.approx < b.approx; });
  std::vector<ExactNumber> points;
  for (const ExactNumber& b : breaks) {
    if (points.empty() ||
        std::fabs(points.back().approx - b.approx) > 1e-12 * (1 + std::fabs(b.approx))) {
      points.push_back(b);
    }
  }
  const auto holdsAt = [&](const HighPrecision& x) {
    for (const Condition& c : d.conditions) {
      // A root that must not be 0 is tested on its base: the root of the rounding of 0
      // is far from 0 (√(10⁻⁵¹) = 3·10⁻²⁶).
      const Expr& u = c.operand;
      const bool root = c.relation == Relation::kNotZero && u.op == Op::kPow &&
                        u.args[1].op == Op::kNumber && u.args[1].value > 0 &&
                        !IsInteger(u.args[1].value);
      if (!Holds(c, EvaluateHigh(root ? u.args[0] : u, x))) return false;
    }
    return true;
  };
  // Regions: interval 0, point 0, interval 1, ..., point n-1, interval n.
  const size_t n = points.size();
  std::vector<bool> in(2 * n + 1);
  for (size_t i = 0; i <= n; ++i) {
    double inner;
    if (n == 0) {
      inner = 0.5;
    } else if (i == 0) {
      inner = points[0].approx - 1;
    } else if (i == n) {
      inner = points[n - 1].approx + 1;
    } else {
      inner = (points[i - 1].approx + points[i].approx) / 2;
    }
    in[2 * i] = holdsAt(HighPrecision(inner));
    if (i < n) {
      const std::optional<HighPrecision> at = HighValueOf(points[i].value);
      in[2 * i + 1] = at && holdsAt(*at);
    }
  }
  // Merged into pieces.
  for (size_t k = 0; k < in.size();) {
    if (!in[k]) {
      ++k;
      continue;
    }
    DomainPiece piece;
    const size_t start = k;
    while (k < in.size() && in[k]) ++k;
    const size_t end = k - 1;
    // start/end are regions: even = interval i = k/2, odd = point (k-1)/2.
    if (start % 2 == 0) {
      if (start > 0) piece.from = points[start / 2 - 1];
    } else {
      piece.from = points[(start - 1) / 2];
      piece.fromClosed = true;
    }
    if (end % 2 == 0) {
      if (end / 2 < n) piece.to = points[end / 2];
    } else {
      piece.to = points[(end - 1) / 2];
      piece.toClosed = true;
    }
    d.pieces.push_back(piece);
  }
  d.solved = true;
  return d;
}

std::string DomainText(const RealDomain& d) {
  if (!d.solved) return "";
  if (d.pieces.empty()) return "D = ∅";
  // ℝ without single points: every piece open, ends meeting.
  bool punctured = !d.pieces.front().from && !d.pieces.back().to;
  for (size_t i = 0; i + 1 < d.pieces.size() && punctured; ++i) {
    punctured = d.pieces[i].to && d.pieces[i + 1].from &&
                d.pieces[i].to->approx == d.pieces[i + 1].from->approx;
  }
  if (punctured) {
    if (d.pieces.size() == 1) return "D = ℝ";
    std::string s = "D = ℝ \\ {";
    for (size_t i = 0; i + 1 < d.pieces.size(); ++i) {
      if (i > 0) s += "; ";
      s += EndText(*d.pieces[i].to);
    }
    return s + "}";
  }
  std::string s = "D = ";
  for (size_t i = 0; i < d.pieces.size(); ++i) {
    const DomainPiece& p = d.pieces[i];
    if (i > 0) s += " ∪ ";
    if (p.from && p.to && p.from->approx == p.to->approx) {
      s += "{" + EndText(*p.from) + "}";
      continue;
    }
    s += p.fromClosed ? "[" : "(";
    s += p.from ? EndText(*p.from) : "-∞";
    s += "; ";
    s += p.to ? EndText(*p.to) : "+∞";
    s += p.toClosed ? "]" : ")";
  }
  return s;
}

bool InDomain(const RealDomain& d, double x) {
  for (const DomainPiece& p : d.pieces) {
    const bool afterFrom = !p.from || x > p.from->approx || (p.fromClosed && x == p.from->approx);
    const bool beforeTo = !p.to || x < p.to->approx || (p.toClosed && x == p.to->approx);
    if (afterFrom && beforeTo) return true;
  }
  return false;
}

}  // namespace curvatel::symbolic
