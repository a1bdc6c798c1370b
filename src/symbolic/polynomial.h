// Polynomials in x with rational coefficients, and rational functions as a quotient of
// two of them: the exact arithmetic behind the textbook form of rational functions,
// their factors over the rationals and their real zeros.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "symbolic/expression.h"
#include "symbolic/work_budget.h"

namespace curvatel::symbolic {

// Coefficients from x⁰ up; no trailing zero (the zero polynomial is empty).
using Poly = std::vector<Rational>;

int Degree(const Poly& p);  // -1 for the zero polynomial
Poly PolyAdd(const Poly& a, const Poly& b);
Poly PolySub(const Poly& a, const Poly& b);
Poly PolyMul(const Poly& a, const Poly& b);
Poly PolyScale(const Poly& a, const Rational& c);
// Quotient and remainder; b must not be zero.
std::pair<Poly, Poly> PolyDivide(const Poly& a, const Poly& b);
Poly PolyGcd(Poly a, Poly b);  // monic, or zero when both are
Poly PolyDerivative(const Poly& p);
Rational PolyAt(const Poly& p, const Rational& x);
double PolyAt(const Poly& p, double x);
// The same polynomial with whole coefficients without common factor and a positive
// leading one, and the factor taken out: p = content · primitive.
std::pair<Rational, Poly> Primitive(const Poly& p);

struct PolyFactor {
  Poly factor;  // primitive, positive leading coefficient, degree at least 1
  int multiplicity = 1;
};
// p = constant · ∏ factorᵢ^multiplicityᵢ, the factors of degree 1 (the rational zeros)
// first in increasing zero, then what is left, split further when it is a polynomial in
// x² whose quadratic factors over the rationals.
struct Factored {
  Rational constant = 0;
  std::vector<PolyFactor> factors;
};
Factored Factor(const Poly& p);
// About the work of factoring p (or of a gcd with a polynomial of its size), in the
// units of AsRationalFunction's budget: the steps of a remainder sequence, each a product
// of p with itself.
long long FactorWork(const Poly& p);

// A rational function N/D; D is not zero.
struct RationalFunction {
  Poly numerator;
  Poly denominator;
};
// The tree as a quotient when it is made of x, numbers, sums, products and whole
// powers only; not reduced (the divisors of the text stay, for the conditions). A
// conversion that would take more than kConversionWork products of coefficient words
// (the exam texts of tools/exam_texts.py take at most 3,000)
// leaves the tree as written (nullopt), as one beyond degree 96 or 2,048-bit
// coefficients does; the second form takes its work from the given budget instead (and
// stops where that runs out).
constexpr long long kConversionWork = 20'000;
std::optional<RationalFunction> AsRationalFunction(const Expr& e);
std::optional<RationalFunction> AsRationalFunction(const Expr& e, WorkBudget& budget);
// N/D over their greatest common divisor, D with leading coefficient 1.
RationalFunction Reduce(const RationalFunction& f);
Expr PolyToExpr(const Poly& p);

}  // namespace curvatel::symbolic
