// The time of each study of a list, in one process: the reading, the whole study and
// its text and JSON reports, as `curvatel --study` does them, the best of a few runs
// of each case. Cases are function texts one a line (studied on [-10; 10], or on the
// interval given with --from and --to), or, with --fuzz, the study fuzzer's input
// files (the first byte picks the interval as the fuzzer does). Prints one line a
// case, "milliseconds<TAB>what", then the median, the 99th percentile and the largest
// on standard error. bench/study_spread.sh runs it over the generated texts and the
// fuzzer's seeds.
//
// Usage: study_times [--runs N] [--from A --to B] (--lines FILE | --fuzz FILE...)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "expr/text.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/report_writers.h"

namespace {

using namespace curvatel;

struct Case {
  std::string label;
  std::string text;
  double from, to;
};

// As fuzz/study_fuzzer.cpp picks them.
constexpr double kIntervals[][2] = {{-10, 10}, {0, 1},      {-1e6, 1e6},   {-1e-3, 1e-3},
                                    {1, 2},    {-100, -99}, {-1e30, 1e30}, {0.5, 0.5000001}};

double StudyMilliseconds(const Case& c) {
  const auto start = std::chrono::steady_clock::now();
  const study::Reading reading = study::ReadFunctionText(Text(c.text), c.from, c.to);
  if (reading.readable) {
    const std::vector<study::Study> studies{study::RunStudy(Text(c.text), c.from, c.to, reading)};
    const std::string text = study::WriteText(studies);
    const std::string json = study::WriteJson(studies, false);
    if (text.empty() || json.empty()) std::abort();
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  double from = -10, to = 10;
  std::vector<Case> cases;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--from" && i + 1 < argc) {
      from = std::strtod(argv[++i], nullptr);
    } else if (arg == "--to" && i + 1 < argc) {
      to = std::strtod(argv[++i], nullptr);
    } else if (arg == "--lines" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      for (std::string line; std::getline(in, line);) {
        if (!line.empty()) cases.push_back({line, line, from, to});
      }
    } else if (arg == "--fuzz") {
      for (++i; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        if (data.empty() || data.size() > 256) continue;
        const auto& interval = kIntervals[static_cast<unsigned char>(data[0]) % 8];
        cases.push_back({argv[i], data.substr(1), interval[0], interval[1]});
      }
    } else {
      std::fprintf(stderr,
                   "usage: study_times [--runs N] [--from A --to B] (--lines FILE | --fuzz "
                   "FILE...)\n");
      return 2;
    }
  }
  if (cases.empty()) return 2;
  std::vector<double> times;
  for (const Case& c : cases) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) best = std::min(best, StudyMilliseconds(c));
    times.push_back(best);
    std::printf("%.3f\t%s\n", best, c.label.c_str());
  }
  std::fprintf(stderr,
               "%zu studies: median %.3f ms, p99 %.3f ms (%.2f times the median), max %.3f ms\n",
               times.size(), Percentile(times, 0.5), Percentile(times, 0.99),
               Percentile(times, 0.99) / Percentile(times, 0.5), Percentile(times, 1));
  return 0;
}
