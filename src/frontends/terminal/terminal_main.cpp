// The terminal front-end's entry: checks that there is a terminal, takes it over for
// the run, and gives it back as it was however the run ends.
#include "frontends/terminal/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_session.h"
#include "pc/machine.h"
#include "shell/run_program.h"

extern char** environ;

namespace curvatel {

int RunTerminalProgram() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr,
                 "curvatel: needs a terminal on standard input and output; use --headless "
                 "to run it without one\n");
    return 2;
  }
  auto machine = std::make_unique<pc::Machine>();

  if (!terminal::OpenTerminalSession(STDIN_FILENO, STDOUT_FILENO)) {
    std::fprintf(stderr, "curvatel: cannot take over the terminal; use --headless\n");
    return 2;
  }
  int status = 0;
  std::string message;
  try {
    terminal::TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO, environ);
    machine->frontend = &frontend;
    frontend.QueryTerminal();
    const ProgramEnd end = RunProgram(*machine);
    status = end.status;
    message = end.message;
  } catch (const pc::Halt& halt) {
    // Ended before the program started (Ctrl+C while the terminal is queried).
    status = halt.status;
    message = halt.message;
  } catch (const std::exception& error) {
    message = std::string("curvatel: internal error: ") + error.what();
    status = 1;
  } catch (...) {
    message = "curvatel: internal error";
    status = 1;
  }
  terminal::CloseTerminalSession();

  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}

}  // namespace curvatel
