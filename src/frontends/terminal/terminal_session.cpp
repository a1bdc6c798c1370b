// The terminal session: saved modes, raw mode, the alternate screen, and the signal
// handlers that hand the terminal back.
#include "frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace curvatel::terminal {

namespace {

// The signals that end the run: the terminal is restored, then the signal takes its
// default course, so the parent sees the program ended by it.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// Faults: the terminal is restored and the handler that was there before (the
// default, or a sanitizer's) takes over.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 65;

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Everything the handlers reach. Written by the main thread only while the handled
// signals are blocked (or before they are installed).
struct Session {
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  termios raw{};
  int wakeRead = -1;
  int wakeWrite = -1;
  char leaveExtra[64] = {};
  size_t leaveExtraLength = 0;
  struct sigaction previous[kMaxSignal] = {};
  bool installed[kMaxSignal] = {};
  std::terminate_handler previousTerminate = nullptr;
  bool atExitRegistered = false;
  // Open from OpenTerminalSession to CloseTerminalSession.
  volatile sig_atomic_t open = 0;
  // The terminal is in our modes right now (not while stopped).
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};

Session g;

void RawWrite(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;
    } else {
      return;  // the terminal is gone
    }
  }
}

void Wake() {
  if (g.wakeWrite < 0) return;
  const char byte = 1;
  const ssize_t ignored = write(g.wakeWrite, &byte, 1);
  (void)ignored;
}

// Async-signal-safe: hands the terminal back as it was. Does nothing when it is not
// ours at the moment.
void HandBack() {
  if (!g.active) return;
  g.active = 0;
  RawWrite(g.outFd, g.leaveExtra, g.leaveExtraLength);
  RawWrite(g.outFd, kLeaveSequence, sizeof kLeaveSequence - 1);
  tcsetattr(g.inFd, TCSAFLUSH, &g.saved);
}

// Async-signal-safe: takes the terminal again after a stop.
void TakeBack() {
  if (!g.open) return;
  tcsetattr(g.inFd, TCSAFLUSH, &g.raw);
  if (!g.active) RawWrite(g.outFd, kEnterSequence, sizeof kEnterSequence - 1);
  g.active = 1;
  g.resumed = 1;
  Wake();
}

void OnEndingSignal(int sig) {
  HandBack();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered, with its default action, when this handler returns
}

void OnFault(int sig, siginfo_t* info, void*) {
  HandBack();
  if (sig < kMaxSignal && g.installed[sig]) {
    sigaction(sig, &g.previous[sig], nullptr);
  } else {
    signal(sig, SIG_DFL);
  }
  // A fault happens again when the instruction is retried; a signal that was sent
  // is sent again.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void OnStop(int) {
  const int savedErrno = errno;
  HandBack();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT, whose handler takes the terminal back
  // Not stopped after all (the stop of an orphaned process group is discarded): the
  // program goes on, so the terminal must be ours again.
  if (!g.active) TakeBack();
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  TakeBack();
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  g.resized = 1;
  Wake();
  errno = savedErrno;
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(sig, &action, &g.previous[sig]) == 0) g.installed[sig] = true;
}

void InstallFault(int sig) {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  if (sigaction(sig, &action, &g.previous[sig]) == 0) g.installed[sig] = true;
}

void UninstallAll() {
  for (int sig = 1; sig < kMaxSignal; ++sig) {
    if (g.installed[sig]) sigaction(sig, &g.previous[sig], nullptr);
    g.installed[sig] = false;
  }
}

void OnTerminate() {
  HandBack();
  if (g.previousTerminate != nullptr) g.previousTerminate();
  std::abort();
}

void AtExit() {
  HandBack();
}

sigset_t HandledAsynchronousSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndingSignals) sigaddset(&set, sig);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGWINCH);
  return set;
}

}  // namespace

bool OpenTerminalSession(int inFd, int outFd) {
  if (g.open) return false;
  termios saved{};
  if (tcgetattr(inFd, &saved) != 0) return false;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;

  const sigset_t handled = HandledAsynchronousSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &handled, &before);

  g.inFd = inFd;
  g.outFd = outFd;
  g.saved = saved;
  g.raw = saved;
  g.raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  g.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  g.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  g.raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  g.raw.c_cflag |= CS8;
  g.raw.c_cc[VMIN] = 1;
  g.raw.c_cc[VTIME] = 0;
  g.wakeRead = wake[0];
  g.wakeWrite = wake[1];
  g.resized = 0;
  g.resumed = 0;

  // The way back is in place before anything changes.
  for (const int sig : kEndingSignals) Install(sig, OnEndingSignal);
  for (const int sig : kFaultSignals) InstallFault(sig);
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);
  g.previousTerminate = std::set_terminate(OnTerminate);
  if (!g.atExitRegistered) g.atExitRegistered = std::atexit(AtExit) == 0;
  g.open = 1;
  g.active = 1;

  tcsetattr(inFd, TCSAFLUSH, &g.raw);
  RawWrite(outFd, kEnterSequence, sizeof kEnterSequence - 1);

  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return true;
}

void CloseTerminalSession() {
  const sigset_t handled = HandledAsynchronousSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &handled, &before);
  if (g.open) {
    g.open = 0;
    HandBack();
    UninstallAll();
    std::set_terminate(g.previousTerminate);
    close(g.wakeRead);
    close(g.wakeWrite);
    g.wakeRead = g.wakeWrite = -1;
    g.leaveExtraLength = 0;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void SetSessionLeaveExtra(std::string_view bytes) {
  const sigset_t handled = HandledAsynchronousSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &handled, &before);
  const size_t length = bytes.size() < sizeof g.leaveExtra ? bytes.size() : 0;
  std::memcpy(g.leaveExtra, bytes.data(), length);
  g.leaveExtraLength = length;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

int SessionWakeDescriptor() {
  // Drained here: the caller asks for the descriptor each time it is about to wait.
  char buffer[64];
  while (g.wakeRead >= 0 && read(g.wakeRead, buffer, sizeof buffer) > 0) {
  }
  return g.wakeRead;
}

bool TakeSessionResized() {
  if (!g.resized) return false;
  g.resized = 0;
  return true;
}

bool TakeSessionResumed() {
  if (!g.resumed) return false;
  g.resumed = 0;
  return true;
}

void SuspendSession() {
  raise(SIGTSTP);
}

SessionSignalBlock::SessionSignalBlock() {
  const sigset_t handled = HandledAsynchronousSignals();
  pthread_sigmask(SIG_BLOCK, &handled, &saved_);
}

SessionSignalBlock::~SessionSignalBlock() {
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

void WriteAll(int fd, std::string_view bytes) {
  RawWrite(fd, bytes.data(), bytes.size());
}

}  // namespace curvatel::terminal
