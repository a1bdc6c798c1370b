// The terminal front-end's entry: checks that there is a terminal, takes it over for
// the run, and gives it back as it was however the run ends.
#include "frontends/terminal/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_session.h"
#include "pc/machine.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

extern char** environ;

namespace curvatel {

namespace {

// The message the graphics layer leaves on the text screen when it cannot start, so
// that the user still reads it once the screen is gone.
constexpr std::string_view kGraphicsFailure = "BGI Error: Graphics not initialized (use InitGraph)";

bool ScreenShows(const pc::TextScreen& screen, std::string_view text) {
  for (const auto& row : screen.cells) {
    std::string line;
    for (const pc::TextCell& cell : row) line += static_cast<char>(cell.ch);
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int RunTerminalProgram() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr,
                 "curvatel: needs a terminal on standard input and output; use --headless "
                 "to run it without one\n");
    return 2;
  }
  auto machine = std::make_unique<pc::Machine>();
  auto state = std::make_unique<ProgramState>();
  state->machine = machine.get();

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
    try {
      status = RunProgram(*state);
    } catch (...) {
      machine->frontend = nullptr;
      throw;
    }
    machine->frontend = nullptr;
  } catch (const pc::Halt& halt) {
    status = halt.status;
  } catch (const std::exception& error) {
    message = std::string("curvatel: internal error: ") + error.what();
    status = 1;
  } catch (...) {
    message = "curvatel: internal error";
    status = 1;
  }
  terminal::CloseTerminalSession();

  if (message.empty() && status == 1 && ScreenShows(machine->text, kGraphicsFailure)) {
    message = kGraphicsFailure;
  }
  if (message.empty() && status == 3) message = "input ended";
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}

}  // namespace curvatel
