// The complete study of a function of one variable on an interval [From; To]: the
// record that the analyses fill and the report words and lays out.
//
// Every result is found through the program's evaluator; with each the record keeps
// what shows it (the values of a limit, the change of sign at an extremum), for the
// report's one line that a student can check by hand, and, where the algebra gives it
// and a check of f's own expression at 50 digits confirms it, its closed form, which
// then leads and the number confirms. Lists are in
// increasing x; an empty list means that there is nothing of that kind in [From; To].
// Places are numbers and sides, never texts: the report alone writes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expr/real.h"
#include "expr/text.h"
#include "study/engine/periodic_families.h"
#include "study/engine/probe.h"
#include "study/engine/reading.h"
#include "study/engine/symbolic_part.h"
#include "symbolic/expression.h"
#include "symbolic/symbolic_study.h"

namespace curvatel::study {

struct Range {
  Real from = 0;
  Real to = 0;
  bool fromIncluded = false;  // for the pieces of the domain and the gaps; others are open
  bool toIncluded = false;
};

// Why f has no value somewhere: the guarded operation that fails there, and where its
// operand stands in the text as typed (1-based, first to last character).
enum class NoValueKind {
  kUnknown,
  kDivisorZero,       // a divisor is 0
  kRootOfNegative,    // SQRT of a number below 0
  kLogOfNotPositive,  // LN of a number not above 0
  kZeroBase,          // 0 to an exponent not above 0
  kNegativeBase,      // a number below 0 to an exponent that is not whole
};

struct NoValue {
  NoValueKind kind = NoValueKind::kUnknown;
  int first = 0;
  int last = 0;
};

struct SignPiece {
  Real from = 0;
  Real to = 0;
  int sign = 0;  // +1 or -1
};

// What the values approaching a limit showed.
enum class LimitOutcome {
  kFinite,       // they settle on value
  kInfinite,     // they grow without bound, with the sign infinite
  kOscillating,  // they rise and fall ever again: the limit does not exist
  kUndecided,    // they move one way, too slowly to show a limit or growth
  kNone,         // neither
  kUndefined,    // f has no value in every neighbourhood of the place
};

// A limit where f is not defined or at an end of the domain: for x → x from the side
// (+1 from the right, -1 from the left), or for x → side·∞ when atInfinity.
struct Limit {
  Real x = 0;
  int side = 0;
  bool atInfinity = false;
  LimitOutcome outcome = LimitOutcome::kNone;
  std::optional<Real> value;  // for kFinite
  int infinite = 0;           // for kInfinite: the sign of the infinity
  Point probes[3];            // the values that show it, nearest to the place last
  // kOscillating: the least and greatest value seen, when f stays bounded.
  bool bounded = false;
  Real low = 0;
  Real high = 0;
  // Decided by the rules (symbolic::ExactLimit, checked at 50 digits), where they decide
  // it: the outcome and the value above are theirs, and the probes only confirm them;
  // rules->form is the indeterminate form met on the way ("∞/∞", "0/0"; empty when
  // there was none).
  std::optional<symbolic::ExactLimit> rules = {};
};

struct Asymptote {
  enum class Kind { kVertical, kHorizontal, kOblique } kind = Kind::kVertical;
  int side = 0;  // +1 for x → +∞, -1 for x → -∞ (horizontal and oblique)
  Real x = 0;    // vertical
  Real m = 0;    // oblique slope (0 for horizontal)
  Real q = 0;    // horizontal value or oblique intercept
  // The closed forms, where the rules give the same line: x (vertical), m and q.
  std::optional<symbolic::Expr> exactX;
  std::optional<symbolic::Expr> exactM;
  std::optional<symbolic::Expr> exactQ;
};

// How an extremum was found.
enum class ExtremumKind {
  kStationary,    // f' changes sign and f' = 0
  kCorner,        // f' changes sign where f is not differentiable: a punto angoloso
  kCusp,          // f' → +∞ on one side and -∞ on the other: a cuspide
  kDomainBorder,  // a border of the domain inside the interval, where f has a value
};

struct Extremum {
  Real x = 0;
  Real y = 0;
  bool absolute = false;
  bool differentiable = true;
  ExtremumKind kind = ExtremumKind::kStationary;
  int domainSide = 0;                // kDomainBorder: +1 when the domain lies right of x, -1 left
  bool verticalHalfTangent = false;  // kDomainBorder: the one-sided derivative is infinite
  ExactPoint exact = {};             // the closed form of (x; y) and how x was confirmed
};

// What the tangent does at a point where f is continuous and has no derivative.
enum class KinkKind {
  kCorner,    // different one-sided derivatives, one at least finite: punto angoloso
  kCusp,      // one-sided derivatives +∞ and -∞: cuspide
  kVertical,  // infinite, with the same sign on both sides: a vertical tangent
};

// A point where f has no derivative and which is no extremum (abs(x)+2*x at 0).
struct Kink {
  Real x = 0;
  Real y = 0;
  KinkKind kind = KinkKind::kCorner;
};

// How f'' changes sign at an inflection, and what the tangent does there.
enum class InflectionKind {
  kSecondDerivativeZero,  // f'' passes through 0
  kSecondDerivativeJump,  // f'' jumps from one sign to the other (x*abs(x) at 0)
  kHorizontalTangent,     // f' = 0 there as well: a flesso a tangente orizzontale
  kVerticalTangent,       // f' infinite on both sides: a flesso a tangente verticale
};

struct Inflection {
  Real x = 0;
  Real y = 0;
  int signBefore = 0;  // the sign of f'' left of x (+1 or -1); the other follows it
  InflectionKind kind = InflectionKind::kSecondDerivativeZero;
  Real uncertainty = 0;   // how far x may be off, when more than the study's xTolerance
  ExactPoint exact = {};  // the closed form of (x; y), f'' 0 there at 50 digits
};

// How a zero was found.
enum class ZeroKind {
  kCrossing,        // f changes sign across it (bisected, or a sample where f is 0)
  kTouch,           // f is 0 at a sample and keeps its sign on both sides
  kAtDomainBorder,  // f is 0 at a border of the domain
  kValue,           // f is 0 at a sample, nothing known of its sides
  kExtremum,        // f touches the axis at a maximum or minimum of value 0
};

struct Zero {
  Real x = 0;
  ZeroKind kind = ZeroKind::kCrossing;
  bool atSample = false;                     // kCrossing: f is exactly 0 at a sample
  int signBefore = 0;                        // kCrossing and kExtremum: the sign of f left of it
  std::optional<symbolic::Expr> exact = {};  // the closed form of x, f 0 there at 50 digits
};

// A point of the curve shown on the graph without being part of it: a hole, where f has
// no value but a finite limit.
struct Hole {
  Real x = 0;
  Real y = 0;
};

// How f is discontinuous at a point without value inside the interval, as a teacher
// names it.
enum class DiscontinuityKind {
  kRemovable,  // eliminabile: both one-sided limits finite and equal (a hole)
  kJump,       // di prima specie: both finite, different
  kSecond,     // di seconda specie: an infinite limit, or one that does not exist
};

struct Discontinuity {
  Real x = 0;
  DiscontinuityKind kind = DiscontinuityKind::kSecond;
  Real left = 0;  // kRemovable and kJump: the one-sided limits
  Real right = 0;
};

enum class Parity { kNone, kEven, kOdd };

// A period found: π·numerator/denominator, a fraction of 2π in lowest terms.
struct Period {
  Real value = 0;
  int numerator = 2;  // 2 and 1 for 2π
  int denominator = 1;
  int compared = 0;  // points compared a period to the right and the left
};

struct Study {
  Text function;
  Real from = -10;
  Real to = 10;
  std::vector<ReadingWarning> warnings;
  std::string advised;  // the text as the entry screen advises (code page 437); empty
                        // when the same

