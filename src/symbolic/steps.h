// The working of a study as typed steps: which rule was applied, what it produced, and
// for the relations (a condition and its solution, an inequality solved factor by
// factor, the comparison of f(-x) with f(x)) the relation itself. A step holds no words:
// the report names each rule from its own table. Every step a working returns has been
// checked against the one before it (symbolic/step_check.h); one that could not be
// checked is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "symbolic/domain.h"
#include "symbolic/exact.h"
#include "symbolic/expression.h"

namespace curvatel::symbolic {

enum class Rule : uint8_t {
  // Derivatives, the rule applied at the top of the expression.
  kConstant,          // derivata di una costante: D[k] = 0
  kPowerRule,         // derivata della potenza: D[xⁿ] = n·xⁿ⁻¹
  kElementary,        // derivata elementare: D[sin x], D[e^x], D[ln x], ... (op: which)
  kConstantMultiple,  // D[k·u] = k·u'
  kSumRule,           // derivata della somma: D[u + v] = u' + v'
  kProductRule,       // derivata del prodotto: D[u·v] = u'v + uv'
  kQuotientRule,      // derivata del quoziente: D[u/v] = (u'v - uv')/v²
  kChainRule,         // derivata della funzione composta: D[g(u)] = g'(u)·u'
  // Simplifications, each one step of the school's way to the textbook form.
  kCommonDenominator,  // denominatore comune: one fraction
  kExpand,             // sviluppare i prodotti (the terms not yet added up)
  kCollect,            // sommare i termini simili (and f(-x) simplified)
  kFactor,             // scomporre in fattori
  kCommonFactor,       // raccoglimento a fattor comune (e^(-x)·(1 - x))
  kCancel,             // semplificare la frazione (a common factor of both terms)
  // Domain.
  kConditionStated,   // condizione di esistenza: the inequality only
  kConditionSolved,   // the inequality ⇔ its solution
  kConditionsJoined,  // sistema delle condizioni: the domain, all of them together
  // An inequality solved by the sign of its factors (studio del segno).
  kFactorSign,     // one factor: x - 2 > 0 ⇔ x > 2
  kSignOfFactors,  // the whole inequality, read off the chart of its factors
  // Parity.
  kSubstituteMinusX,  // f(-x): x replaced by -x, as written
  kCompareWithF,      // f(-x) compared with f(x) and -f(x)
  // A function with an absolute value, piece by piece.
  kAbsPiece,  // on an interval, |u| written as u or -u
};

// How a step's expression stands to the previous one.
enum class Link : uint8_t {
  kEquals,      // =
  kEquivalent,  // ⇔ (an inequality and its solution)
  kDiffers,     // ≠ (f(-x) is neither f(x) nor -f(x))
};

// An expression compared with 0.
enum class Comparison : uint8_t {
  kNotZero,      // ≠ 0
  kPositive,     // > 0
  kNotNegative,  // ≥ 0
  kNegative,     // < 0
  kNotPositive,  // ≤ 0
};

struct Inequality {
  Expr operand;
  Comparison comparison = Comparison::kPositive;
};

// The x for which a relation holds: pieces in increasing order, as the domain's; no
// piece when none, one piece without ends for every x (x ≠ ±2 is three open pieces).
using SolutionSet = std::vector<DomainPiece>;

// The parts of a derivative rule, as a textbook names them (the sum rule has its terms
// only).
struct RuleParts {
  Expr u;                        // a factor, the numerator, the inner function, the term k·u's u
  Expr du;                       // u'
  std::optional<Expr> v;         // product and quotient: the other factor, the denominator
  std::optional<Expr> dv;        // v'
  std::optional<Expr> outer;     // chain rule: g'(u), the outer function's derivative at u
  std::optional<Expr> constant;  // k of k·u
  std::vector<Expr> terms;       // sum rule: the terms
  std::vector<Expr> termDerivatives;  // and the derivative of each
};

enum class Parity : uint8_t { kEven, kOdd, kNeither };

// A point with exact coordinates (a removable discontinuity's missing point).
struct ExactPoint {
  ExactNumber x;
  ExactNumber y;
};

struct Step {
  Rule rule = Rule::kCollect;
  Link link = Link::kEquals;
  Expr expression;            // what the step produces (a relation: its operand; the domain: f)
  Op function = Op::kNumber;  // kElementary and kChainRule: the function derived
  std::optional<RuleParts> parts;        // the derivative rules
  std::optional<Inequality> inequality;  // the relation stated
  std::optional<SolutionSet> solution;   // and solved
  // The solution is taken where this function is defined as well (f'(x) > 0 in the
  // domain of f).
  std::optional<Expr> within;
  std::vector<ExactNumber> except;  // kCancel: the x where the cancelled factor is 0
  std::vector<ExactPoint> holes;    // kCancel: the points missing from the graph
  std::optional<Parity> parity;     // kCompareWithF
};

}  // namespace curvatel::symbolic
