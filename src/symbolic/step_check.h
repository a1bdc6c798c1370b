// The check of every step of a working: a step is kept only where it says something true
// of the expression before it, tested as functions at points (in doubles at about twenty
// points where the expression before it has a value, at 50 digits at a few of them). An
// equality must hold wherever the expression before it has a value (a cancelled factor
// may give the step a value at more points, never at fewer); a relation and its solution
// must agree at every point tested away from the solution's ends.
#pragma once

#include <vector>

#include "symbolic/evaluate.h"
#include "symbolic/steps.h"

namespace curvatel::symbolic {

// Whether after equals before as a function, wherever before has a value.
bool SameFunction(const Expr& before, const Expr& after);
// Whether x satisfies the relation exactly where the solution says so (and, with within,
// only where within has a value).
bool RelationSolved(const Inequality& relation, const SolutionSet& solution,
                    const std::optional<Expr>& within);
// v ⋚ 0: in doubles and exactly as it stands, at 50 digits with the rounding of 0
// (within 10⁻⁴⁰) taken as 0.
bool Satisfies(Comparison c, double v);
bool Satisfies(Comparison c, const Rational& v);
bool Satisfies(Comparison c, const HighPrecision& v);
// Whether x lies in the solution set.
bool InSolution(const SolutionSet& solution, double x);
// Whether e is made of x, numbers, sums, products and whole powers only (a quotient of
// polynomials), and its value at a rational point, exactly (nullopt where a divisor is 0).
bool IsRationalTree(const Expr& e);
std::optional<Rational> ExactAt(const Expr& e, const Rational& x);

// The steps of a working on the function f, each equality checked against the last
// expression kept, from start (f itself, or the derivative of f for the working of f'):
// a substitution of -x against f(-x), a comparison with f(x) against the parity it
// claims, a piece of |u| against f on its interval, a condition stated against the
// points where f has a value, a relation against its solution. Those that fail, or that
// too few points could test, are left out.
std::vector<Step> KeepChecked(const Expr& f, const Expr& start, std::vector<Step> steps);

}  // namespace curvatel::symbolic
