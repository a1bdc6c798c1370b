// Test support for the window tests: child processes with a chosen environment, their
// output kept in files, waited for with a time limit and stopped by their own id.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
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

// The environment of this process with some variables set (a value) or removed
// (nullopt).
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

// A child process, killed and reaped when it goes if it has not ended by then.
class ChildProcess {
 public:
  // Starts `args` (args[0] a full path) with standard input from /dev/null and its
  // standard output and error into files in `logDir`, named after `logName`.
  // `keepFd`, when not -1, stays open in the child (for Xvfb's -displayfd).
  ChildProcess(const std::vector<std::string>& args, const EnvironmentChanges& environment,
               const std::filesystem::path& logDir, const std::string& logName, int keepFd = -1)
      : stdoutPath_(logDir / (logName + ".out")), stderrPath_(logDir / (logName + ".err")) {
    std::vector<std::string> env = ChangedEnvironment(environment);
    std::vector<char*> argv;
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    (void)keepFd;  // inherited: it is opened without close-on-exec
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      int ignored = 0;
      ::waitpid(pid_, &ignored, 0);
    }
  }

  pid_t pid() const { return pid_; }

  // The exit status (128 + signal when killed), or nullopt if it is still running after
  // `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int wstatus = 0;
      const pid_t done = ::waitpid(pid_, &wstatus, WNOHANG);
      if (done == pid_) {
        status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        break;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

  // Asks it to end (SIGTERM), then makes sure.
  void Stop() {
    if (status_) return;
    ::kill(pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(5))) {
      ::kill(pid_, SIGKILL);
      Wait(std::chrono::seconds(5));
    }
  }

  std::string Stdout() const { return ReadWholeFile(stdoutPath_); }
  std::string Stderr() const { return ReadWholeFile(stderrPath_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path stdoutPath_;
  std::filesystem::path stderrPath_;
};

struct ToolRun {
  std::optional<int> status;  // nullopt: it did not end in time (and was killed)
  std::string out;
  std::string err;
};

// Runs a short-lived tool to its end, at most `limit`.
inline ToolRun RunTool(const std::vector<std::string>& args, const EnvironmentChanges& environment,
                       const std::filesystem::path& logDir,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  ChildProcess child(args, environment, logDir, "tool");
  ToolRun run;
  run.status = child.Wait(limit);
  run.out = child.Stdout();
  run.err = child.Stderr();
  return run;
}

}  // namespace curvatel::test
