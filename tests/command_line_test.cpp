// Bad command lines of the headless executable beyond those of headless_test: a key file
// that opens but cannot be read, keys without end, a snapshot folder that exists but
// cannot be written, and a snapshot that cannot be written in the middle of a run. Each
// is one line on standard error naming the problem and status 2, and leaves no file
// half written. So is --help or --version that cannot be written. A terminal or window
// run whose companion executable cannot be found where the build puts it says so in a
// few lines, each place looked in on one.
//
// The tests run as root on CI, where permission bits stop nothing, so the unreadable
// and unwritable places are ones that refuse root too: /proc/self/mem cannot be read
// from its start, nothing can be created in /proc/self, and a file size limit
// (RLIMIT_FSIZE) makes a write fail part way, /dev/full makes every write fail.
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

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

// The installed places of the companion, as the build fixed them, for the duration of
// a test: the package test (tests/package/install_test.sh), which installs the package
// and so the companion, is held off by its lock, and whether a companion is installed
// on this machine all the same is told.
class InstalledPlacesHeld {
 public:
  InstalledPlacesHeld() {
    lock_ = ::open("/run/lock/curvatel-package-test", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
  }
  ~InstalledPlacesHeld() {
    if (lock_ >= 0) ::close(lock_);
  }
  InstalledPlacesHeld(const InstalledPlacesHeld&) = delete;
  InstalledPlacesHeld& operator=(const InstalledPlacesHeld&) = delete;
  bool AnyCompanionInstalled() const {
    return fs::exists(CURVATEL_INSTALLED_COMPANION) || fs::exists(CURVATEL_PACKAGE_COMPANION);
  }

 private:
  int lock_ = -1;
};

// What curvatel says when no companion runs, given what it found beside itself.
std::string NoCompanionMessage(const fs::path& beside, const std::string& foundBeside) {
  const std::string installed = CURVATEL_INSTALLED_COMPANION;
  const std::string package = CURVATEL_PACKAGE_COMPANION;
  std::string message =
      "curvatel: non posso avviare curvatel-screen, il programma compagno che mostra\n"
      "Curvatel nel terminale e in una finestra. L'ho cercato:\n  " +
      beside.string() + " (accanto a curvatel): " + foundBeside + "\n";
  if (installed == package) {
    message += "  " + installed + " (dove lo mettono cmake --install e il pacchetto): non c'è\n";
  } else {
    message += "  " + installed + " (dove lo mette cmake --install): non c'è\n";
    message += "  " + package + " (dove lo mette il pacchetto): non c'è\n";
  }
  return message +
         "Installa il pacchetto di Curvatel (vedi il README), oppure avvia curvatel dalla\n"
         "cartella in cui è stato compilato, accanto a curvatel-screen. --headless e\n"
         "--study funzionano anche senza.\n";
}

// The terminal and the window run in the companion executable, found only where the
// build puts it: beside curvatel's own file as the kernel resolves it, or at the
// installed places fixed by the build; never through PATH, never at a path relative to
// curvatel's folder, never where another user can have put it (a folder anyone may
// write in, a file anyone may change or that is someone else's). One that runs gets the
// option that chose it and the same standard output; when none does, the message names
// the companion, every place looked in with what was there, and the ways out.
//
// Each case is laid out in a fresh folder: `open` inside it, with the case's mode (as
// /tmp, or anyone's to write), holds curvatel itself, or the folder `build` (0755) that
// holds it, or a link to it in `build`.
TEST(CommandLine, TheScreenRunsGoToACompanionOnlyWhereTheBuildPutsIt) {
  enum class Layout { InBuild, InOpen, LinkInOpen };
  struct Case {
    const char* name;
    fs::perms openMode;
    Layout layout;
    // Files written: path under the case's folder, and its mode (a folder when 0).
    std::vector<std::pair<std::string, fs::perms>> files;
    std::string foundBeside;  // empty: the companion beside the real curvatel runs
    bool needsRoot = false;   // gives a file away to another user
  };
  // kTmp: anyone may add names, no one may replace another's (the sticky bit).
  constexpr fs::perms k755 = fs::perms(0755), k777 = fs::perms(0777), kTmp = fs::perms(01777);
  const std::vector<Case> cases = {
      {"missing", k755, Layout::InBuild, {}, "non c'è"},
      {"beside", k755, Layout::InBuild, {{"open/build/curvatel-screen", k755}}, ""},
      // As /tmp/build/curvatel: /tmp/libexec/curvatel/curvatel-screen is anyone's to make.
      {"planted at ../libexec/curvatel, in /tmp",
       kTmp,
       Layout::InBuild,
       {{"open/libexec/curvatel/curvatel-screen", k777}},
       "non c'è"},
      {"beside, and planted at ../libexec/curvatel, in /tmp",
       kTmp,
       Layout::InBuild,
       {{"open/libexec/curvatel/curvatel-screen", k777}, {"open/build/curvatel-screen", k755}},
       ""},
      {"beside, in a folder anyone may write",
       k777,
       Layout::InOpen,
       {{"open/curvatel-screen", k755}},
       "scartato: altri utenti possono scrivere nella cartella OPEN"},
      {"beside, below a folder anyone may write (who may rename the build folder)",
       k777,
       Layout::InBuild,
       {{"open/build/curvatel-screen", k755}},
       "scartato: altri utenti possono scrivere nella cartella OPEN"},
      {"beside, in /tmp itself", kTmp, Layout::InOpen, {{"open/curvatel-screen", k755}}, ""},
      {"beside the link in /tmp, and beside the real file",
       kTmp,
       Layout::LinkInOpen,
       {{"open/curvatel-screen", k755}, {"open/build/curvatel-screen", k755}},
       ""},
      {"beside the link in /tmp only",
       kTmp,
       Layout::LinkInOpen,
       {{"open/curvatel-screen", k755}},
       "non c'è"},
      {"beside, writable by others",
       k755,
       Layout::InBuild,
       {{"open/build/curvatel-screen", fs::perms(0757)}},
       "scartato: altri utenti possono modificarlo"},
      {"beside, not executable",
       k755,
       Layout::InBuild,
       {{"open/build/curvatel-screen", fs::perms(0644)}},
       "c'è, ma non è eseguibile"},
      {"beside, a folder",
       k755,
       Layout::InBuild,
       {{"open/build/curvatel-screen", fs::perms::none}},
       "c'è, ma non è un file"},
      {"beside, another user's",
       k755,
       Layout::InBuild,
       {{"open/build/curvatel-screen", k755}},
       "scartato: appartiene a un altro utente",
       true},
  };
  const InstalledPlacesHeld held;
  std::string notChecked;  // the cases an installed companion would answer
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    if (!c.foundBeside.empty() && held.AnyCompanionInstalled()) {
      notChecked += std::string(notChecked.empty() ? "" : "; ") + c.name;
      continue;
    }
    TemporaryFolder folder;
    const fs::path root = fs::canonical(folder.path());
    const fs::path open = root / "open";
    fs::create_directories(open / "build");
    const fs::path real = (c.layout == Layout::InOpen ? open : open / "build") / "curvatel";
    fs::copy_file(CURVATEL_EXECUTABLE, real);
    const fs::path started = c.layout == Layout::LinkInOpen ? open / "curvatel" : real;
    if (c.layout == Layout::LinkInOpen) fs::create_symlink(real, started);
    for (const auto& [name, mode] : c.files) {
      const fs::path path = root / name;
      fs::create_directories(path.parent_path());
      if (mode == fs::perms::none) {
        fs::create_directory(path);
        continue;
      }
      // Each companion says which it is.
      test::detail::WriteFile(path, "#!/bin/sh\necho \"" + name + " $1\"\n");
      fs::permissions(path, mode);
      if (c.needsRoot) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
      }
    }
    fs::permissions(open, c.openMode);
    std::string foundBeside = c.foundBeside;
    if (const size_t at = foundBeside.find("OPEN"); at != std::string::npos) {
      foundBeside.replace(at, 4, open.string());
    }
    for (const std::string option : {"--terminal", "--window"}) {
      const test::ProcessRun run = test::RunProcess(
          {.args = {started.string(), option}, .environmentChanges = {{"PATH", root.string()}}},
          "");
      const std::string where = std::string(c.name) + ", " + option;
      if (foundBeside.empty()) {
        EXPECT_EQ(run.status, 0) << where << ": " << run.err;
        EXPECT_EQ(run.out, fs::relative(real.parent_path() / "curvatel-screen", root).string() +
                               " " + option + "\n")
            << where;
      } else {
        EXPECT_EQ(run.status, 2) << where;
        EXPECT_EQ(run.out, "") << where;
        EXPECT_EQ(run.err, NoCompanionMessage(real.parent_path() / "curvatel-screen", foundBeside))
            << where;
      }
    }
    fs::permissions(open, k755);
  }
  if (!notChecked.empty())
    GTEST_SKIP() << "a companion is installed on this machine: " << notChecked;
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
