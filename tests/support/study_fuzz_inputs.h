// What the study fuzzer's inputs mean, for the fuzzer and for the test that runs its
// corpus: the first byte picks an interval from this table of usual and awkward ones,
// the rest is the function text; and which texts glue x into a longer number (so that
// what they compute depends on how x is written, and no property of the meant function
// holds for them).
#pragma once

#include <cstddef>
#include <string>

namespace curvatel::test {

struct StudyInterval {
  double from, to;
};
inline constexpr StudyInterval kStudyIntervals[] = {{-10, 10},     {0, 1},          {-1e6, 1e6},
                                                    {-1e-3, 1e-3}, {1, 2},          {-100, -99},
                                                    {-1e30, 1e30}, {0.5, 0.5000001}};

inline StudyInterval StudyIntervalOf(unsigned char first) {
  return kStudyIntervals[first % (sizeof kStudyIntervals / sizeof kStudyIntervals[0])];
}

// A text whose x touches a digit, a point or an E on either side (blanks between
// included) glues x's 17 characters into a longer number whose value depends on how x
// is written.
inline bool GluesX(const std::string& text) {
  const auto glue = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E';
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != 'x' && text[i] != 'X') continue;
    size_t l = i;
    while (l > 0 && text[l - 1] == ' ') --l;
    size_t r = i + 1;
    while (r < text.size() && text[r] == ' ') ++r;
    if ((l > 0 && glue(text[l - 1])) || (r < text.size() && glue(text[r]))) return true;
  }
  return false;
}

}  // namespace curvatel::test
