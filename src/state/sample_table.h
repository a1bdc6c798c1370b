// SampleTable: the values of a curve at the 300 columns of the plotting area.
#pragma once

#include <array>

#include "expr/real.h"

namespace curvatel {

inline constexpr int kSampleColumns = 300;

// Indexed 1 to 300; element i belongs to pixel column 300 + i. Element 0 is unused.
struct SampleTable {
  std::array<Real, kSampleColumns + 1> values{};
  Real& operator[](int i) { return values[i]; }
  Real operator[](int i) const { return values[i]; }
};

}  // namespace curvatel
