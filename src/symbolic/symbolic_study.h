// The symbolic part of the study of one function: its tree, checked against the
// evaluator; f'(x) and f''(x) in textbook form, each checked against numeric
// derivatives; the domain over ℝ; the exact limits and asymptotes of a rational
// function; the sign charts; and the exact value of a number the numeric study found.
// Nothing is kept that the program's own evaluation contradicts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expr/text.h"
#include "symbolic/asymptotes_by_series.h"
#include "symbolic/domain.h"
#include "symbolic/expression.h"
#include "symbolic/sign_chart.h"
#include "symbolic/trig_equations.h"

namespace curvatel::symbolic {

// An exact limit: at side·∞ (atInfinity) or at x from side; finite value, or an
// infinity with its sign; the indeterminate form met on the way ("∞/∞", "0/0"; empty
// when there was none).
struct ExactLimit {
  bool atInfinity = false;
  int side = 0;
  std::optional<ExactNumber> x;
  std::optional<Expr> value;
  int infinite = 0;
  bool none = false;  // oscillating: "il limite non esiste"
  std::string form;
  // At ±∞ with an infinite limit: the oblique asymptote y = m·x + q on that side.
  std::optional<Expr> m;
  std::optional<Expr> q;
  // At ±∞ when the expansion there decided (asymptotes_by_series.h): how, and the forms of
  // f(x)/x and f(x) - m·x met on the way to m and q.
  std::optional<LimitMethod> method;
  std::string mForm;
  std::string qForm;
};

struct ExactAsymptotes {
  bool known = false;  // the rules decided them (rational functions)
  std::vector<ExactNumber> vertical;
  std::optional<Expr> horizontal;  // y = value on both sides
  std::optional<Expr> obliqueM;    // y = m·x + q on both sides
  std::optional<Expr> obliqueQ;
};

// Why a study has no exact parts: the text does not read as an expression (parse's
// problem says where), it reads otherwise than the evaluator at the point disagreesAt,
// or its exact parts would cost more than the budget of work.
enum class LeftOut { kNone, kUnreadable, kReadsOtherwise, kTooLarge };

struct SymbolicStudy {
  bool available = false;
  LeftOut leftOut = LeftOut::kNone;  // when not available
  std::string parseProblem;          // kUnreadable: the reading's own line
  double disagreesAt = 0;            // kReadsOtherwise: an x where the values differ
  Expr f;                            // the function, simplified
  std::optional<Expr> first;         // f'(x) in textbook form, when checked
  std::optional<Expr> second;        // f''(x)
  RealDomain domain;
  std::optional<SignChart> signChart;
  std::optional<SignChart> firstChart;
  std::optional<SignChart> secondChart;
  std::vector<ExactLimit> limits;
  ExactAsymptotes asymptotes;
  // Sides of ±∞ (-1, +1) where f has poles ever further out, |f| growing without bound
  // near each (x + 1/cos(x)): there f has no limit, whatever values far out show.
  std::vector<int> polesFarOut;
  // The zeros in closed form of the polynomial factors of f, f' and f'', from which
  // ExactZero takes its candidates first.
  std::vector<ExactNumber> factorZeros[3];
  // The points that sines and cosines in a divisor take out of the domain, as families
  // (x ≠ π/2 + kπ); nullopt when a divisor with one has no closed-form zeros.
  std::optional<std::vector<SolutionFamily>> trigExclusions;
};

// meant: the text as the student means it (the advised text, or the text itself), in
// code page 437; typed: the text the evaluator reads; [a; b] the study interval.
SymbolicStudy StudySymbolically(const std::string& meant, const Text& typed, double a, double b);

// The exact x near the numeric x where f (order 0), f' (1) or f'' (2) is 0, confirmed at
// 50 digits; nullopt when there is none.
std::optional<Expr> ExactZero(const SymbolicStudy& s, int order, double x);
// The exact x near the numeric x of a corner: where the argument of an absolute value in
// f is 0, confirmed at 50 digits; nullopt when there is none.
std::optional<Expr> ExactCorner(const SymbolicStudy& s, double x);
// f(c) in closed form, recognised from its value at 50 digits.
std::optional<Expr> ExactValueAt(const SymbolicStudy& s, const Expr& c);
// A number in closed form recognised at 50 digits from a tree without x.
std::optional<Expr> ExactConstant(const Expr& c);

}  // namespace curvatel::symbolic
