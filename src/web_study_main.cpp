// The study of the functions for the browser page, as a module of its own (the web
// build's study.js and study.wasm): the page loads it only when "Studio delle funzioni"
// is asked for, so that the program itself stays small and starts at once. The page
// hands over the two function texts and the x interval of the reference frame, which
// it has from the program (web_main.cpp).
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expr/real.h"
#include "expr/text.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/report_writers.h"

namespace {

std::string lastReport;

}  // namespace

// The HTML report of the study of each of the two texts (code page 437 bytes) that the
// evaluator reads to its end, over [a; b]; an empty string when there is none. Valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_study_html(const uint8_t* one, int oneLength,
                                                                const uint8_t* two, int twoLength,
                                                                double a, double b) {
  lastReport.clear();
  if (!(a < b)) return lastReport.c_str();
  std::vector<curvatel::study::Study> studies;
  for (const std::string_view bytes :
       {std::string_view(reinterpret_cast<const char*>(one), static_cast<size_t>(oneLength)),
        std::string_view(reinterpret_cast<const char*>(two), static_cast<size_t>(twoLength))}) {
    const curvatel::Text text(bytes);
    const curvatel::study::Reading reading = curvatel::study::ReadFunctionText(text, a, b);
    if (reading.readable) studies.push_back(curvatel::study::RunStudy(text, a, b, reading));
  }
  if (!studies.empty()) lastReport = curvatel::study::WriteHtml(studies);
  return lastReport.c_str();
}
