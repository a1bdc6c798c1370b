// Which image protocol a terminal takes by its environment (TERM, TERM_PROGRAM and the
// other variables terminals set), read from libchafa's terminal database.
//
// libchafa, and GLib under it, are opened at run time (dlopen), when a terminal
// front-end starts, as SDL is for the window: the headless, window and study runs and
// --help and --version never load them. The database is all the front-end takes from
// the library; every image is made by the front-end itself (direct_images.h).
#pragma once

#include <cstdint>

namespace curvatel::terminal {

enum class ImageProtocol : uint8_t { Symbols, Sixel, Kitty, Iterm2 };

const char* ImageProtocolName(ImageProtocol protocol);

// The protocol the database knows the terminal of envp (a null-terminated environment)
// for: kitty before iTerm2 before sixel images. Symbols when it knows none, and where
// the library cannot be opened; the terminal's device attributes answer can still
// choose sixel images.
ImageProtocol ProtocolFromEnvironment(const char* const* envp);

}  // namespace curvatel::terminal
