// Exact values: the real zeros of a polynomial in closed form (rational zeros, the
// quadratic formula with the squares taken out of the root), closed forms recognised
// from a number (fractions, (a + b√c)/d, r·π, ln r, e^r, r·e^s), and the checks at 50
// digits that keep a value that only looks right out.
#pragma once

#include <optional>
#include <vector>

#include "symbolic/evaluate.h"
#include "symbolic/expression.h"
#include "symbolic/polynomial.h"

namespace curvatel::symbolic {

struct ExactNumber {
  Expr value;     // a tree without x
  double approx;  // its value
};

// The real zeros of p in increasing order, each once; nullopt when a factor of degree 3
// or more without rational zeros is left, whose zeros have no closed form here.
std::optional<std::vector<ExactNumber>> RealZeros(const Poly& p);
// The closed form of one of the kinds above equal to v.value within 10⁻⁴⁰ of v.size,
// with small numbers in it; nullopt when none is.
std::optional<Expr> RecognizeHigh(const SizedValue& v);
// The candidates of those kinds within 10⁻⁷ of x (relative), for a zero found in
// doubles; the caller keeps only those that its equation confirms at 50 digits.
std::vector<Expr> CandidatesNear(double x);
// The same within an absolute tolerance: for a place the doubles know only roughly (a
// multiple zero of f'', where they are 0 within their noise over a stretch).
std::vector<Expr> CandidatesWithin(double x, double tolerance);
// Whether g(c) = 0 at 50 digits: |g(c)| below 10⁻³⁰ of the size of the terms of g(c)
// (SizedValue).
bool VanishesAt(const Expr& g, const Expr& c);
// A fraction small enough to be shown as exact (numerator up to 10⁶, denominator up to
// 10⁴); a long decimal typed in the text is not passed off as a closed form.
bool IsPlainFraction(const Rational& r);

}  // namespace curvatel::symbolic
