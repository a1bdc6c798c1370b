// The snapshot folder of one headless run, held from the start of the run to its end:
// created when missing, opened once, proved writable, and claimed with an advisory lock
// (flock) on the folder itself, so that a second `curvatel --headless` on the same
// folder, under whatever path, is refused at its start instead of mixing its files with
// this run's. The claim goes with the run (its descriptor), however the run ends; no
// lock file is left behind. Snapshots go in through files/whole_file.h.
#pragma once

#include <memory>
#include <string>

#include "pc/machine.h"

namespace curvatel {

class SnapshotFolder {
 public:
  // The folder `dir`, ready for snapshots; nullptr with a one-line reason in error when
  // it cannot be created, opened, written, or is in use by another run.
  static std::unique_ptr<SnapshotFolder> Open(const std::string& dir, std::string& error);
  SnapshotFolder(const SnapshotFolder&) = delete;
  SnapshotFolder& operator=(const SnapshotFolder&) = delete;
  ~SnapshotFolder();

  // See WriteSnapshotInto in snapshot.h.
  bool Write(int number, const pc::Machine& machine, int bells, std::string& error) const;

 private:
  SnapshotFolder(std::string dir, int fd) : dir_(std::move(dir)), fd_(fd) {}

  std::string dir_;
  int fd_;
};

}  // namespace curvatel
