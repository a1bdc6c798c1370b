// Taking a function from a library the terminal front-end opens at run time (libchafa's
// terminal database, libtinfo), so that only a terminal run loads those libraries.
#pragma once

#include <dlfcn.h>

namespace curvatel::terminal {

// Sets `function` to the library's symbol `name`; false where the library lacks it.
// `Function` is the pointer type of the library's own declaration (decltype(&::name)),
// so a signature that does not match does not compile.
template <typename Function>
bool TakeLibraryFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace curvatel::terminal
