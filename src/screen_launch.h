// How `curvatel` hands a run on a screen (the terminal or a window) to its companion
// executable, `curvatel-screen`. `curvatel` itself is linked statically, so that the
// runs that need no screen library (--headless, --study, --help, --version) start
// without the dynamic loader; a static executable cannot open SDL or the terminal's
// libraries at run time, so the runs that do are carried out by a companion linked
// dynamically, which takes over the process (same process id, same descriptors,
// same environment).
#pragma once

namespace curvatel {

// Replaces the process with `curvatel-screen OPTION` (OPTION is "--terminal" or
// "--window"), with `programName` as its argv[0]. The companion is looked for only
// where this build puts it, in this order: beside this executable's own file, as the
// kernel resolves it (/proc/self/exe: the build folder, where both are made), then at
// the installed places fixed when the program was built (where `cmake --install` and
// the Debian package put it; the package's own curvatel takes the package's first). Neither the environment, the search path nor a path
// relative to the executable's folder picks it.
//
// A place is taken only where no other user can have put the file: the file and every
// folder of its resolved path belong to root or to this user, and none of them can be
// written by the group or others, except a folder with the sticky bit (such as /tmp),
// where no one can replace what is not theirs. The first companion that runs is the
// one. Returns only when none does, after an Italian message on standard error that
// names the companion, each place looked in and what was found there, and the ways
// out: the status 2.
int RunOnScreen(const char* option, const char* programName);

}  // namespace curvatel
