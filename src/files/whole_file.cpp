// Whole-file writes: the choice between a temporary file and a direct write, the mode
// and owner kept, and the removal of the temporary file on the signals that end a run.
#include "files/whole_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace curvatel::files {
namespace {

// 64 bits from the kernel's random source. Should it fail (it does not on any supported
// kernel), the time, the process and a counter still make a name that differs from
// every earlier one; O_EXCL keeps even a guessed name safe.
uint64_t RandomBits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  static std::atomic<uint64_t> counter{0};
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
         (static_cast<uint64_t>(::getpid()) << 40) ^ ++counter;
}

// The temporary file a signal handler must remove: the one process-wide record the
// handler can reach, since a handler is given nothing else. Written by OpenWhole and
// cleared by Finish and Abandon before the name is renamed or removed; the handler only
// reads it. One file at a time is written (both users write one after the other).
struct PendingTemporary {
  std::atomic<int> folderFd{-1};
  char name[64] = {};
};
PendingTemporary pending;  // NOLINT: reached from the signal handler

void Remember(int folderFd, const std::string& name) {
  std::snprintf(pending.name, sizeof pending.name, "%s", name.c_str());
  pending.folderFd.store(folderFd);
}

void Forget() {
  pending.folderFd.store(-1);
}

// Holds the ending signals in the calling thread while the record and the folder
// disagree (the file made but not yet recorded, or forgotten but not yet removed): a
// signal sent then waits and is handled once they agree again, so no temporary file
// outlives it. The files are opened and finished on the thread that handles the
// signals; helper threads run only between those steps.
struct EndingSignalsHeld {
  sigset_t before{};
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, s);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  }
  ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

extern "C" void RemoveAndEnd(int signal) {
  const int folderFd = pending.folderFd.load();
  if (folderFd >= 0) ::unlinkat(folderFd, pending.name, 0);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The mode a replacing file gets: that of the file it replaces, or 0666 less the umask.
mode_t NewMode(const struct stat* replaced) {
  if (replaced != nullptr) return replaced->st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int CreateUniqueFile(int folderFd, std::string_view stem, std::string& name) {
  // A clash means the name was taken (by chance, or planted by someone who guessed it):
  // another name is drawn. Any other failure is the folder's and final.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                  static_cast<unsigned long long>(RandomBits()));
    name = "." + std::string(stem.empty() ? "curvatel" : stem) + suffix;
    // 0600 at first: the mode is set once the file's owner is settled, never wider.
    const int fd = ::openat(folderFd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool OpenWhole(int folderFd, const std::string& name, Existing policy, bool durable,
               WholeFile& file) {
  file = WholeFile{};
  file.folderFd = folderFd;
  file.name = name;
  file.durable = durable;
  struct stat existing {};
  const bool exists = ::fstatat(folderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) {
    file.error = errno;
    return false;
  }
  const bool other = exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode);
  if (other && policy == Existing::kWriteDevices &&
      (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))) {
    // Without waiting: a FIFO that no process reads fails at once (ENXIO) instead of
    // holding the run until a reader comes. The writes then wait for a slow reader.
    file.fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
      file.error = errno;
      return false;
    }
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      file.error = errno;
      ::close(file.fd);
      file.fd = -1;
      return false;
    }
    return true;
  }
  if (other && policy == Existing::kWriteDevices) {
    file.error = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  const bool keepsMode = exists && S_ISREG(existing.st_mode);
  {
    const EndingSignalsHeld held;
    file.fd = CreateUniqueFile(folderFd, "", file.temporary);
    if (file.fd < 0) {
      file.error = errno;
      file.temporary.clear();
      return false;
    }
    Remember(folderFd, file.temporary);
  }
  // The owner first (only a privileged process may give a file away; others keep
  // theirs), then the mode, so that the mode never applies to another owner than meant.
  if (keepsMode) (void)::fchown(file.fd, existing.st_uid, existing.st_gid);
  if (::fchmod(file.fd, NewMode(keepsMode ? &existing : nullptr)) != 0) {
    file.error = errno;
    Abandon(file);
    return false;
  }
  return true;
}

bool WriteSome(WholeFile& file, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(file.fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      file.error = errno;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool Finish(WholeFile& file) {
  bool ok = true;
  if (!file.temporary.empty() && file.durable && ::fsync(file.fd) != 0) {
    ok = false;
    file.error = errno;
  }
  if (::close(file.fd) != 0 && ok) {
    ok = false;
    file.error = errno;
  }
  file.fd = -1;
  if (file.temporary.empty()) return ok;
  const EndingSignalsHeld held;
  if (ok &&
      ::renameat(file.folderFd, file.temporary.c_str(), file.folderFd, file.name.c_str()) != 0) {
    ok = false;
    file.error = errno;
  }
  Forget();
  if (!ok) ::unlinkat(file.folderFd, file.temporary.c_str(), 0);
  file.temporary.clear();
  return ok;
}

void Abandon(WholeFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  if (file.temporary.empty()) return;
  const EndingSignalsHeld held;
  Forget();
  ::unlinkat(file.folderFd, file.temporary.c_str(), 0);
  file.temporary.clear();
}

bool WriteFileWhole(int folderFd, const std::string& name, Existing existing, std::string_view data,
                    int& error) {
  WholeFile file;
  if (!OpenWhole(folderFd, name, existing, false, file)) {
    error = file.error;
    return false;
  }
  if (!WriteSome(file, data)) {
    error = file.error;
    Abandon(file);
    return false;
  }
  if (!Finish(file)) {
    error = file.error;
    return false;
  }
  return true;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

void RemoveTemporaryOnSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    // A signal the parent chose to ignore (nohup) stays ignored.
    struct sigaction old {};
    ::sigaction(s, nullptr, &old);
    if (old.sa_handler != SIG_IGN) ::sigaction(s, &action, nullptr);
  }
}

}  // namespace curvatel::files
