// Runs the program in a window of its own.
#pragma once

namespace curvatel {

// Returns the process exit status.
int RunWindowProgram();

}  // namespace curvatel
