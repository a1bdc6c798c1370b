// The options of the study's command line and the checks of what they give: the
// interval and each function text, as the menu's entry screen would take them.
#pragma once

#include <string>

#include "expr/real.h"
#include "study/engine/reading.h"
#include "study/report/report_writers.h"

namespace curvatel::study {

struct Options {
  std::string text;
  bool textGiven = false;
  std::string file;
  bool fileGiven = false;
  std::string from = "-10";
  std::string to = "10";
  bool fromGiven = false;
  bool toGiven = false;
  ReportFormat format = ReportFormat::kText;
  bool formatGiven = false;
  std::string output;
  bool outputGiven = false;
};

// Parses the options; gives an empty string or the message of the first problem.
std::string ParseOptions(int argc, char** argv, Options& o);

// Reads --from and --to into a < b; gives the problem, if any.
std::string ReadInterval(const Options& o, Real& a, Real& b);

// The most UTF-8 bytes of a text of 255 characters: every code page 437 character takes
// at most three.
inline constexpr size_t kMaxTextBytes = 3 * 255;

// A function text as the menu's entry screen takes it, checked: its code page 437 bytes
// in `text` and how it reads in `reading`; gives the problem, if any.
std::string CheckText(const std::string& typed, Real a, Real b, std::string& text,
                      Reading& reading);

}  // namespace curvatel::study
