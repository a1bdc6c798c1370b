// `curvatel --headless`: opens the key file, claims the snapshot folder and reads the
// keys before the program starts (so that a bad command line writes no snapshot), then
// runs the program on them.
#include "files/whole_file.h"
#include "frontends/headless/headless_main.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/snapshot_folder.h"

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

}  // namespace

int RunHeadlessProgram(const HeadlessOptions& options) {
  // A write beyond a file size limit (ulimit -f) or into a closed pipe fails as any
  // other write does, with a message and status 2, instead of ending the run unheard;
  // a run ended by a signal leaves no temporary file behind.
  files::RemoveTemporaryOnSignals();
  std::signal(SIGPIPE, SIG_IGN);

  const bool fromInput = options.keysPath.empty() || options.keysPath == "-";
  std::FILE* file = fromInput ? stdin : std::fopen(options.keysPath.c_str(), "rb");
  if (file == nullptr) {
    return Fail("cannot read key file " + options.keysPath + ": " + std::strerror(errno));
  }
  // The folder is claimed before the keys are read, so that a second run on it is
  // refused at once, even while this one still reads its keys from a pipe.
  std::string error;
  std::unique_ptr<SnapshotFolder> folder;
  if (!options.snapshotsDir.empty()) {
    folder = SnapshotFolder::Open(options.snapshotsDir, error);
    if (!folder) {
      if (!fromInput) std::fclose(file);
      return Fail(error);
    }
  }
  std::string keys;
  const KeysRead read = ReadAll(file, keys);
  if (!fromInput) std::fclose(file);
  const std::string problem =
      KeysProblem(read, fromInput ? "standard input" : "key file " + options.keysPath);
  if (!problem.empty()) return Fail(problem);

  SnapshotSink sink;
  if (folder) {
    sink = [&folder](int number, const pc::Machine& machine, int bells) {
      std::string failure;
      if (!folder->Write(number, machine, bells, failure)) {
        std::fprintf(stderr, "curvatel: %s\n", failure.c_str());
        throw pc::Halt{2};
      }
    };
  }
  return RunHeadlessSession(keys, sink);
}

}  // namespace curvatel
