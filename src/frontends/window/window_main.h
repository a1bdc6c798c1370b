// Runs the program in a window of its own.
#pragma once

namespace curvatel {

// The window's class, which the desktop entry names as its StartupWMClass.
inline constexpr const char* kWindowClass = "curvatel";

// Returns the process exit status.
int RunWindowProgram();

}  // namespace curvatel
