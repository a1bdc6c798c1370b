// SDL is opened when a window is asked for, not when the program starts: Debian's SDL 2
// brings some fifty libraries with it (X11, Wayland, PulseAudio, ALSA and theirs), and
// loading them would cost the terminal and headless runs several milliseconds before
// their first screen. The executable is therefore not linked with SDL; sdl_library.cpp
// defines the SDL functions the window front-end calls, each forwarding to the library
// opened on first use.
#pragma once

#include <string>

namespace curvatel::window {

// The SDL 2 library's file name, as Debian's libsdl2-2.0-0 installs it.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Opens the library and finds every function the window front-end uses (once; later
// calls return the first outcome). False, with a one-line reason in error, when the
// library or one of its functions is missing.
bool LoadSdl(std::string& error);

}  // namespace curvatel::window
