// Test support for the window tests: their child processes (the program, Xvfb, xdotool)
// with a chosen environment and their output kept in files of a log folder, started by
// the tests' one launcher (support/process.h).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace curvatel::test {

// `args` with the test's environment changed so, standard input from /dev/null and
// standard output and error into logDir/logName.out and .err. `keepFd`, when not -1,
// stays open in the child (for Xvfb's -displayfd).
inline ProcessOptions Logged(const std::vector<std::string>& args,
                             const EnvironmentChanges& environment,
                             const std::filesystem::path& logDir, const std::string& logName,
                             int keepFd = -1) {
  ProcessOptions options{.args = args, .environmentChanges = environment};
  options.stdoutPath = logDir / (logName + ".out");
  options.stderrPath = logDir / (logName + ".err");
  if (keepFd >= 0) options.keepFds.push_back(keepFd);
  return options;
}

// Runs a short-lived tool to its end, at most `limit`.
inline ProcessRun RunTool(const std::vector<std::string>& args,
                          const EnvironmentChanges& environment,
                          const std::filesystem::path& logDir,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  return RunProcess(Logged(args, environment, logDir, "tool"), "", limit);
}

}  // namespace curvatel::test
