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

// Far more keys than any session types; it keeps an endless source (/dev/zero, a
// pipe that never ends) from taking all memory before the program starts.
constexpr size_t kMaxKeyBytes = 16 * 1024 * 1024;

enum class KeysRead { Read, Failed, TooLarge };

KeysRead ReadAll(std::FILE* file, std::string& out) {
  char buffer[64 * 1024];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (out.size() + n > kMaxKeyBytes) return KeysRead::TooLarge;
    out.append(buffer, n);
  }
  return std::ferror(file) == 0 ? KeysRead::Read : KeysRead::Failed;
}

// The one-line reason why the keys could not be read from `source` ("key file NAME" or
// "standard input"), or "".
std::string KeysProblem(KeysRead read, const std::string& source) {
  switch (read) {
    case KeysRead::Read:
      return "";
    case KeysRead::Failed:
      return source == "standard input" ? "cannot read the keys from standard input"
                                        : "cannot read " + source;
    case KeysRead::TooLarge:
      return "more than 16 MB of keys in " + source;
  }
  return "";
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
    const std::string problem = KeysProblem(ReadAll(stdin, keys), "standard input");
    if (!problem.empty()) return Fail(problem);
  } else {
    std::FILE* file = std::fopen(options.keysPath.c_str(), "rb");
    if (file == nullptr) {
      return Fail("cannot read key file " + options.keysPath + ": " + std::strerror(errno));
    }
    const KeysRead read = ReadAll(file, keys);
    std::fclose(file);
    const std::string problem = KeysProblem(read, "key file " + options.keysPath);
    if (!problem.empty()) return Fail(problem);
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
