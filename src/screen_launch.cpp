// Finding and starting the companion executable that runs the program on a screen
// (screen_launch.h): the places it may be, the check that no other user can have put
// it there, and the message when none runs.
#include "screen_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The absolute paths where `cmake --install` and the Debian package put the companion,
// and where the package puts curvatel, fixed by the build (CMakeLists.txt).
#if !defined(CURVATEL_INSTALLED_COMPANION) || !defined(CURVATEL_PACKAGE_COMPANION) || \
    !defined(CURVATEL_PACKAGE_PROGRAM)
#error "the companion's installed places come from the build (CMakeLists.txt)"
#endif

namespace curvatel {
namespace {

constexpr char kCompanion[] = "curvatel-screen";

// A place the companion is looked for, and what was found there when it did not run.
struct Place {
  std::string path;  // empty when the place itself is not known
  std::string label;
  std::string found;
};

// This executable's file as the kernel resolved it, or "" with errno set.
std::string OwnFile() {
  std::string path(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) {
    if (n > 0) errno = ENAMETOOLONG;
    return "";
  }
  path.resize(static_cast<size_t>(n));
  return path;
}

std::string Problem(int error) {
  return std::string("(") + std::strerror(error) + ")";
}

// Why another user than root or this one could have put or changed the file at
// `resolved` (an absolute path without links), or "" when no one else can have.
std::string NotTrusted(const std::string& resolved) {
  const uid_t me = ::geteuid();
  struct stat s {};
  if (::stat(resolved.c_str(), &s) != 0) return "non si può raggiungere " + Problem(errno);
  if (!S_ISREG(s.st_mode)) return "c'è, ma non è un file";
  if (s.st_uid != 0 && s.st_uid != me) return "scartato: appartiene a un altro utente";
  if ((s.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "scartato: altri utenti possono modificarlo";
  std::string folder = resolved;
  do {
    folder.resize(folder.rfind('/'));
    const std::string shown = folder.empty() ? "/" : folder;
    if (::stat(shown.c_str(), &s) != 0) return "non si può raggiungere " + Problem(errno);
    if (s.st_uid != 0 && s.st_uid != me) {
      return "scartato: la cartella " + shown + " appartiene a un altro utente";
    }
    // In a folder with the sticky bit, others may add names but never replace ours.
    if ((s.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (s.st_mode & S_ISVTX) == 0) {
      return "scartato: altri utenti possono scrivere nella cartella " + shown;
    }
  } while (!folder.empty());
  return "";
}

// Starts the companion at the place if it is there and trusted; returns only when it
// did not start, with what was found in place.found.
void TryPlace(Place& place, char* const argv[]) {
  if (place.path.empty()) return;
  char resolved[PATH_MAX];
  if (::realpath(place.path.c_str(), resolved) == nullptr) {
    place.found = errno == ENOENT || errno == ENOTDIR ? "non c'è"
                                                      : "non si può raggiungere " + Problem(errno);
    return;
  }
  place.found = NotTrusted(resolved);
  if (!place.found.empty()) return;
  ::execv(resolved, argv);
  place.found =
      errno == EACCES ? "c'è, ma non è eseguibile" : "c'è, ma non si avvia " + Problem(errno);
}

}  // namespace

int RunOnScreen(const char* option, const char* programName) {
  std::vector<Place> places;
  const std::string own = OwnFile();
  const int ownError = errno;
  places.push_back({own.empty() ? "" : own.substr(0, own.rfind('/') + 1) + kCompanion,
                    "accanto a curvatel",
                    own.empty() ? "non so dove sia curvatel " + Problem(ownError) : ""});
  const std::string installed = CURVATEL_INSTALLED_COMPANION;
  const std::string package = CURVATEL_PACKAGE_COMPANION;
  if (installed == package) {
    places.push_back({installed, "dove lo mettono cmake --install e il pacchetto", ""});
  } else {
    // The package's own curvatel takes the package's companion before any other.
    const bool fromPackage = own == CURVATEL_PACKAGE_PROGRAM;
    places.push_back({fromPackage ? package : installed,
                      fromPackage ? "dove lo mette il pacchetto" : "dove lo mette cmake --install",
                      ""});
    places.push_back({fromPackage ? installed : package,
                      fromPackage ? "dove lo mette cmake --install" : "dove lo mette il pacchetto",
                      ""});
  }
  char* const argv[] = {const_cast<char*>(programName), const_cast<char*>(option), nullptr};
  for (Place& place : places) TryPlace(place, argv);

  // Lines within 80 columns, but for the paths.
  std::string message =
      "curvatel: non posso avviare curvatel-screen, il programma compagno che mostra\n"
      "Curvatel nel terminale e in una finestra. L'ho cercato:\n";
  for (const Place& place : places) {
    message += "  " + (place.path.empty() ? std::string(kCompanion) : place.path) + " (" +
               place.label + "): " + place.found + "\n";
  }
  message +=
      "Installa il pacchetto di Curvatel (vedi il README), oppure avvia curvatel dalla\n"
      "cartella in cui è stato compilato, accanto a curvatel-screen. --headless e\n"
      "--study funzionano anche senza.\n";
  std::fputs(message.c_str(), stderr);
  return 2;
}

}  // namespace curvatel
