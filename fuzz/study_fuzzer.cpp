// Fuzzes the study of a function: the first byte picks an interval from a table of
// usual and awkward ones, the rest (at most 255 bytes, as the command takes) is the
// function text. A text the study's reading accepts is studied and written in all four
// forms. Besides the sanitizers' findings, it stops on a broken promise of the study:
//  - the JSON form is JSON, with as many zeros, maxima and minima as the study found;
//  - every zero, extremum and inflection lies in the interval, with a finite value,
//    and the zeros are in increasing x.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "expr/text.h"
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
