// Questions about a function near a place, answered from its own expression at 50
// digits (bounded_value.h), for the consistency check of a study: does f vanish or
// change sign there, is it constant, does it grow without bound, what are its
// derivatives by differences. Each answer keeps the rounding bound in view: a
// difference within the bound of its values decides nothing.
#pragma once

#include <optional>

#include "support/bounded_value.h"
#include "symbolic/expression.h"

namespace curvatel::test {

// f with the bound of its rounding at x; nothing where f has no value.
std::optional<BoundedValue> At(const symbolic::Expr& f, const High& x);

// +1 or -1, or 0 where the value vanishes within its rounding.
int SignOf(const BoundedValue& v);

// f changes sign between two points of [x - w; x + w] (nine points looked at).
bool ChangesSignNear(const symbolic::Expr& f, const High& x, const High& w);
// f vanishes at 50 digits somewhere in [x - w; x + w]: at one of its points, or at the
// least |f| found by a golden-section search (a multiple zero that keeps its sign), or
// where the search meets a change of sign.
bool VanishesNear(const symbolic::Expr& f, const High& x, const High& w);
// A border of f's domain in [x - w; x + w] (f has a value on one side of it only): the
// point with a value within 10⁻⁴⁵ of it, and the side of the domain (+1: right).
struct Border {
  High inside;
  int into;
};
std::optional<Border> BorderNear(const symbolic::Expr& f, const High& x, const High& w);
// [x - w; x + w] holds a border of f's domain (f has a value on one side of it only)
// where |f| decreases to nothing: under a millionth of scale within 10⁻³⁶ of it.
bool TendsToZeroAtBorder(const symbolic::Expr& f, const High& x, const High& w, double scale);
// The greatest (sign +1) or least (-1) value of f in [x - w; x + w], found by a
// golden-section search; nothing where f has no value at any point looked at.
std::optional<BoundedValue> ExtremeNear(const symbolic::Expr& f, const High& x, const High& w,
                                        int sign);
// f at x, or where x is an exact place that rounds off f's domain at 50 digits (an end
// such as √3 of ln(x² - 3)), at the nearest point beside it that has a value.
std::optional<BoundedValue> AtOrBeside(const symbolic::Expr& f, const High& x);
// f has one value at x, x ± w/2 and x ± w, within their rounding.
bool ConstantAround(const symbolic::Expr& f, const High& x, const High& w);
// |f| grows without bound toward x from one side at least, looked at the three
// distances given (the farthest first): it rises at each, by steps that do not shrink
// (ln |x| by equal steps at distances 10⁻ᵏ, 1/x by growing ones), where a finite limit
// is approached by ever smaller ones.
bool GrowsToward(const symbolic::Expr& f, const High& x, const High (&distances)[3]);

// A derivative by differences, with the bound of its rounding.
struct Slope {
  High value;
  High noise;
};
// (f(x + h) - f(x - h)) / 2h; nothing where f has no value at either.
std::optional<Slope> CentralSlope(const symbolic::Expr& f, const High& x, const High& h);
// (f(x + h) - 2f(x) + f(x - h)) / h².
std::optional<Slope> SecondDifference(const symbolic::Expr& f, const High& x, const High& h);
// The sign of f'' at x (its second difference at h = x's distance d / 64), 0 where it
// is within its noise, nothing where f has no value.
std::optional<int> CurvatureSign(const symbolic::Expr& f, const High& x, const High& d);

// What f does at a point where it is said to have an extremum: f' = 0 there (by central
// differences at h), or f has no derivative there (the one-sided quotients at h
// differ), or x is a border of the domain (no value at x - h or x + h).
enum class ExtremumShape { kStationary, kNotDifferentiable, kDomainBorder, kSloped, kNoValue };
ExtremumShape ShapeAt(const symbolic::Expr& f, const High& x, const High& h);

}  // namespace curvatel::test
