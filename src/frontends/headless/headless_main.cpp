// `curvatel --headless`: checks the key file and the snapshot folder before the program
// starts (so that a bad command line writes nothing), then runs the program on them.
#include "frontends/headless/headless_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/snapshot.h"

namespace curvatel {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "curvatel: %s\n", message.c_str());
  return 2;
}

bool ReadAll(std::FILE* file, std::string& out) {
  char buffer[64 * 1024];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  return std::ferror(file) == 0;
}

// Creates the folder when missing and proves it writable with a file that is removed
// again at once.
bool PrepareSnapshotFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create snapshot folder " + dir + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "snapshot folder " + dir + " is not a folder";
    return false;
  }
  const std::string probe = dir + "/.curvatel-probe-" + std::to_string(::getpid());
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr || std::fclose(file) != 0) {
    error = "cannot write in snapshot folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  std::remove(probe.c_str());
  return true;
}

}  // namespace

int RunHeadlessProgram(const HeadlessOptions& options) {
  std::string keys;
  if (options.keysPath.empty() || options.keysPath == "-") {
    if (!ReadAll(stdin, keys)) return Fail("cannot read the keys from standard input");
  } else {
    std::FILE* file = std::fopen(options.keysPath.c_str(), "rb");
    if (file == nullptr) {
      return Fail("cannot read key file " + options.keysPath + ": " + std::strerror(errno));
    }
    const bool read = ReadAll(file, keys);
    std::fclose(file);
    if (!read) return Fail("cannot read key file " + options.keysPath);
  }

  std::string error;
  if (!options.snapshotsDir.empty() && !PrepareSnapshotFolder(options.snapshotsDir, error)) {
    return Fail(error);
  }

  SnapshotSink sink;
  if (!options.snapshotsDir.empty()) {
    sink = [dir = options.snapshotsDir](int number, const pc::Machine& machine, int bells) {
      std::string failure;
      if (!WriteSnapshot(dir, number, machine, bells, failure)) {
        std::fprintf(stderr, "curvatel: %s\n", failure.c_str());
        throw pc::Halt{2};
      }
    };
  }
  return RunHeadlessSession(keys, sink);
}

}  // namespace curvatel
