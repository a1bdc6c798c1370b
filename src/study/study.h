// The complete study of a function of one variable on an interval [From; To], as the
// report gives it: the record that the analyses fill and the writers read.
//
// Every result is a numeric estimate found through the program's evaluator, and carries
// one line saying how it was found, which a student can check by hand. Lists are in
// increasing x; an empty list means that there is nothing of that kind in [From; To].
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expr/real.h"
#include "expr/text.h"

namespace curvatel::study {

struct Range {
  Real from = 0;
  Real to = 0;
  bool fromIncluded = false;  // for the pieces of the domain and the gaps; others are open
  bool toIncluded = false;
};

struct SignPiece {
  Real from = 0;
  Real to = 0;
  int sign = 0;  // +1 or -1
};

// A limit where f is not defined or at an end of the domain. value is set when the
// limit is finite; otherwise infinite carries the sign of the infinity (0: neither).
struct Limit {
  std::string where;  // "2⁺", "+∞", ...
  bool atInfinity = false;
  std::optional<Real> value;
  int infinite = 0;
  std::string text;  // "f(x) → +∞ per x → 2⁺"
  std::string how;   // the values that show it
};

struct Asymptote {
  enum class Kind { kVertical, kHorizontal, kOblique } kind = Kind::kVertical;
  int side = 0;  // +1 for x → +∞, -1 for x → -∞ (horizontal and oblique)
  Real x = 0;    // vertical
  Real m = 0;    // oblique slope (0 for horizontal)
  Real q = 0;    // horizontal value or oblique intercept
  std::string how;
};

struct Extremum {
  Real x = 0;
  Real y = 0;
  bool absolute = false;
  bool differentiable = true;
  std::string how;
};

struct Inflection {
  Real x = 0;
  Real y = 0;
  std::string how;
};

// A point of the curve shown on the graph without being part of it: a hole, where f has
// no value but a finite limit.
struct Hole {
  Real x = 0;
  Real y = 0;
};

enum class Parity { kNone, kEven, kOdd };

struct Study {
  Text function;
  Real from = -10;
  Real to = 10;
  std::vector<std::string> warnings;
  std::string suggestedText;  // the text as the entry screen advises; empty when the same

  // Dominio: gap intervals and isolated points without value, inside [from; to].
  std::vector<Range> gaps;
  std::vector<Real> points;
  std::vector<Range> domainPieces;  // the pieces of the domain, for the text of the report

  Parity parity = Parity::kNone;
  std::optional<Real> period;
  std::string periodName;  // "2π", "π/2"
  std::string periodHow;
  std::string symmetryHow;

  std::optional<Real> yIntercept;
  std::vector<Real> zeros;
  std::vector<std::string> zerosHow;  // one per zero
  std::vector<SignPiece> sign;

  std::vector<Limit> limits;  // in increasing place: -∞, the gaps' sides, +∞
  std::vector<Asymptote> vertical;
  std::vector<Asymptote> horizontal;
  std::vector<Asymptote> oblique;
  std::vector<Hole> holes;

  std::vector<Range> increasing;
  std::vector<Range> decreasing;
  std::vector<Extremum> maxima;
  std::vector<Extremum> minima;

  std::vector<Range> concaveUp;
  std::vector<Range> concaveDown;
  std::vector<Inflection> inflections;

  std::string precision;  // the one sentence on how precise the results are
};

}  // namespace curvatel::study
