// Finding and starting the companion executable that runs the program on a screen
// (screen_launch.h).
#include "screen_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef CURVATEL_SCREEN_FOLDER_FROM_BIN
#define CURVATEL_SCREEN_FOLDER_FROM_BIN "../libexec/curvatel"
#endif

namespace curvatel {
namespace {

constexpr char kCompanion[] = "curvatel-screen";

// The folder of this executable's file, with a trailing '/', or "" when the kernel does
// not say (no /proc).
std::string OwnFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

int RunOnScreen(const char* option, const char* programName) {
  const std::string folder = OwnFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "curvatel: cannot find its own executable (/proc/self/exe): %s\n",
                 std::strerror(errno));
    return 2;
  }
  const std::string candidates[] = {
      folder + CURVATEL_SCREEN_FOLDER_FROM_BIN + "/" + kCompanion,
      folder + kCompanion,
  };
  char* const argv[] = {const_cast<char*>(programName), const_cast<char*>(option), nullptr};
  // The first candidate that exists is the one: a companion that is there but cannot
  // be run is reported as such, not passed over for another.
  std::string tried;
  int error = ENOENT;
  for (const std::string& path : candidates) {
    execv(path.c_str(), argv);
    error = errno;
    tried = path;
    if (error != ENOENT && error != ENOTDIR) break;
  }
  std::fprintf(stderr, "curvatel: cannot run %s: %s\n", tried.c_str(), std::strerror(error));
  return 2;
}

}  // namespace curvatel
