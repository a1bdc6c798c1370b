// Bad command lines of the headless executable beyond those of headless_test: a key file
// that opens but cannot be read, keys without end, a snapshot folder that exists but
// cannot be written, and a snapshot that cannot be written in the middle of a run. Each
// is one line on standard error naming the problem and status 2, and leaves no file
// half written. So is --help or --version that cannot be written, and a terminal or
// window run whose companion executable is missing.
//
// The tests run as root on CI, where permission bits stop nothing, so the unreadable
// and unwritable places are ones that refuse root too: /proc/self/mem cannot be read
// from its start, nothing can be created in /proc/self, and a file size limit
// (RLIMIT_FSIZE) makes a write fail part way, /dev/full makes every write fail.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "expr/evaluate_at.h"
#include "expr/lexicon.h"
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

// Whether the executable at `path` names no program interpreter (PT_INTERP): linked
// statically, it loads no shared library, and the dynamic loader never runs for it.
bool IsStaticExecutable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  for (int i = 0; file && i < header.e_phnum; ++i) {
    Elf64_Phdr program{};
    file.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof program));
    file.read(reinterpret_cast<char*>(&program), sizeof program);
    if (file && program.p_type == PT_INTERP) return false;
  }
  return static_cast<bool>(file);
}

// Every run but the terminal's starts without libchafa and GLib: the terminal front-end
// opens them when it starts, and nothing else needs them. The dynamic loader lists
// every library it loads (LD_DEBUG=libs), those opened at run time included; a
// statically linked curvatel loads none, and its window runs in the companion
// executable, which the loader lists again.
TEST(CommandLine, OnlyTheTerminalLoadsTheTerminalImageLibrary) {
  TemporaryFolder folder;
  const bool isStatic = IsStaticExecutable(CURVATEL_EXECUTABLE);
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
    const bool loaderRuns = !isStatic || args[0] == "--window";
    EXPECT_EQ(run.err.find("libc.so.6") != std::string::npos, loaderRuns)
        << args[0] << (loaderRuns ? ": no loader output" : ": a static run loaded a library");
    EXPECT_EQ(run.err.find("libchafa"), std::string::npos) << args[0];
    EXPECT_EQ(run.err.find("libglib"), std::string::npos) << args[0];
  }
}

// The terminal and the window run in the companion executable, found from curvatel's
// own file: where the installation puts it, else beside it; never through PATH. One
// that is missing or cannot be run is one line and status 2, naming it; one that runs
// gets the option that chose it and the same standard output.
TEST(CommandLine, TheScreenRunsGoToTheCompanionFoundBesideTheExecutable) {
  const fs::path companionFolderFromBin = CURVATEL_SCREEN_FOLDER_FROM_BIN;
  enum class Companion { Missing, NotExecutable, Beside, Installed };
  for (const Companion companion :
       {Companion::Missing, Companion::NotExecutable, Companion::Beside, Companion::Installed}) {
    TemporaryFolder folder;
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(CURVATEL_EXECUTABLE, bin / "curvatel");
    const fs::path companionPath =
        companion == Companion::Installed
            ? (bin / companionFolderFromBin).lexically_normal() / "curvatel-screen"
            : bin / "curvatel-screen";
    if (companion != Companion::Missing) {
      fs::create_directories(companionPath.parent_path());
      test::detail::WriteFile(companionPath, "#!/bin/sh\necho \"companion $1\"\n");
      if (companion != Companion::NotExecutable) {
        fs::permissions(companionPath, fs::perms::owner_all, fs::perm_options::add);
      }
    }
    for (const std::string option : {"--terminal", "--window"}) {
      const test::ProcessRun run =
          test::RunProcess({.args = {(bin / "curvatel").string(), option},
                            .environmentChanges = {{"PATH", folder.path().string()}}},
                           "");
      constexpr const char* kCases[] = {"missing", "not executable", "beside", "installed"};
      const std::string where = option + ", companion " + kCases[static_cast<int>(companion)];
      if (companion == Companion::Missing || companion == Companion::NotExecutable) {
        const std::string problem =
            companion == Companion::Missing ? "No such file or directory" : "Permission denied";
        EXPECT_EQ(run.status, 2) << where;
        EXPECT_EQ(run.err, "curvatel: cannot run " + (bin / "curvatel-screen").string() + ": " +
                               problem + "\n")
            << where;
      } else {
        EXPECT_EQ(run.status, 0) << where << ": " << run.err;
        EXPECT_EQ(run.out, "companion " + option + "\n") << where;
      }
    }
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

namespace curvatel {
namespace {

// The manual page lists the functions a student can type: each one the evaluator reads
// to the end of a text, and none that it cannot (exp, whose X is overwritten by the
// value of x).
TEST(ManualPage, ListsTheFunctionsThatCanBeRead) {
  std::ifstream file(std::string(CURVATEL_SOURCE_DIR) + "/docs/curvatel.1");
  ASSERT_TRUE(file.is_open());
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t from = page.find("and the functions");
  const size_t to = page.find("in capitals or not", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string list = page.substr(from, to - from);
  for (const FunctionWord& word : kFunctionWords) {
    const std::regex name("\\b" + std::string(word.lower) + "\\b");
    const bool listed = std::regex_search(list, name);
    const bool read = ReadingStopsAt(Text(std::string(word.lower) + "(x)"), 0.5) == 0;
    EXPECT_EQ(listed, read) << word.lower;
  }
}

}  // namespace
}  // namespace curvatel
