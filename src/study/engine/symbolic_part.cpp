// The numeric results are the frame: each gets its closed form from the symbolic
// layer, and only where the layer confirms it (a zero of f, f' or f'' at 50 digits, a
// value recognised at 50 digits, a limit decided by the rules).
#include "study/engine/symbolic_part.h"

#include <algorithm>
#include <cmath>

#include "study/engine/probe.h"
#include "study/engine/study.h"
#include "symbolic/evaluate.h"

namespace curvatel::study {
namespace {

using symbolic::Expr;

ExactPoint PointOf(const symbolic::SymbolicStudy& s, int order, Real x) {
  ExactPoint p;
  p.x = symbolic::ExactZero(s, order, x);
  if (p.x) p.y = symbolic::ExactValueAt(s, *p.x);
  return p;
}

// An extremum where f' is not 0: at a closed border of the domain over ℝ its x is that
// border; a corner is where an absolute value's argument is 0 (|x² - 4| at 2,
// 1/(1 + |x|) at 0).
ExactPoint BorderPoint(const symbolic::SymbolicStudy& s, Real x) {
  ExactPoint p;
  if (s.domain.solved) {
    for (const symbolic::DomainPiece& piece : s.domain.pieces) {
      // Only an end that belongs to the domain: one the exact domain leaves open is no
      // point of f, whatever the numbers found near it.
      for (const auto& [end, closed] :
           {std::pair{piece.from, piece.fromClosed}, std::pair{piece.to, piece.toClosed}}) {
        if (end && closed && std::fabs(end->approx - x) <= 1e-6 * (1 + std::fabs(x))) {
          p.x = end->value;
          p.why = ExactWhy::kBorder;
        }
      }
    }
  }
  if (!p.x) {
    p.x = symbolic::ExactCorner(s, x);
    p.why = ExactWhy::kCorner;
  }
  if (p.x) p.y = symbolic::ExactValueAt(s, *p.x);
  return p;
}

bool Near(const std::optional<double>& a, Real b) {
  return a && std::fabs(*a - b) <= 1e-6 * (1 + std::fabs(b));
}

bool Inside(const RealInterval& r, Real x) {
  return (!r.from || r.from->approx < x) && (!r.to || x < r.to->approx);
}

// The intervals of the chart's result row where it is + and where -. For f' and f''
// (mergeAtZeros) two intervals of the same sign either side of a 0 are one: x³ grows
// across its stationary point. The study's own intervals on [From; To] must agree, each
// at its middle, or nothing is known over ℝ.
RealSplit SplitOf(const std::optional<symbolic::SignChart>& chart, bool mergeAtZeros,
                  const std::vector<Range>& plus, const std::vector<Range>& minus) {
  RealSplit split;
  if (!chart || chart->overInterval) return split;
  const std::vector<std::string>& cells = chart->result.cells;
  const std::vector<symbolic::ExactNumber>& columns = chart->columns;
  if (cells.size() != 2 * columns.size() + 1) return split;
  std::string last;  // the sign of the interval just added, while it may go on
  for (size_t i = 0; i <= columns.size(); ++i) {
    const std::string& s = cells[2 * i];
    RealInterval r;
    if (i > 0) r.from = columns[i - 1];
    if (i < columns.size()) r.to = columns[i];
    std::vector<RealInterval>* list = s == "+" ? &split.plus : s == "-" ? &split.minus : nullptr;
    if (list != nullptr && s == last && !list->empty()) {
      list->back().to = r.to;
    } else if (list != nullptr) {
      list->push_back(r);
    }
    const bool goesOn = mergeAtZeros && i < columns.size() && cells[2 * i + 1] == "0";
    last = list != nullptr && goesOn ? s : "";
  }
  // Each interval of the study's at its middle inside one of the same sign.
  const auto agrees = [](const std::vector<Range>& ranges, const std::vector<RealInterval>& same) {
    return std::all_of(ranges.begin(), ranges.end(), [&](const Range& r) {
      return std::any_of(same.begin(), same.end(),
                         [&](const RealInterval& o) { return Inside(o, (r.from + r.to) / 2); });
    });
  };
  if (!agrees(plus, split.plus) || !agrees(minus, split.minus)) return {};
  split.known = true;
  return split;
}

std::vector<Range> SignRanges(const std::vector<SignPiece>& pieces, int sign) {
  std::vector<Range> out;
  for (const SignPiece& p : pieces) {
    if (p.sign == sign) out.push_back({p.from, p.to});
  }
  return out;
}

// The value of a closed form in doubles, where it has one.
std::optional<Real> ValueOfForm(const std::optional<symbolic::Expr>& e) {
  return e ? symbolic::ValueOf(*e) : std::nullopt;
}

// Every place that has a verified closed form takes that form's value, so that the
// number beside it is its decimal and not the estimate that led to it (-0,7154700538,
// not -0,715470194): the exact result leads, and the ends of the intervals that met at
// the old number meet at the new one. The values of f there are their closed forms'
// where they have one, else f's as typed at the new place where f is smooth; the lines'
// m and q their closed forms'. f(0) stays the evaluator's: 2.718281828^6 is not e^6.
void SnapToClosedForms(Study& study) {
  std::vector<std::pair<Real, Real>> moved;  // old x, new x
  const auto snap = [&](Real& x, const std::optional<symbolic::Expr>& e) {
    const std::optional<Real> v = ValueOfForm(e);
    if (!v || *v == x || std::fabs(*v - x) > 1e-4 * (1 + std::fabs(x))) return false;
    moved.push_back({x, *v});
    x = *v;
    return true;
  };
  // y from its closed form where it has one (f at -5/6 in doubles may be a rounding
  // away from the 0 it is); without one, f as typed at the new place where f is smooth
  // there, the estimate's y at a border or a corner, where f in doubles at the new place
  // may be that rounding (√(x² - 2) at the double nearest √2 is 9·10⁻⁶).
  const auto valueAt = [&](Real x, Real& y, const std::optional<symbolic::Expr>& exact,
                           bool smooth) {
    if (const std::optional<Real> v = ValueOfForm(exact)) {
      y = *v;
      return;
    }
    if (!smooth) return;
    const Point p = Probe(study.function, x);
    if (p.Finite()) y = p.y;
  };
  for (Zero& z : study.zeros) snap(z.x, z.exact);
  for (auto* list : {&study.maxima, &study.minima}) {
    for (Extremum& e : *list) {
      if (snap(e.x, e.exact.x)) valueAt(e.x, e.y, e.exact.y, e.differentiable);
    }
  }
  for (Inflection& i : study.inflections) {
    if (snap(i.x, i.exact.x)) valueAt(i.x, i.y, i.exact.y, true);
  }
  for (Kink& k : study.kinks) {
    for (const auto& [from, to] : moved) {
      if (k.x == from) k.x = to;
    }
  }
  for (Asymptote& a : study.vertical) snap(a.x, a.exactX);
  for (auto* list : {&study.horizontal, &study.oblique}) {
    for (Asymptote& a : *list) {
      if (const std::optional<Real> m = ValueOfForm(a.exactM)) a.m = *m;
      if (const std::optional<Real> q = ValueOfForm(a.exactQ)) a.q = *q;
    }
  }
  const auto follow = [&](Real& end) {
    for (const auto& [from, to] : moved) {
      if (end == from) {
        end = to;
        return;
      }
    }
  };
  for (auto* list : {&study.increasing, &study.decreasing, &study.constant, &study.concaveUp,
                     &study.concaveDown}) {
    for (Range& r : *list) {
      follow(r.from);
      follow(r.to);
    }
  }
  for (SignPiece& p : study.sign) {
    follow(p.from);
    follow(p.to);
  }
}

}  // namespace

void FindSymbolicPart(symbolic::SymbolicStudy computed, Study& study) {
  SymbolicPart& part = study.symbolic;
  part.study = std::move(computed);
  const symbolic::SymbolicStudy& s = part.study;
  if (!s.available) return;
  // Poles ever further out: no limit on that side, and no asymptote.
  for (const int side : s.polesFarOut) {
    for (Limit& l : study.limits) {
      if (!l.atInfinity || l.side != side || l.outcome == LimitOutcome::kUndefined) continue;
      if (l.outcome == LimitOutcome::kOscillating && !l.bounded) continue;
      l.outcome = LimitOutcome::kOscillating;
      l.value.reset();
      l.infinite = 0;
      l.bounded = false;
    }
    for (auto* list : {&study.horizontal, &study.oblique}) {
      std::erase_if(*list, [&](const Asymptote& a) { return a.side == side; });
    }
  }
  for (Zero& z : study.zeros) z.exact = symbolic::ExactZero(s, 0, z.x);
  if (study.yIntercept) study.yInterceptExact = symbolic::ExactValueAt(s, symbolic::Number(0));
  for (auto* list : {&study.maxima, &study.minima}) {
    for (Extremum& e : *list) e.exact = e.differentiable ? PointOf(s, 1, e.x) : BorderPoint(s, e.x);
  }
  for (Inflection& i : study.inflections) i.exact = PointOf(s, 2, i.x);
  for (Asymptote& a : study.vertical) {
    for (const symbolic::ExactNumber& v : s.asymptotes.vertical) {
      if (Near(v.approx, a.x)) a.exactX = v.value;
    }
  }
  for (Asymptote& a : study.horizontal) {
    if (s.asymptotes.horizontal && Near(symbolic::ValueOf(*s.asymptotes.horizontal), a.q)) {
      a.exactQ = s.asymptotes.horizontal;
    }
    for (const symbolic::ExactLimit& l : s.limits) {
      if (l.atInfinity && l.side == a.side && l.value && Near(symbolic::ValueOf(*l.value), a.q)) {
        a.exactQ = l.value;
      }
    }
  }
  for (Asymptote& a : study.oblique) {
    if (s.asymptotes.obliqueM && Near(symbolic::ValueOf(*s.asymptotes.obliqueM), a.m) &&
        Near(symbolic::ValueOf(*s.asymptotes.obliqueQ), a.q)) {
      a.exactM = s.asymptotes.obliqueM;
      a.exactQ = s.asymptotes.obliqueQ;
    }
    for (const symbolic::ExactLimit& l : s.limits) {
      if (l.atInfinity && l.side == a.side && l.m && Near(symbolic::ValueOf(*l.m), a.m) &&
          Near(symbolic::ValueOf(*l.q), a.q)) {
        a.exactM = l.m;
        a.exactQ = l.q;
      }
    }
  }
  // Each limit by the rules has joined the numeric limit of the same place in the
  // analysis of the limits (Limit::rules), which took its outcome.
  SnapToClosedForms(study);
  part.sign = SplitOf(s.signChart, false, SignRanges(study.sign, 1), SignRanges(study.sign, -1));
  part.monotony = SplitOf(s.firstChart, true, study.increasing, study.decreasing);
  part.concavity = SplitOf(s.secondChart, true, study.concaveUp, study.concaveDown);
}

}  // namespace curvatel::study
