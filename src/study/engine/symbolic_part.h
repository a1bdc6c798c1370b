// What the symbolic layer adds to the study: f'(x) and f''(x), the domain over ℝ, the
// sign charts and the exact limits; and, into each fact the numeric study found (a
// zero, an extremum, an inflection, an asymptote, f(0), a limit), its closed form where
// one exists and is confirmed at 50 digits or by the rules. Exact and numeric findings
// are matched here, once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expr/text.h"
#include "symbolic/expression.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

struct Study;

// How an exact x was confirmed: f, f' or f'' is 0 there (kZero), it is a border of the
// domain over ℝ, or a corner where the argument of an absolute value is 0.
enum class ExactWhy { kZero, kBorder, kCorner };

struct ExactPoint {
  std::optional<symbolic::Expr> x;
  std::optional<symbolic::Expr> y;
  ExactWhy why = ExactWhy::kZero;
};

// An interval over ℝ with exact ends; an end without value is -∞ (from) or +∞ (to).
struct RealInterval {
  std::optional<symbolic::ExactNumber> from;
  std::optional<symbolic::ExactNumber> to;
};

// Where a function is positive and where negative over its whole domain in ℝ, read
// from its sign chart: known only where the chart is solved over ℝ (not over [From;
// To] alone) and the study's own values agree with it inside [From; To].
struct RealSplit {
  bool known = false;
  std::vector<RealInterval> plus;
  std::vector<RealInterval> minus;
};

// The formulas, the domain over ℝ, the sign charts and the limits by the rules; over ℝ,
// the sign of f, its monotony (the sign of f') and its concavity (of f'').
struct SymbolicPart {
  symbolic::SymbolicStudy study;
  RealSplit sign;
  RealSplit monotony;
  RealSplit concavity;
};

// Fills study.symbolic from the symbolic study of its function (computed), and the
// closed forms of the study's facts.
void FindSymbolicPart(symbolic::SymbolicStudy computed, Study& study);

}  // namespace curvatel::study
