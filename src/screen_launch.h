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
// "--window"), with `programName` as its argv[0]. The companion is looked for beside
// this executable's own file (/proc/self/exe): first where the installation puts it,
// RELATIVE/curvatel-screen (RELATIVE being the path from the installed bin/ folder to
// the companion's folder), then in the same folder (the build tree). Neither the
// environment nor the search path picks it. Returns only when no companion could be
// started, after one line on standard error: the status 2.
int RunOnScreen(const char* option, const char* programName);

}  // namespace curvatel
