// Bad command lines of the headless executable beyond those of headless_test: a key file
// that opens but cannot be read, keys without end, a snapshot folder that exists but
// cannot be written, and a snapshot that cannot be written in the middle of a run. Each
// is one line on standard error naming the problem and status 2, and leaves no file
// half written. So is --help or --version that cannot be written.
//
// The tests run as root on CI, where permission bits stop nothing, so the unreadable
// and unwritable places are ones that refuse root too: /proc/self/mem cannot be read
// from its start, nothing can be created in /proc/self, and a file size limit
// (RLIMIT_FSIZE) makes a write fail part way, /dev/full makes every write fail.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace curvatel {
namespace {

namespace fs = std::filesystem;
using test::HeadlessRun;
using test::RunCurvatel;
using test::detail::TemporaryFolder;

void ExpectOneLineStatus2(const HeadlessRun& run, const std::string& mentions) {
  EXPECT_EQ(run.status, 2) << run.stderrText;
  EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  EXPECT_NE(run.stderrText.find(mentions), std::string::npos) << run.stderrText;
  EXPECT_EQ(run.stdoutText, "");
}

TEST(CommandLine, AKeyFileThatCannotBeReadIsOneLineAndStatus2) {
  ExpectOneLineStatus2(RunCurvatel({"--headless", "--keys", "/proc/self/mem"}),
                       "cannot read key file /proc/self/mem");
}

// An endless source of keys is refused before the program starts, instead of filling
// the memory; 16 MB of keys is far more than any session.
TEST(CommandLine, KeysWithoutEndAreOneLineAndStatus2) {
  ExpectOneLineStatus2(RunCurvatel({"--headless", "--keys", "/dev/zero"}),
                       "more than 16 MB of keys in key file /dev/zero");
  const std::string tooMany(16 * 1024 * 1024 + 1, '5');
  ExpectOneLineStatus2(RunCurvatel({"--headless"}, tooMany),
                       "more than 16 MB of keys in standard input");
  const HeadlessRun justEnough = RunCurvatel({"--headless"}, "\n16\n" + std::string(100000, ' '));
  EXPECT_EQ(justEnough.status, 0) << justEnough.stderrText;
}

TEST(CommandLine, ASnapshotFolderThatCannotBeWrittenIsOneLineAndStatus2) {
  ExpectOneLineStatus2(RunCurvatel({"--headless", "--snapshots", "/proc/self"}, "\n16\n"),
                       "cannot write in snapshot folder /proc/self");
  ExpectOneLineStatus2(RunCurvatel({"--headless", "--snapshots", "/proc/self/curvatel"}, "\n16\n"),
                       "cannot create snapshot folder /proc/self/curvatel");
}

// Every run but the terminal's starts without libchafa and GLib: the terminal front-end
// opens them when it starts, and nothing else needs them. The dynamic loader lists
// every library it loads (LD_DEBUG=libs), those opened at run time included.
TEST(CommandLine, OnlyTheTerminalLoadsTheTerminalImageLibrary) {
  TemporaryFolder folder;
  const std::vector<std::vector<std::string>> runs = {
      {"--version"},         {"--help"},   {"--headless"},
      {"--study", "sin(x)"}, {"--window"},  // without a display: status 2, after SDL was looked for
  };
  for (const auto& args : runs) {
    std::vector<std::string> argv{CURVATEL_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    const test::ProcessRun run =
        test::RunProcess({.args = argv,
                          .environmentChanges = {{"LD_DEBUG", "libs"},
                                                 {"DISPLAY", std::nullopt},
                                                 {"WAYLAND_DISPLAY", std::nullopt}}},
                         "\n1\n 16\n");
    ASSERT_TRUE(run.status.has_value()) << args[0];
    EXPECT_NE(run.err.find("libc.so.6"), std::string::npos) << args[0] << ": no loader output";
    EXPECT_EQ(run.err.find("libchafa"), std::string::npos) << args[0];
    EXPECT_EQ(run.err.find("libglib"), std::string::npos) << args[0];
  }
}

// The executable with standard output to `stdoutFile`, standard error to `stderrFile`
// and, when `fileSizeLimit` is not 0, a limit on the size of every file it writes (a
// write beyond it ends the process with SIGXFSZ).
int RunWith(const std::vector<std::string>& args, const fs::path& stdoutFile,
            const fs::path& stderrFile, rlim_t fileSizeLimit = 0) {
  std::vector<std::string> argv{CURVATEL_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  test::Process process({.args = argv,
                         .stdoutPath = stdoutFile,
                         .stderrPath = stderrFile,
                         .fileSizeLimit = fileSizeLimit});
  return process.Wait(std::chrono::seconds(60)).value_or(-1);
}

// --help and --version into a device that is always full: the failed write is
// reported, not passed over as success.
TEST(CommandLine, HelpOrVersionThatCannotBeWrittenIsOneLineAndStatus2) {
  TemporaryFolder folder;
  const fs::path err = folder.path() / "stderr";
  for (const char* option : {"--help", "--version"}) {
    EXPECT_EQ(RunWith({option}, "/dev/full", err), 2) << option;
    const std::string message = test::detail::ReadFile(err);
    EXPECT_EQ(message, "curvatel: cannot write to standard output: No space left on device\n")
        << option;
  }
}

TEST(CommandLine, ASnapshotThatCannotBeWrittenEndsTheRunWithCompleteFilesOnly) {
  TemporaryFolder folder;
  const fs::path keys = folder.path() / "keys";
  const fs::path dir = folder.path() / "shots";
  const fs::path err = folder.path() / "stderr";
  // The title, a graph, the full list: text screens of some 7 KB each, then pages whose
  // images are larger than the limit.
  test::detail::WriteFile(keys, "\n1\n \n14\n \n16\n");
  const int status = RunWith({"--headless", "--keys", keys.string(), "--snapshots", dir.string()},
                             "/dev/null", err, 8000);
  const std::string message = test::detail::ReadFile(err);
  EXPECT_EQ(status, 2) << message;
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
  EXPECT_EQ(message.rfind("curvatel: cannot write " + dir.string() + "/", 0), 0u) << message;

  // What is there is complete: the snapshots from 0001 on, each JSON readable with its
  // image, no temporary file, and not the file the message names.
  const auto snapshots = test::ReadSnapshots(dir);
  EXPECT_GE(snapshots.size(), 2u);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name.front(), '.') << name;
    EXPECT_EQ(message.find(name), std::string::npos) << name;
    ++files;
  }
  size_t expected = snapshots.size();
  for (const auto& s : snapshots) expected += s.IsGraphics();
  // An image written whole before its JSON failed may stay beside the others.
  EXPECT_GE(files, expected);
  EXPECT_LE(files, expected + 1);
}

}  // namespace
}  // namespace curvatel
