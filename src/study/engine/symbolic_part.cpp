// The numeric results are the frame: each gets its closed form from the symbolic
// layer, and only where the layer confirms it (a zero of f, f' or f'' at 50 digits, a
// value recognised at 50 digits, a limit decided by the rules).
#include "study/engine/symbolic_part.h"

#include <cmath>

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
  for (const Zero& z : study.zeros) part.zeros.push_back(symbolic::ExactZero(s, 0, z.x));
  if (study.yIntercept) part.yIntercept = symbolic::ExactValueAt(s, symbolic::Number(0));
  for (const Extremum& e : study.maxima) {
    part.maxima.push_back(e.differentiable ? PointOf(s, 1, e.x) : BorderPoint(s, e.x));
  }
  for (const Extremum& e : study.minima) {
    part.minima.push_back(e.differentiable ? PointOf(s, 1, e.x) : BorderPoint(s, e.x));
  }
  for (const Inflection& i : study.inflections) part.inflections.push_back(PointOf(s, 2, i.x));
  for (const Asymptote& a : study.vertical) {
    std::optional<Expr> x;
    for (const symbolic::ExactNumber& v : s.asymptotes.vertical) {
      if (Near(v.approx, a.x)) x = v.value;
    }
    part.vertical.push_back(x);
  }
  for (const Asymptote& a : study.horizontal) {
    std::optional<Expr> q;
    if (s.asymptotes.horizontal && Near(symbolic::ValueOf(*s.asymptotes.horizontal), a.q)) {
      q = s.asymptotes.horizontal;
    }
    for (const symbolic::ExactLimit& l : s.limits) {
      if (l.atInfinity && l.side == a.side && l.value && Near(symbolic::ValueOf(*l.value), a.q)) {
        q = l.value;
      }
    }
    part.horizontal.push_back(q);
  }
  for (const Asymptote& a : study.oblique) {
    ExactPoint mq;
    if (s.asymptotes.obliqueM && Near(symbolic::ValueOf(*s.asymptotes.obliqueM), a.m) &&
        Near(symbolic::ValueOf(*s.asymptotes.obliqueQ), a.q)) {
      mq.x = s.asymptotes.obliqueM;
      mq.y = s.asymptotes.obliqueQ;
    }
    for (const symbolic::ExactLimit& l : s.limits) {
      if (l.atInfinity && l.side == a.side && l.m && Near(symbolic::ValueOf(*l.m), a.m) &&
          Near(symbolic::ValueOf(*l.q), a.q)) {
        mq.x = l.m;
        mq.y = l.q;
      }
    }
    part.oblique.push_back(mq);
  }
}

}  // namespace curvatel::study
