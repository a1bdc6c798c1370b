// Opening, claiming and writing the snapshot folder of a headless run.
#include "frontends/headless/snapshot_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/whole_file.h"
#include "frontends/headless/snapshot.h"

namespace curvatel {

std::unique_ptr<SnapshotFolder> SnapshotFolder::Open(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create snapshot folder " + dir + ": " + ec.message();
    return nullptr;
  }
  // O_DIRECTORY: a FIFO or any other file at the path is refused without being opened.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENOTDIR ? "snapshot folder " + dir + " is not a folder"
                             : "cannot open snapshot folder " + dir + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SnapshotFolder> folder(new SnapshotFolder(dir, fd));
  // The lock is on the folder itself, so no name in it can be planted to defeat it. A
  // file system without locks (EINVAL, ENOLCK, EBADF on some network file systems) gets
  // its snapshots unguarded rather than none at all.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      error = "snapshot folder " + dir + " is in use by another curvatel run";
      return nullptr;
    }
    break;
  }
  std::string probe;
  const int probeFd = files::CreateUniqueFile(fd, "curvatel-probe", probe);
  if (probeFd < 0) {
    error = "cannot write in snapshot folder " + dir + ": " + std::strerror(errno);
    return nullptr;
  }
  ::close(probeFd);
  ::unlinkat(fd, probe.c_str(), 0);
  return folder;
}

SnapshotFolder::~SnapshotFolder() {
  ::close(fd_);  // releases the lock
}

bool SnapshotFolder::Write(int number, const pc::Machine& machine, int bells,
                           std::string& error) const {
  return WriteSnapshotInto(fd_, dir_, number, machine, bells, error);
}

}  // namespace curvatel
