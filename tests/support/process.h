// Test support: the one way the tests start a process, wait for it and collect its
// output and status. Every test that runs the executable, Xvfb, xdotool or the pty
// session's shell starts it here, so descriptors, time limits and the exit status are
// handled once:
//
//   ProcessRun r = RunProcess({.args = {CURVATEL_EXECUTABLE, "--version"}}, "");
//   r.status                      // the exit status, 128 + a signal, nullopt: killed at
//                                 // the time limit
//   r.out, r.err                  // what it wrote on standard output and error
//
//   Process p({.args = {...}, .stdoutPath = dir / "out", .stderrPath = dir / "err"});
//   p.Wait(std::chrono::seconds(10));  // nullopt while it still runs
//   p.Stop();                          // SIGTERM, then SIGKILL; the destructor kills
//                                      // and reaps it when it is still there
//
// The child's standard input, output and error are files (by path, /dev/null unless
// given) or descriptors of the test; every other descriptor of the test is closed in
// the child, except those listed in keepFds.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace curvatel::test {

// The full path of a program found on PATH, or empty.
inline std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Variables to set (a value) or remove (nullopt) in the test's own environment.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

inline std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (changes.count(name) == 0) out.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) out.push_back(name + "=" + *value);
  }
  return out;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

// The exit status of a waitpid status, or 128 + the signal that ended the process.
inline int ExitStatusOf(int wstatus) {
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

struct ProcessOptions {
  // The program (args[0], a full path) and its arguments. Empty: the child runs
  // `childMain` instead, which must not return (the pty session's shell).
  std::vector<std::string> args{};
  std::function<void()> childMain{};
  // The environment: the test's own with these changes, or exactly `environment`.
  EnvironmentChanges environmentChanges{};
  std::optional<std::vector<std::string>> environment{};
  // Standard input, output and error: a descriptor of the test when not -1, otherwise
  // the file at the path (created or emptied for output), /dev/null when empty.
  int stdinFd = -1, stdoutFd = -1, stderrFd = -1;
  std::filesystem::path stdinPath{}, stdoutPath{}, stderrPath{};
  // Descriptors of the test the child keeps, under the same numbers (Xvfb's -displayfd).
  std::vector<int> keepFds{};
  // A limit on the size of every file the child writes, as `ulimit -f` sets it: a write
  // beyond it sends SIGXFSZ, whose default action ends the process. 0: none.
  rlim_t fileSizeLimit = 0;
  // A limit on the child's address space in bytes, for runs that must meet memory that
  // runs out. 0: none.
  rlim_t addressSpaceLimit = 0;
  // An alarm set before the program starts (alarms outlive exec), so that a child that
  // hangs ends even if the test stops waiting for it. 0: none.
  unsigned alarmSeconds = 0;
  // Run in the child after its descriptors are set, just before the program starts
  // (process groups, a controlling terminal).
  std::function<void()> beforeExec{};
};

class Process {
 public:
  explicit Process(ProcessOptions options) : options_(std::move(options)) {
    // Everything the child needs is made before fork: the child only opens, duplicates,
    // closes, sets limits and starts the program.
    std::vector<std::string> env = options_.environment
                                       ? *options_.environment
                                       : ChangedEnvironment(options_.environmentChanges);
    std::vector<char*> argv;
    for (auto& a : options_.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (pid_ == 0) RunChild(argv, envp);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      WaitBlocking();
    }
  }

  pid_t pid() const { return pid_; }

  // The most memory it held resident, in kB, once it has ended.
  long PeakKilobytes() const { return usage_.ru_maxrss; }

  // The exit status, or nullopt while it still runs after `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int wstatus = 0;
      const pid_t done = ::wait4(pid_, &wstatus, WNOHANG, &usage_);
      if (done == pid_) {
        status_ = ExitStatusOf(wstatus);
        break;
      }
      if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }

  // Asks it to end (SIGTERM), then makes sure (SIGKILL).
  void Stop() {
    if (status_) return;
    ::kill(pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(5))) {
      ::kill(pid_, SIGKILL);
      WaitBlocking();
    }
  }

  // What it wrote into its output files so far (empty for a descriptor or /dev/null).
  std::string Stdout() const { return ReadOutput(options_.stdoutPath); }
  std::string Stderr() const { return ReadOutput(options_.stderrPath); }

 private:
  static std::string ReadOutput(const std::filesystem::path& path) {
    return path.empty() ? std::string() : ReadWholeFile(path);
  }

  void WaitBlocking() {
    int wstatus = 0;
    while (::wait4(pid_, &wstatus, 0, &usage_) < 0) {
      if (errno != EINTR) return;
    }
    status_ = ExitStatusOf(wstatus);
  }

  // The descriptor the child's `target` becomes: the test's own, or the file opened.
  static int OpenFor(int fd, const std::filesystem::path& path, int flags) {
    if (fd >= 0) return fd;
    return ::open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
  }

  [[noreturn]] void RunChild(std::vector<char*>& argv, std::vector<char*>& envp) {
    const int in = OpenFor(options_.stdinFd, options_.stdinPath, O_RDONLY);
    const int out = OpenFor(options_.stdoutFd, options_.stdoutPath, O_WRONLY | O_CREAT | O_TRUNC);
    const int err = OpenFor(options_.stderrFd, options_.stderrPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    // Moved above 2 and above every descriptor the child keeps first, so that no dup2
    // below overwrites one still needed.
    int high = 3;
    for (const int keep : options_.keepFds) high = std::max(high, keep + 1);
    const int movedIn = ::fcntl(in, F_DUPFD, high);
    const int movedOut = ::fcntl(out, F_DUPFD, high);
    const int movedErr = ::fcntl(err, F_DUPFD, high);
    if (::dup2(movedIn, 0) < 0 || ::dup2(movedOut, 1) < 0 || ::dup2(movedErr, 2) < 0) ::_exit(127);
    std::sort(options_.keepFds.begin(), options_.keepFds.end());
    unsigned from = 3;
    for (const int keep : options_.keepFds) {
      const auto k = static_cast<unsigned>(keep);
      if (k < from) continue;
      if (k > from) ::close_range(from, k - 1, 0);
      from = k + 1;
    }
    ::close_range(from, ~0U, 0);
    ::signal(SIGXFSZ, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    if (options_.fileSizeLimit != 0) {
      const rlimit limit{options_.fileSizeLimit, options_.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (options_.addressSpaceLimit != 0) {
      const rlimit limit{options_.addressSpaceLimit, options_.addressSpaceLimit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    if (options_.alarmSeconds != 0) ::alarm(options_.alarmSeconds);
    if (options_.beforeExec) options_.beforeExec();
    if (argv.size() <= 1 && options_.childMain) {
      options_.childMain();
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  ProcessOptions options_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  rusage usage_{};
};

// A temporary folder of its own, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "curvatel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ProcessRun {
  std::optional<int> status;  // nullopt: it did not end within the limit and was killed
  std::string out;
  std::string err;
};

// Runs a process to its end with this standard input, at most `limit`, its standard
// output and error collected (unless the options send them elsewhere).
inline ProcessRun RunProcess(ProcessOptions options, std::string_view standardInput,
                             std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  TemporaryFolder folder;
  if (options.stdinFd < 0 && options.stdinPath.empty()) {
    options.stdinPath = folder.path() / "stdin";
    std::ofstream(options.stdinPath, std::ios::binary) << standardInput;
  }
  if (options.stdoutFd < 0 && options.stdoutPath.empty())
    options.stdoutPath = folder.path() / "out";
  if (options.stderrFd < 0 && options.stderrPath.empty())
    options.stderrPath = folder.path() / "err";
  Process process(std::move(options));
  ProcessRun run;
  run.status = process.Wait(limit);
  if (!run.status) process.Stop();
  run.out = process.Stdout();
  run.err = process.Stderr();
  return run;
}

}  // namespace curvatel::test
