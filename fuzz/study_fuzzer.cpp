// Fuzzes the study of a function: the first byte picks an interval from a table of
// usual and awkward ones, the rest (at most 255 bytes, as the command takes) is the
// function text. A text the study's reading accepts is studied and written in all four
// forms. Besides the sanitizers' findings, it stops on a broken promise of the study:
//  - the JSON form is JSON, with as many zeros, maxima and minima as the study found;
//  - every zero, extremum and inflection lies in the interval, with a finite value,
//    and the zeros are in increasing x;
//  - at every zero f has a finite value near 0 (within a millionth of its typical
//    magnitude, the study's own test; a hundredth at a border of the domain, where f
//    only tends to 0);
//  - every limit at ±∞ of a text that reads as meant agrees with the values far out: a
//    finite limit lies among the values from its last probe to twice as far, an
//    infinite one keeps its sign three times as far, an oscillation stays within its
//    bounds there;
//  - for a text that reads as meant, the report is consistent with the function's own
//    expression at 50 digits (tests/support/study_consistency.h: one story a place,
//    every exact value verified, every sign piece's sign confirmed, every zero real).
//    CURVATEL_FUZZ_CONSISTENCY=0 in the environment leaves this one out, for a hunt of
//    timeouts and crashes while inconsistencies are known and not yet mended.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "expr/text.h"
#include "study/engine/probe.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/engine/study.h"
#include "study/report/report_writers.h"
#include "support/study_consistency.h"
#include "support/study_fuzz_inputs.h"

namespace {

using namespace curvatel;
using test::GluesX;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

using Interval = test::StudyInterval;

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
    // √2 is 2·10⁻⁵, ∜(6 - x²) at √6 is 5·10⁻³): the border's x is known to 10⁻¹⁰ of the
    // width, and a root's value there is about the root of that; the study takes a
    // border for a zero where f is within a hundredth of its typical size.
    const bool border = z.kind == study::ZeroKind::kAtDomainBorder;
    Require(std::fabs(p.y) <= (border ? 1e-2 : 1e-6) * scale);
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
        if (last.Finite()) {
          // The values from the last probe to twice as far lie about the limit: a limit
          // outside them (with the room the last probe left) was not shown. The rounding
          // of large intermediate values (x*x-(x*x-90) far out) moves them by more than
          // any limit could, so the limit is asked to lie among them, not to equal each.
          double low = HUGE_VAL;
          double high = -HUGE_VAL;
          for (int k = 0; k <= 16; ++k) {
            const study::Point q = study::Probe(f, last.x * (1 + k / 16.0));
            if (q.Finite()) low = std::min(low, q.y), high = std::max(high, q.y);
          }
          const double room = 2 * std::fabs(last.y - *l.value) + 1e-6 * (1 + std::fabs(*l.value));
          if (low <= high) Require(*l.value >= low - room && *l.value <= high + room);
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

bool CheckConsistency() {
  static const bool check = [] {
    const char* setting = std::getenv("CURVATEL_FUZZ_CONSISTENCY");
    return setting == nullptr || std::string(setting) != "0";
  }();
  return check;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 256) return 0;
  const Interval in = test::StudyIntervalOf(data[0]);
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
  const bool asMeant = s.warnings.empty() && !GluesX(text);
  if (asMeant) RequireLimitsFarOut(Text(text), s);

  const std::vector<study::Study> studies{s};
  (void)study::WriteText(studies);
  (void)study::WriteMarkdown(studies);
  (void)study::WriteHtml(studies);
  const std::string report = study::WriteJson(studies, false);
  const nlohmann::json json = nlohmann::json::parse(report);
  if (asMeant && CheckConsistency()) {
    const std::vector<std::string> faults = test::ConsistencyFaults(text, in.from, in.to, report);
    if (!faults.empty()) {
      std::fprintf(stderr, "inconsistent study of \"%s\" on [%g; %g]:\n", text.c_str(), in.from,
                   in.to);
      for (const std::string& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
      __builtin_trap();
    }
  }
  Require(json.at("zeros").size() == s.zeros.size());
  Require(json.at("maxima").size() == s.maxima.size());
  Require(json.at("minima").size() == s.minima.size());
  return 0;
}
