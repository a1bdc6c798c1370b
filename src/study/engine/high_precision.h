// The values of f that the doubles cannot decide, decided at 50 digits from the
// function's own expression (the symbolic tree, which the symbolic layer has checked
// against the evaluator): whether f is 0 at a sample or only rounding noise or an
// underflowed value, and the sign of what is left. Without a tree the doubles stand.
#pragma once

#include <optional>
#include <vector>

#include "expr/real.h"
#include "expr/text.h"
#include "study/engine/domain.h"
#include "study/engine/probe.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

// f at the x the evaluator reads (its 11-digit decimal), at 50 digits: 0 exactly where
// f vanishes there within the rounding of the 50-digit evaluation; nullopt where the
// tree is not available or has no value there.
std::optional<Real> HighValueAt(const symbolic::SymbolicStudy& s, Real x);

// p, a traced probe whose value may have lost its digits (LostDigits), with its value
// decided at 50 digits; p itself where the tree cannot tell.
Point Decided(const symbolic::SymbolicStudy& s, const Point& p);

// A traced probe of f at x, decided as above.
Point DecidedProbe(const Text& f, const symbolic::SymbolicStudy& s, Real x);

// Every doubtful sample of the grid decided as above; where the tree is a constant (the algebra
// shows f constant, x*x-(x)^2 is 0), every sample with a value takes it.
void DecideGrid(const symbolic::SymbolicStudy& s, Domain& d);

// The stretches of [a; b] where f is 0 at every sample of a run of two or more, decided at
// 50 digits: f constant 0 there, so no zero, extremum or change of sign lies inside.
// Their ends are bisected to the place where f stops being 0. None without the tree.
std::vector<Range> ZeroStretches(const Text& f, const symbolic::SymbolicStudy& s, const Domain& d);

// The closed form within radius of x where g (f' or f'', with the closed forms of the
// zeros of its factors, factorZeros) vanishes at 50 digits and changes sign, at 50 digits
// a millionth away on each side: from before to -before, or either way for before 0. For
// a place the doubles know only roughly, at a multiple zero of g (sin x·(1 - cos x) at
// 2π); nullopt when there is none.
std::optional<Real> ExactSignChange(const symbolic::Expr& g,
                                    const std::vector<symbolic::ExactNumber>& factorZeros, Real x,
                                    Real radius, int before);

// Whether x lies in one of the stretches, ends included.
bool InStretch(const std::vector<Range>& stretches, Real x);

}  // namespace curvatel::study
