// The SDL functions of the window front-end, forwarding to the SDL 2 library opened at
// run time (see sdl_library.h). Each one is declared by SDL's own header, so a
// definition here that does not match SDL's signature does not compile.
//
// A window front-end that calls a new SDL function fails to link until the function is
// added to the list below.
#include "frontends/window/sdl_library.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// X(return type, name, parameters, arguments)
#define CURVATEL_SDL_FUNCTIONS(X)                                                                  \
  X(int, SDL_Init, (Uint32 flags), (flags))                                                        \
  X(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                               \
  X(void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                              \
  X(void, SDL_Quit, (void), ())                                                                    \
  X(const char*, SDL_GetError, (void), ())                                                         \
  X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                   \
  X(Uint64, SDL_GetTicks64, (void), ())                                                            \
  X(const char*, SDL_GetCurrentVideoDriver, (void), ())                                            \
  X(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))     \
  X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),  \
    (title, x, y, w, h, flags))                                                                    \
  X(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                      \
  X(void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h),                   \
    (window, min_w, min_h))                                                                        \
  X(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))            \
  X(void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface * icon), (window, icon))            \
  X(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))                           \
  X(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))                                 \
  X(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int numrects), \
    (window, rects, numrects))                                                                     \
  X(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,                                              \
    (void* pixels, int width, int height, int depth, int pitch, Uint32 format),                    \
    (pixels, width, height, depth, pitch, format))                                                 \
  X(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))                                     \
  X(int, SDL_LockSurface, (SDL_Surface * surface), (surface))                                      \
  X(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))                                   \
  X(int, SDL_FillRect, (SDL_Surface * dst, const SDL_Rect* rect, Uint32 color),                    \
    (dst, rect, color))                                                                            \
  X(Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b),                \
    (format, r, g, b))                                                                             \
  X(int, SDL_ConvertPixels,                                                                        \
    (int width, int height, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format,  \
     void* dst, int dst_pitch),                                                                    \
    (width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch))                       \
  X(int, SDL_PollEvent, (SDL_Event * event), (event))                                              \
  X(int, SDL_PushEvent, (SDL_Event * event), (event))                                              \
  X(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info))    \
  X(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))                 \
  X(void, SDL_StartTextInput, (void), ())                                                          \
  X(void, SDL_StopTextInput, (void), ())                                                           \
  X(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                        \
    (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,     \
     int allowed_changes),                                                                         \
    (device, iscapture, desired, obtained, allowed_changes))                                       \
  X(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))                                    \
  X(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))            \
  X(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len))  \
  X(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev))

namespace curvatel::window {
namespace {

// One pointer for each entry of the list, under the function's own name. Its type comes from SDL's
// declaration through decltype, which does not evaluate its operand and so needs no SDL at link
// time. The leading :: is needed because the member has the same name as the function.
struct SdlFunctions {
#define CURVATEL_SDL_POINTER(ret, name, params, args) decltype(&::name) name = nullptr;
  CURVATEL_SDL_FUNCTIONS(CURVATEL_SDL_POINTER)
#undef CURVATEL_SDL_POINTER
};

// The outcome of the one attempt to open SDL. When loaded is false, error says why and some of the
// pointers may still be null, so the functions are for use only after checking loaded.
struct SdlLibrary {
  bool loaded = false;
  std::string error;
  SdlFunctions functions;
};

// Opened once for the process and never closed: SDL keeps threads and handlers of its
// own while it runs.
SdlLibrary OpenSdl() {
  SdlLibrary library;
  // RTLD_NOW resolves what the library itself needs right away, so a broken installation fails
  // here with a message instead of at some later call. RTLD_LOCAL keeps its symbols from serving
  // libraries loaded afterwards.
  void* handle = ::dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // Read once and kept, because dlerror clears its message as it returns it and a second call
    // would give null.
    const char* why = ::dlerror();
    library.error =
        std::string("cannot load ") + kSdlLibraryName + ": " + (why != nullptr ? why : "not found");
    return library;
  }
// Looks a function up by its name as text (#name) and leaves OpenSdl at the first one missing. A
// library without SDL_GetTicks64, say, gives an error ending in "has no SDL_GetTicks64", with
// loaded still false. The search goes through the handle, so it looks in the library and what that
// depends on, not among the forwarding functions of the same names in this program.
#define CURVATEL_SDL_FIND(ret, name, params, args)                                      \
  library.functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  if (library.functions.name == nullptr) {                                              \
    library.error = std::string(kSdlLibraryName) + " has no " #name;                    \
    return library;                                                                     \
  }
  // Expands to one lookup and check for each entry, in list order. Only when all have passed is
  // loaded set below.
  CURVATEL_SDL_FUNCTIONS(CURVATEL_SDL_FIND)
#undef CURVATEL_SDL_FIND
  library.loaded = true;
  return library;
}

// The static is initialised by the first call, and C++ makes other threads wait for it to finish.
// A failure is kept like a success: later calls return the same error and do not try again.
const SdlLibrary& Library() {
  static const SdlLibrary library = OpenSdl();
  return library;
}

// For the forwarding functions. The window front-end calls LoadSdl before any of them,
// so this ends the process only for a caller that skipped it.
const SdlFunctions& Functions() {
  const SdlLibrary& library = Library();
  if (!library.loaded) {
    // The forwarding functions have no common way to report a failure, as their return types
    // differ and some return nothing, so the reason goes to standard error before the process
    // ends.
    std::fprintf(stderr, "curvatel: %s\n", library.error.c_str());
    std::abort();
  }
  return library.functions;
}

}  // namespace

// Called first, this makes a missing or incomplete SDL an ordinary error that the caller can
// report. The error string is written only on failure; on success it keeps what it held.
bool LoadSdl(std::string& error) {
  const SdlLibrary& library = Library();
  if (!library.loaded) error = library.error;
  return library.loaded;
}

}  // namespace curvatel::window

// Defines a function with SDL's own name and C linkage, so that the front-end's ordinary SDL calls
// link to it. The args entry carries its own parentheses: SDL_SetHint becomes a return of
// Functions().SDL_SetHint(name, value), and a function without parameters gets (). Returning the
// call works for void functions too, as C++ allows a void expression there.
#define CURVATEL_SDL_FORWARD(ret, name, params, args) \
  extern "C" ret name params {                        \
    return curvatel::window::Functions().name args;   \
  }
// The same list makes the pointers, the lookups and these definitions, so one new entry adds a
// function to all three. It stands outside the namespace because the definitions have to match
// SDL's global declarations.
CURVATEL_SDL_FUNCTIONS(CURVATEL_SDL_FORWARD)
#undef CURVATEL_SDL_FORWARD
