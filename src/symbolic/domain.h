// The domain over ℝ: the conditions of existence written as a student writes them
// (x - 3 ≠ 0, 4 - x² ≥ 0, x > 0) and their solution, exact where every condition is
// on a rational function whose zeros have closed forms (or on the logarithm or the root
// of one, or on a function whose range decides it), as pieces in the usual notation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "symbolic/exact.h"
#include "symbolic/expression.h"

namespace curvatel::symbolic {

// kWhole: the operand is a whole number (the exponent of a negative base).
enum class Relation { kNotZero, kPositive, kNotNegative, kWhole };

struct Condition {
  Expr operand;  // simplified, as written in the condition
  Relation relation = Relation::kNotZero;
  bool always = false;  // true for every x, from the ranges of its parts (x² + 1 > 0)
};

// A piece of the domain: from and to are nullopt for -∞ and +∞.
struct DomainPiece {
  std::optional<ExactNumber> from;
  std::optional<ExactNumber> to;
  bool fromClosed = false;
  bool toClosed = false;
};

struct RealDomain {
  std::vector<Condition> conditions;
  bool solved = false;              // pieces hold the domain
  std::vector<DomainPiece> pieces;  // in increasing order
};

RealDomain FindRealDomain(const Expr& f);
// "x - 3 ≠ 0", "x² + 1 > 0 (sempre vera)".
std::string ConditionText(const Condition& c);
// "D = ℝ", "D = ℝ \ {3}", "D = [-2; 2]", "D = (-∞; -1) ∪ (1; +∞)"; decimal numbers are
// never needed, the ends being exact.
std::string DomainText(const RealDomain& d);
// Whether x lies in the domain (solved domains only).
bool InDomain(const RealDomain& d, double x);

}  // namespace curvatel::symbolic
