// Runs the program with keys from a file and the screens written as snapshots.
#pragma once

#include <string>

namespace curvatel {

struct HeadlessOptions {
  std::string keysPath = "-";  // "-" or empty: standard input
  std::string snapshotsDir;    // empty: no snapshots
};

// Returns the process exit status (3 when the keys ran out).
int RunHeadlessProgram(const HeadlessOptions& options);

}  // namespace curvatel
