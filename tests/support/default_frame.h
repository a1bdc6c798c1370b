// The reference frame the program starts with (x from -10 to 10, y from -7 to 7,
// gridded), taken from the program's own default so that tests and program agree.
#pragma once

#include "graphics/reference_frame.h"

namespace curvatel::test {

inline ReferenceFrame DefaultFrame() {
  return DefaultReference();
}

}  // namespace curvatel::test
