// The snapshot folder of a headless run as a place others may write to as well: names
// planted in it beforehand (symbolic links, FIFOs) are never opened, and a second run
// on a folder in use is refused at its start, so that two runs never mix their files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace curvatel {
namespace {

namespace fs = std::filesystem;
using test::ReadSnapshots;
using test::RunCurvatel;
using test::detail::ReadFile;
using test::detail::TemporaryFolder;
using test::detail::WriteFile;

// A headless run in the background with its keys from a pipe that the test writes and
// closes. A run that hangs is ended by an alarm set before the program starts, so a
// hang fails the test instead of stalling it.
class BackgroundRun {
 public:
  BackgroundRun(const fs::path& snapshots, const fs::path& stderrFile)
      : keys_(OpenPipe()),
        process_({.args = {CURVATEL_EXECUTABLE, "--headless", "--snapshots", snapshots.string()},
                  .stdinFd = keys_.read,
                  .stderrPath = stderrFile,
                  .alarmSeconds = 20}) {
    ::close(keys_.read);
    keys_.read = -1;
  }
  ~BackgroundRun() {
    if (keys_.write >= 0) ::close(keys_.write);
  }
  pid_t Pid() const { return process_.pid(); }

  // Sends the keys, ends them, and waits: the exit status, or 128 + the signal.
  int Finish(std::string_view keys) {
    if (::write(keys_.write, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      return -1;
    }
    ::close(keys_.write);
    keys_.write = -1;
    return process_.Wait(std::chrono::seconds(30)).value_or(-1);
  }

 private:
  struct Pipe {
    int read = -1;
    int write = -1;
  };
  static Pipe OpenPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return {fds[0], fds[1]};
  }

  Pipe keys_;
  test::Process process_;
};

// True once the process holds a flock lock (as /proc/locks lists it).
bool HoldsFlockLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  const std::string owner = " " + std::to_string(pid) + " ";
  while (std::getline(locks, line)) {
    if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The title, the menu, a graph page and its image, the menu again.
constexpr std::string_view kKeys = "\n1\n 16\n";

// Every snapshot of a complete run, readable, with nothing else in the folder.
void ExpectCompleteSet(const fs::path& dir) {
  const auto snapshots = ReadSnapshots(dir);
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_TRUE(snapshots[2].IsGraphics());
  EXPECT_EQ(snapshots[2].pixels.size(), 640u * 480u);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 5u);
}

TEST(SnapshotFolder, NamesPlantedInTheFolderAreNeverOpened) {
  TemporaryFolder folder;
  const fs::path dir = folder.path() / "shots";
  const fs::path target = folder.path() / "target";
  const fs::path missing = folder.path() / "missing";
  fs::create_directory(dir);
  WriteFile(target, "keep");

  // Links to a file and to nothing, and FIFOs, at every name a run could open: the
  // snapshots, temporary files named after them, a probe.
  std::vector<std::string> names;
  for (int n = 1; n <= 6; ++n) {
    const std::string stem = SnapshotName(n);
    for (const std::string& name :
         {stem + ".json", stem + ".png", "." + stem + ".json.tmp", "." + stem + ".png.tmp"}) {
      names.push_back(name);
    }
  }
  names.push_back(".curvatel-probe");
  names.push_back(".lock");
  for (size_t i = 0; i < names.size(); ++i) {
    const fs::path at = dir / names[i];
    switch (i % 3) {
      case 0:
        fs::create_symlink(target, at);
        break;
      case 1:
        fs::create_symlink(missing, at);
        break;
      default:
        ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0) << at;
        break;
    }
  }

  BackgroundRun run(dir, folder.path() / "stderr");
  EXPECT_EQ(run.Finish(kKeys), 0) << ReadFile(folder.path() / "stderr");
  EXPECT_EQ(ReadFile(target), "keep");
  EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));

  // The snapshots replaced what was planted at their names; the rest stands as it was.
  const auto snapshots = ReadSnapshots(dir);
  ASSERT_EQ(snapshots.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    const fs::path json = dir / (SnapshotName(n) + ".json");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(json))) << json;
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "0003.png")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "0005.json")));  // not a name of this run
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "0006.json")));
}

TEST(SnapshotFolder, ASecondRunOnAFolderInUseIsRefusedAndTheFirstCompletes) {
  TemporaryFolder folder;
  const fs::path dir = folder.path() / "shots";
  const fs::path link = folder.path() / "same";
  fs::create_directory(dir);
  fs::create_directory_symlink(dir, link);

  BackgroundRun first(dir, folder.path() / "stderr");
  for (int i = 0; i < 1000 && !HoldsFlockLock(first.Pid()); ++i) ::usleep(5000);
  ASSERT_TRUE(HoldsFlockLock(first.Pid()));

  // Under its own path and under another one, with all its keys at hand.
  for (const fs::path& path : {dir, link, dir / "."}) {
    const auto second = RunCurvatel({"--headless", "--snapshots", path.string()}, kKeys);
    EXPECT_EQ(second.status, 2) << path;
    EXPECT_EQ(second.stderrText, "curvatel: snapshot folder " + path.string() +
                                     " is in use by another curvatel run\n");
    EXPECT_TRUE(fs::is_empty(dir)) << path;
  }

  EXPECT_EQ(first.Finish(kKeys), 0) << ReadFile(folder.path() / "stderr");
  ExpectCompleteSet(dir);

  // The folder is free again once the run has ended.
  const auto third = RunCurvatel({"--headless", "--snapshots", link.string()}, kKeys);
  EXPECT_EQ(third.status, 0) << third.stderrText;
  ExpectCompleteSet(dir);
}

}  // namespace
}  // namespace curvatel