  // How the study looked: the samples across [from; to] and the tolerance to which
  // every notable point's x is refined.
  int samples = 0;
  Real xTolerance = 0;
  std::vector<Point> grid;  // those samples, in increasing x, for the graph

  // Dominio: gap intervals and isolated points without value, inside [from; to].
  std::vector<Range> gaps;
  std::vector<Real> points;
  std::vector<NoValue> gapReasons;    // one for each gap
  std::vector<NoValue> pointReasons;  // one for each point
  std::vector<Range> domainPieces;    // the pieces of the domain, for the text of the report
  std::vector<Range> beyondRange;     // where |f| is beyond the range of Real (kRealMax)

  Parity parity = Parity::kNone;
  int parityPairs = 0;  // the pairs ±x compared
  std::optional<Period> period;

  std::optional<Real> yIntercept;
  std::optional<symbolic::Expr> yInterceptExact;  // f(0) in closed form
  std::vector<Zero> zeros;
  std::vector<SignPiece> sign;

  std::vector<Limit> limits;  // in increasing place: -∞, the gaps' sides, +∞
  std::vector<Asymptote> vertical;
  std::vector<Asymptote> horizontal;
  std::vector<Asymptote> oblique;
  std::vector<Hole> holes;
  std::vector<Discontinuity> discontinuities;  // at the points without value

  std::vector<Range> increasing;
  std::vector<Range> decreasing;
  std::vector<Range> constant;
  std::vector<Kink> kinks;
  std::vector<Extremum> maxima;
  std::vector<Extremum> minima;

  std::vector<Range> concaveUp;
  std::vector<Range> concaveDown;
  std::vector<Inflection> inflections;

  // The formulas, the domain over ℝ, the sign charts and the exact values.
  SymbolicPart symbolic;

  // A periodic function on one period [0; T), when the window spans one.
  std::optional<OnePeriodStudy> onePeriod;

  // Where f is 0 on a whole interval (x*x-(x)^2 everywhere, sqrt((x)^2)-x on [0; B]),
  // ends included: f is constant there, and no zero, extremum, inflection or sign piece
  // lies inside.
  std::vector<Range> zeroOn;
};

}  // namespace curvatel::study
