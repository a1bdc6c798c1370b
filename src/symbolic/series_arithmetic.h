// Asymptotic expansions for t → +∞ and their arithmetic: a function written as
// e^(λ·t)·(Σ cᵢ·t^pᵢ·(ln t)^kᵢ + rest), the terms in decreasing order, each coefficient an
// exact constant tree, and a bound on the rest: O(t^ρ·(ln t)^m) for some m, or smaller than
// every power of t. Sums, products, rational powers (the binomial series) and power series
// of a part that tends to 0 keep that bound exact, so that whatever terms an expansion
// holds are true terms of the function, however few they are.
//
// The expansion at x → ±∞ takes t = |x|; series_at_infinity.h walks a tree with these.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "symbolic/expression.h"

namespace curvatel::symbolic {

// c·t^power·(ln t)^logPower.
struct SeriesTerm {
  Expr coefficient;  // a tree without x, not 0
  Rational power = 0;
  Rational logPower = 0;
};

struct Series {
  // Smaller than e^(λ·t)·t^p for every λ and p (e^(-t²)); terms, scale and rest unused.
  bool vanishesFast = false;
  Expr scale = Number(0);  // λ, a tree without x
  std::vector<SeriesTerm> terms;
  // ρ: the rest is O(t^ρ·(ln t)^m); every term has a power above ρ. Without a value: the
  // rest is smaller than every power of t (or there is none).
  std::optional<Rational> rest;
};

// How far an expansion is carried: the terms down to depth powers of t below the leading
// one are kept; the rest bound covers the others.
struct SeriesDepth {
  int depth = 6;
  bool binomial = false;  // set once a non-whole power of a sum was expanded
  // Set once a sum dropped a part that does not vanish beside one growing at a larger
  // scale (the 1 of e^x + 1): orders of infinity compared.
  bool scalesCompared = false;
  // Set where a part's leading term or finite part was not known at this depth (its
  // leading terms cancelled), so that a deeper expansion may succeed.
  bool tooShallow = false;
};

// Where a function goes, read from its expansion: kFinite is a limit other than 0.
enum class Tends : uint8_t { kPlusInfinity, kMinusInfinity, kZero, kFinite, kUnknown };
Tends TendsOf(const Series& s);

Series ConstantSeries(const Expr& c);   // c without x
Series PowerOfT(const Rational& sign);  // sign·t
// Whether a tree without x is 0 at 50 digits.
bool IsZeroConstant(const Expr& c);
// The sign of a tree without x: -1, 0 or 1 (0 also when it has no value).
int CoefficientSign(const Expr& c);
// The scale's value compared: negative, 0 or positive.
int ScaleSign(const Series& s);

Series SeriesSum(const Series& a, const Series& b, SeriesDepth& d);
Series SeriesProduct(const Series& a, const Series& b, SeriesDepth& d);
Series SeriesScaled(const Series& a, const Expr& c, SeriesDepth& d);  // c without x, not 0
// a^r for a rational r; nullopt when the leading coefficient is not positive and r is not
// whole, or when the leading term is not known (no term above the rest).
std::optional<Series> SeriesPower(const Series& a, const Rational& r, SeriesDepth& d);
// Whether w tends to 0 as a power of t does (the scale 0, every power below 0, the rest
// too) or faster (a negative scale).
bool TendsToZero(const Series& w);
// How many powers of such a w a power series needs for the depth: the last n taken.
int TermsNeeded(const Series& w, const SeriesDepth& d);
// Σₙ coefficients[n]·wⁿ for a w that TendsToZero, with the rest of the truncated series
// (the next power of w) in its bound.
Series PowerSeriesOfSmall(const Series& w, const std::vector<Rational>& coefficients,
                          SeriesDepth& d);
// a = c·e^(λt)·t^p·(ln t)^k·(1 + u): the leading term and u, u at the scale 0 with every
// power below 0; nullopt when a has no known leading term or another term of its power.
struct LeadingSplit {
  SeriesTerm lead;
  Expr scale;
  Series u;
};
std::optional<LeadingSplit> SplitLeading(const Series& a, SeriesDepth& d);

}  // namespace curvatel::symbolic
