// The working of a derivative as a student writes it: the rule applied at the top of the
// function with its parts (u, v and their derivatives), the raw result of the rule, then
// one step for each simplification on the way to the textbook form (one fraction, the
// products multiplied out, like terms added, the numerator factored, the fraction
// simplified, a common factor taken out). For a function with an absolute value of a
// rational function: the function and its derivative piece by piece, and the one-sided
// derivatives at each corner. Every step checked (symbolic/step_check.h).
#pragma once

#include <optional>
#include <vector>

#include "symbolic/steps.h"

namespace curvatel::symbolic {

struct DerivativeWorking {
  std::vector<Step> steps;
  std::optional<Expr> result;  // the last step's expression: the derivative, simplified
};

// The working of f'(x) for f (call it on f' for f''); no steps where no rule applies
// at the top (x^x) or where the rule's result fails its check.
DerivativeWorking DerivativeSteps(const Expr& f);

// On one interval between the zeros of the arguments of the absolute values: f with
// each |u| written as u or -u, and its derivative.
struct AbsPiece {
  Step piece;       // kAbsPiece: its interval (solution) and f there (expression)
  Expr derivative;  // f' on that interval, simplified
};

// At a zero c of an argument where f is defined: the one-sided derivatives, exact.
struct Corner {
  ExactNumber x;
  Expr left;             // f'₋(c)
  Expr right;            // f'₊(c)
  bool angular = false;  // they differ: punto angoloso
};

struct AbsWorking {
  std::vector<AbsPiece> pieces;  // in increasing order
  std::vector<Corner> corners;
};

// Empty where f has no absolute value, or one whose argument is no rational function
// with zeros in closed form.
AbsWorking AbsSteps(const Expr& f);

}  // namespace curvatel::symbolic
