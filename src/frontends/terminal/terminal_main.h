// Runs the program in the terminal it was started from.
#pragma once

namespace curvatel {

// Returns the process exit status.
int RunTerminalProgram();

}  // namespace curvatel
