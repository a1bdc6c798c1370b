// Fuzzes the study of a function: the first byte picks an interval from a table of
// usual and awkward ones, the rest (at most 255 bytes, as the command takes) is the
// function text. A text the study's reading accepts is studied and written in all four
// forms. Besides the sanitizers' findings, it stops on a broken promise of the study:
//  - the JSON form is JSON, with as many zeros, maxima and minima as the study found;
//  - every zero, extremum and inflection lies in the interval, with a finite value,
//    and the zeros are in increasing x;
//  - at every zero f has a finite value near 0 (within a millionth of its typical
//    magnitude, the study's own test; a thousandth at a border of the domain, where f
//    only tends to 0);
//  - every limit at ±∞ agrees with the values farther out: a finite limit is nearer to
//    them than the last value that showed it, an infinite one keeps its sign there, an
//    oscillation stays within its bounds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "expr/text.h"
#include "study/engine/probe.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/engine/study.h"
#include "study/report/report_writers.h"

namespace {

using namespace curvatel;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

struct Interval {
  double from, to;
};
constexpr Interval kIntervals[] = {{-10, 10}, {0, 1},      {-1e6, 1e6},   {-1e-3, 1e-3},
                                   {1, 2},    {-100, -99}, {-1e30, 1e30}, {0.5, 0.5000001}};

void RequireInside(double x, const Interval& in) {
  Require(std::isfinite(x));
  Require(x >= in.from && x <= in.to);
}

// The median magnitude of f over the study's samples, at least 1 (as the study's scale).
double Scale(const study::Study& s) {
  std::vector<double> magnitudes;
  for (const study::Point& p : s.grid) {
    if (p.Finite()) magnitudes.push_back(std::fabs(p.y));
  }
  if (magnitudes.empty()) return 1;
  std::nth_element(magnitudes.begin(), magnitudes.begin() + magnitudes.size() / 2,
                   magnitudes.end());
  return std::max(1.0, magnitudes[magnitudes.size() / 2]);
}

void RequireZeros(const Text& f, const study::Study& s) {
  const double scale = Scale(s);
  for (const study::Zero& z : s.zeros) {
    const study::Point p = study::Probe(f, z.x);
    Require(p.Finite());
    // At a border of the domain f only tends to 0 (√(2 - x²) at the 11-digit x nearest
    // √2 is 2·10⁻⁵): the border's x is known to 10⁻¹⁰ of the width, and a root's value
    // there is about the root of that.
    const bool border = z.kind == study::ZeroKind::kAtDomainBorder;
    Require(std::fabs(p.y) <= (border ? 1e-3 : 1e-6) * scale);
  }
}

void RequireLimitsFarOut(const Text& f, const study::Study& s) {
  for (const study::Limit& l : s.limits) {
    if (!l.atInfinity) continue;
    const study::Point& last = l.probes[2];
    const double x = 3 * last.x;
    if (!(std::fabs(x) <= 1e37)) continue;
    const study::Point far = study::Probe(f, x);
    switch (l.outcome) {
      case study::LimitOutcome::kFinite:
        if (far.Finite() && last.Finite()) {
          // The rounding of large intermediate values (x*x-(x*x-90) far out) is noise
          // that no limit removes: its size is the spread of f over points too close to
          // each other for a smooth f to change.
          double low = far.y;
          double high = far.y;
          for (int k = 1; k <= 4; ++k) {
            const study::Point q = study::Probe(f, x * (1 + k * 1e-10));
            if (q.Finite()) low = std::min(low, q.y), high = std::max(high, q.y);
          }
          const double tol = 1e-6 * (1 + std::fabs(*l.value)) + 2 * (high - low);
          Require(std::fabs(far.y - *l.value) <= 2 * std::fabs(last.y - *l.value) + tol);
        }
        break;
      case study::LimitOutcome::kInfinite:
        if (far.Defined() && far.y != 0) Require((far.y > 0) == (l.infinite > 0));
        break;
      case study::LimitOutcome::kOscillating:
        if (l.bounded && far.Finite()) {
          const double tol = 0.25 * (l.high - l.low) + 1e-9 * (1 + std::fabs(l.high));
          Require(far.y >= l.low - tol && far.y <= l.high + tol);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 256) return 0;
  const Interval in = kIntervals[data[0] % (sizeof kIntervals / sizeof kIntervals[0])];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const study::Reading reading = study::ReadFunctionText(Text(text), in.from, in.to);
  if (!reading.readable) return 0;

  const study::Study s = study::RunStudy(Text(text), in.from, in.to, reading);
  double last = -INFINITY;
  for (const study::Zero& z : s.zeros) {
    RequireInside(z.x, in);
    Require(z.x > last);
    last = z.x;
  }
  for (const auto& e : s.maxima) RequireInside(e.x, in), Require(std::isfinite(e.y));
  for (const auto& e : s.minima) RequireInside(e.x, in), Require(std::isfinite(e.y));
  for (const auto& i : s.inflections) RequireInside(i.x, in), Require(std::isfinite(i.y));

  RequireZeros(Text(text), s);
  RequireLimitsFarOut(Text(text), s);

  const std::vector<study::Study> studies{s};
  (void)study::WriteText(studies);
  (void)study::WriteMarkdown(studies);
  (void)study::WriteHtml(studies);
  const nlohmann::json json = nlohmann::json::parse(study::WriteJson(studies, false));
  Require(json.at("zeros").size() == s.zeros.size());
  Require(json.at("maxima").size() == s.maxima.size());
  Require(json.at("minima").size() == s.minima.size());
  return 0;
}
