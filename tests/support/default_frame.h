// The reference frame the program starts with (x from -10 to 10, y from -7 to 7,
// gridded), taken from the program's own default so that tests and program agree.
#pragma once

#include <memory>

#include "graphics/reference_frame.h"
#include "state/program_state.h"

namespace curvatel::test {

inline ReferenceFrame DefaultFrame() {
  const auto s = std::make_unique<ProgramState>();  // large: the tables
  SetDefaultReference(*s);
  return s->Reference;
}

}  // namespace curvatel::test
