// Owns the terminal while the program runs in it: raw mode and the alternate screen,
// and the way back to the terminal exactly as it was, on every way out (a normal end,
// an exception, SIGTERM, SIGHUP, SIGINT, SIGQUIT, a crash). Ctrl+Z or SIGTSTP hands
// the terminal back while the program is stopped, and SIGCONT takes it again.
//
// Signals are caught here once for the whole process, so the session's state is
// process-wide (a signal handler has nothing else to reach). The handlers do only
// async-signal-safe work: tcsetattr, write, sigaction, raise, and setting flags that
// the front-end reads through the wake descriptor.
#pragma once

#include <signal.h>

#include <string_view>

namespace curvatel::terminal {

// Saves the terminal modes of inFd, installs the handlers and the restore, then puts
// the terminal in raw mode and switches to the alternate screen. False (nothing
// changed) when inFd is not a terminal or the session is open already.
bool OpenTerminalSession(int inFd, int outFd);
// Everything back as it was, handlers included. Safe to call more than once, and
// when no session is open.
void CloseTerminalSession();
// Extra bytes to send when the terminal is handed back (before leaving the alternate
// screen), such as deleting kitty images; at most 63 bytes.
void SetSessionLeaveExtra(std::string_view bytes);

// Readable when a resize or a resume happened; the front-end polls it together with
// the input.
int SessionWakeDescriptor();
// Each true once after the terminal was resized, or given back to us after a stop.
bool TakeSessionResized();
bool TakeSessionResumed();

// Stops the process as Ctrl+Z would, handing the terminal back meanwhile.
void SuspendSession();

// Blocks the handled asynchronous signals in this thread while it lives, so that a
// frame is never cut by the restore sequence, and threads started meanwhile (chafa's
// workers) never take the signals.
class SessionSignalBlock {
 public:
  SessionSignalBlock();
  ~SessionSignalBlock();
  SessionSignalBlock(const SessionSignalBlock&) = delete;
  SessionSignalBlock& operator=(const SessionSignalBlock&) = delete;

 private:
  sigset_t saved_;
};

// Writes all of bytes to fd, retrying interrupted and partial writes; gives up when
// the terminal is gone.
void WriteAll(int fd, std::string_view bytes);

}  // namespace curvatel::terminal
