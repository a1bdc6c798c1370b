// What the symbolic layer adds to the study: f'(x) and f''(x), the domain over ℝ, the
// sign charts, the exact limits and asymptotes, and the closed form of each number the
// numeric study found, where one exists and is confirmed at 50 digits. Every list has
// the order and length of the numeric list it completes.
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

struct SymbolicPart {
  symbolic::SymbolicStudy study;
  std::vector<std::optional<symbolic::Expr>> zeros;
  std::optional<symbolic::Expr> yIntercept;
  std::vector<ExactPoint> maxima;
  std::vector<ExactPoint> minima;
  std::vector<ExactPoint> inflections;
  std::vector<std::optional<symbolic::Expr>> vertical;    // x = ...
  std::vector<std::optional<symbolic::Expr>> horizontal;  // y = ...
  std::vector<ExactPoint> oblique;                        // x holds m, y holds q
};

// Fills study.symbolic from the symbolic study of its function (computed).
void FindSymbolicPart(symbolic::SymbolicStudy computed, Study& study);

}  // namespace curvatel::study
