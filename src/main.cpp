// The executable: reads the options, which only choose a front-end, and runs the
// program behind it: headless and the study here, the terminal and the window through
// the companion executable (screen_launch.h). A bad command line is one line on
// standard error and status 2.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frontends/headless/headless_main.h"
#include "screen_launch.h"
#include "study/command/study_command.h"

namespace {

constexpr const char* kUsage =
    "Usage: curvatel [--terminal | --window | --headless [--keys FILE] [--snapshots DIR]]\n"
    "       curvatel --study TEXT | --study-file FILE [options of the study]\n"
    "Study of a function of one variable.\n"
    "\n"
    "  --terminal        run in this terminal (the default)\n"
    "  --window          run in a window of its own\n"
    "  --headless        run without a screen: keys from a file, screens as snapshots\n"
    "  --keys FILE       the keys for --headless, UTF-8 text (standard input when absent\n"
    "                    or -)\n"
    "  --snapshots DIR   write each screen the program waits on to DIR as NNNN.json\n"
    "                    (and NNNN.png for graphics pages); DIR is created when missing\n"
    "  --study TEXT [--from A] [--to B] [--format text|markdown|html|json] [--output FILE]\n"
    "                    write the whole study of y = TEXT on [A; B] (default -10 to 10)\n"
    "  --study-file FILE the study of each function of FILE, one a line\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

// Writes the help or the version to standard output; a write that fails (a full disk,
// a closed pipe, /dev/full) is one line on standard error and status 2, not success.
int Print(const char* text) {
  if (std::fputs(text, stdout) != EOF && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "curvatel: cannot write to standard output: %s\n", std::strerror(errno));
  return 2;
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "curvatel: %s (see curvatel --help)\n", problem.c_str());
  return 2;
}

enum class Mode { Terminal, Window, Headless };

}  // namespace

int main(int argc, char** argv) {
  if (curvatel::study::IsStudyCommand(argc, argv)) {
    return curvatel::study::RunStudyCommand(argc, argv);
  }
  Mode mode = Mode::Terminal;
  bool modeChosen = false;
  bool keysGiven = false;
  bool snapshotsGiven = false;
  curvatel::HeadlessOptions headless;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return Print(kUsage);
    if (arg == "--version") return Print("curvatel " CURVATEL_VERSION "\n");
    if (arg == "--terminal" || arg == "--window" || arg == "--headless") {
      const Mode chosen = arg == "--terminal" ? Mode::Terminal
                          : arg == "--window" ? Mode::Window
                                              : Mode::Headless;
      if (modeChosen && chosen != mode) {
        return Usage("choose one of --terminal, --window and --headless");
      }
      mode = chosen;
      modeChosen = true;
    } else if (arg == "--keys" || arg == "--snapshots") {
      if (i + 1 >= argc) return Usage("option " + std::string(arg) + " needs an argument");
      const std::string value = argv[++i];
      if (value.empty()) return Usage("option " + std::string(arg) + " needs an argument");
      bool& given = arg == "--keys" ? keysGiven : snapshotsGiven;
      if (given) return Usage("option " + std::string(arg) + " given twice");
      given = true;
      (arg == "--keys" ? headless.keysPath : headless.snapshotsDir) = value;
    } else {
      return Usage("unknown option '" + std::string(arg) + "'");
    }
  }
  if ((keysGiven || snapshotsGiven) && mode != Mode::Headless) {
    return Usage(std::string(keysGiven ? "--keys" : "--snapshots") + " needs --headless");
  }

  switch (mode) {
    case Mode::Headless:
      return curvatel::RunHeadlessProgram(headless);
    case Mode::Window:
      return curvatel::RunOnScreen("--window", argv[0]);
    case Mode::Terminal:
      break;
  }
  return curvatel::RunOnScreen("--terminal", argv[0]);
}
