// Owns the terminal while the program runs in it: raw mode and the alternate screen,
// and the way back to the terminal exactly as it was, on every way out: a normal end,
// an exception, a crash, and every signal whose default action ends the process
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, the real-time signals
// and the rest). SIGPIPE and SIGXFSZ are ignored while the session is open: a write
// that fails is reported by the write itself (WriteAll).
//
// Stop and continue are handled in the main thread, never in the handlers: SIGTSTP
// and SIGCONT only set flags and wake the front-end's wait, which then hands the
// terminal back and stops (TakeSessionResumed, SuspendSession), or takes the terminal
// again once the program is in the foreground. A stop that a later SIGCONT overtakes
// is dropped, as the kernel drops a pending stop signal. While the terminal is handed
// back, nothing is written to it; the front-end shows the screen again on resume.
//
// Signals are caught here once for the whole process, so the session's state is
// process-wide (a signal handler has nothing else to reach). The handlers do only
// async-signal-safe work.
#pragma once

#include <signal.h>

#include <string>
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

// Readable when a resize, a stop or a resume happened; the front-end polls it together
// with the input.
int SessionWakeDescriptor();
// True once after the terminal was resized.
bool TakeSessionResized();
// Carries out a stop that was asked for (SIGTSTP), then: true once when the terminal
// is ours again after a stop or a continue, so that the caller shows the screen again.
// Throws pc::Halt when the run must end meanwhile (Ctrl+C typed while the terminal
// could not be written).
bool TakeSessionResumed();
// Stops the process as Ctrl+Z would, handing the terminal back meanwhile.
void SuspendSession();

// What was typed while WriteAll waited for the terminal to take its output, to be
// decoded before anything read later.
std::string TakeSessionInput();

// Blocks the handled asynchronous signals in this thread while it lives, so that
// threads started meanwhile (a library's workers) never take the signals. WriteAll lets
// the signals that end the run through while it waits.
class SessionSignalBlock {
 public:
  SessionSignalBlock();
  ~SessionSignalBlock();
  SessionSignalBlock(const SessionSignalBlock&) = delete;
  SessionSignalBlock& operator=(const SessionSignalBlock&) = delete;

 private:
  sigset_t saved_;
};

// Writes all of bytes to fd (the session's terminal), retrying interrupted and partial
// writes and waiting with poll, for as long as it takes, while the terminal does not
// take them (a terminal in non-blocking mode included). Meanwhile the signals that end
// the run still end it at once, and so does Ctrl+C typed: pc::Halt{130}. A write that
// fails (the terminal gone, SIGPIPE's or SIGXFSZ's error) throws pc::Halt{1} with the
// reason. Writes nothing while the terminal is handed back.
void WriteAll(int fd, std::string_view bytes);

}  // namespace curvatel::terminal
