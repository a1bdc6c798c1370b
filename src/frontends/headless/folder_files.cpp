// Unique temporary files and whole-file writes in a folder named by a descriptor.
#include "frontends/headless/folder_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace curvatel {
namespace {

// 64 bits from the kernel's random source. Should it fail (it does not on any supported
// kernel), the time, the process and a counter still make a name that differs from
// every earlier one; O_EXCL keeps even a guessed name safe.
uint64_t RandomBits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  static uint64_t counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
         (static_cast<uint64_t>(::getpid()) << 40) ^ ++counter;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

int CreateUniqueFile(int folderFd, std::string_view stem, std::string& name) {
  // A clash means the name was taken (by chance, or planted by someone who guessed it):
  // another name is drawn. Any other failure is the folder's and final.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                  static_cast<unsigned long long>(RandomBits()));
    name = "." + std::string(stem) + suffix;
    const int fd = ::openat(folderFd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteFileWhole(int folderFd, const std::string& name, std::string_view data, int& error) {
  std::string temporary;
  const int fd = CreateUniqueFile(folderFd, name, temporary);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = WriteAll(fd, data);
  if (!ok) error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) ::unlinkat(folderFd, temporary.c_str(), 0);
  return ok;
}

}  // namespace curvatel
