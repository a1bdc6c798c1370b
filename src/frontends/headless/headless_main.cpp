// Placeholder until the headless front-end exists.
#include "frontends/headless/headless_main.h"

namespace curvatel {

int RunHeadlessProgram(const HeadlessOptions&) { return 2; }

}  // namespace curvatel
