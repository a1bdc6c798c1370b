// The study of the functions for the browser page, as a module of its own (the web
// build's study.js and study.wasm, run by the page in a Web Worker: see
// frontends/web/study_worker.js): the page loads it only when it is first needed, so
// that the program itself stays small and starts at once. The page hands over the
// function texts and the x interval of the reference frame, which it has from the
// program (web_main.cpp); the module gives the HTML report, and the guidance on a text
// just typed.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expr/real.h"
#include "expr/text.h"
#include "pc/cp437.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/reading_words.h"
#include "study/report/report_writers.h"

namespace {

std::string lastReport;
std::array<std::string, 2> lastProblems;
std::string lastReading;

std::string_view Bytes(const uint8_t* text, int length) {
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(length)};
}

}  // namespace

// The HTML report of the study of each of the texts (code page 437 bytes; a negative
// length for a text not asked for) that the evaluator reads to its end, over [a; b]; an
// empty string when there is none. curvatel_study_problem(i) then gives why text i
// (0 or 1) is not in it, or ''. Both valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_study_html(const uint8_t* one, int oneLength,
                                                                const uint8_t* two, int twoLength,
                                                                double a, double b) {
  lastReport.clear();
  lastProblems = {};
  if (!(a < b)) return lastReport.c_str();
  std::vector<curvatel::study::Study> studies;
  const std::array<std::pair<const uint8_t*, int>, 2> texts = {
      {{one, oneLength}, {two, twoLength}}};
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].second < 0) continue;
    const curvatel::Text text(Bytes(texts[i].first, texts[i].second));
    const curvatel::study::Reading reading = curvatel::study::ReadFunctionText(text, a, b);
    if (reading.readable) {
      studies.push_back(curvatel::study::RunStudy(text, a, b, reading));
    } else {
      lastProblems[i] = curvatel::study::ProblemText(reading, text);
    }
  }
  if (!studies.empty()) lastReport = curvatel::study::WriteHtml(studies);
  return lastReport.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_study_problem(int i) {
  return i == 0 || i == 1 ? lastProblems[static_cast<size_t>(i)].c_str() : "";
}

// Where the text (code page 437 bytes) reads otherwise than a student means, over
// [a; b], for the page's guidance beside the screen: its first line is the text as the
// entry screen advises (empty when the same), each further line one warning, UTF-8; a
// text that cannot be read has its message as the one warning. Valid until the next
// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_reading(const uint8_t* bytes, int length,
                                                             double a, double b) {
  const curvatel::Text text(Bytes(bytes, length));
  const curvatel::study::Reading reading = curvatel::study::ReadFunctionText(text, a, b);
  lastReading = pc::Cp437ToUtf8(reading.advised);
  if (!reading.readable) {
    lastReading += '\n';
    lastReading += curvatel::study::ProblemText(reading, text);
    return lastReading.c_str();
  }
  for (const curvatel::study::ReadingWarning warning : reading.warnings) {
    // The page shows the advised text beside the warnings itself.
    if (warning == curvatel::study::ReadingWarning::kAdvisedText) continue;
    lastReading += '\n';
    lastReading += curvatel::study::WarningText(warning, reading.advised);
  }
  return lastReading.c_str();
}
