// The terminal session: saved modes, raw mode, the alternate screen, the signal
// handlers that hand the terminal back, and the writes that wait for the terminal.
#include "frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "frontends/terminal/terminal_sequences.h"
#include "pc/machine.h"

namespace curvatel::terminal {

namespace {

// Signals sent to the process whose default action ends it: the terminal is restored,
// then the signal takes its default course, so the parent sees the program ended by
// it. The real-time signals join them at run time.
constexpr int kEndingSignals[] = {
    SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
    SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGSTKFLT, SIGPWR,
};
// Faults (and signals that may be faults): the terminal is restored and the handler
// that was there before (the default, or a sanitizer's) takes over.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Ignored while the session is open: the write that caused them fails instead.
constexpr int kWriteErrorSignals[] = {SIGPIPE, SIGXFSZ};

// Typed input kept while a write waits: more than any paste, and bounded.
constexpr size_t kMaxEarlyInput = 64 * 1024;

// Everything the handlers reach. Written by the main thread only while the handled
// signals are blocked (or before they are installed), or in an order that leaves it
// right for a handler at every step.
struct Session {
  int inFd = -1;
  int outFd = -1;
  // A description of the terminal of our own, non-blocking, so that a write never
  // blocks and never changes the mode of the description the shell shares; -1 when
  // the terminal cannot be opened by name.
  int writeFd = -1;
  termios saved{};
  termios raw{};
  int wakeRead = -1;
  int wakeWrite = -1;
  char leaveExtra[64] = {};
  size_t leaveExtraLength = 0;
  struct sigaction previous[NSIG] = {};
  bool installed[NSIG] = {};
  std::terminate_handler previousTerminate = nullptr;
  bool atExitRegistered = false;
  // Open from OpenTerminalSession to CloseTerminalSession.
  volatile sig_atomic_t open = 0;
  // The terminal may be in our modes right now: set before it is changed, cleared
  // after it was given back, so that a handler restores whenever something is ours.
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t stopRequested = 0;
  // The program's own stop took the terminal back when continued: the resume that
  // follows only shows the screen again. Taking it once more would flush what was
  // typed after the screen came back.
  volatile sig_atomic_t retaken = 0;
  // The terminal stopped taking output and the run ends: give it back without waiting.
  volatile sig_atomic_t abandoned = 0;
};

Session g;

// Main thread only.
std::string earlyInput;
bool inputOpen = true;
char writeError[160];

bool Foreground() {
  const pid_t group = tcgetpgrp(g.inFd);
  return group < 0 || group == getpgrp();
}

void Wake() {
  if (g.wakeWrite < 0) return;
  const char byte = 1;
  const ssize_t ignored = write(g.wakeWrite, &byte, 1);
  (void)ignored;
}

// Async-signal-safe: writes what the terminal takes now, without waiting for it.
void WriteNow(const char* data, size_t length) {
  int fd = g.writeFd;
  if (fd < 0) {
    // Only the shared description: wait for no more than it says it takes.
    pollfd p{g.outFd, POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0 || (p.revents & POLLOUT) == 0) return;
    fd = g.outFd;
  }
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

// Async-signal-safe: hands the terminal back at once. The output not yet taken is
// dropped, and so is anything a cut frame left open, so that the way back reaches the
// terminal even when it stopped reading; the modes are restored in any case.
void HandBackAtOnce() {
  if (!g.active) return;
  if (Foreground()) {
    tcflush(g.outFd, TCOFLUSH);
    WriteNow(seq::kCancelOpenSequence, sizeof seq::kCancelOpenSequence - 1);
    WriteNow(g.leaveExtra, g.leaveExtraLength);
    WriteNow(seq::kLeaveSession, sizeof seq::kLeaveSession - 1);
    tcflush(g.inFd, TCIFLUSH);
    tcsetattr(g.inFd, TCSANOW, &g.saved);
  }
  g.active = 0;
}

// Keeps what is typed while a write waits. False when it holds Ctrl+C: the run ends.
bool KeepTypedInput() {
  char buffer[4096];
  const ssize_t n = read(g.inFd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  if (n <= 0) {
    inputOpen = false;  // the reads after the write will find out the rest
    return true;
  }
  if (std::memchr(buffer, 0x03, static_cast<size_t>(n)) != nullptr) return false;
  earlyInput.append(buffer, static_cast<size_t>(n));
  if (earlyInput.size() >= kMaxEarlyInput) inputOpen = false;
  return true;
}

enum class Written { All, Interrupted, Failed };

// Main thread: writes all of it, waiting while the terminal does not take it. The
// reason of a failure is left in errno.
Written WriteWaiting(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fds[2] = {{fd, POLLOUT, 0}, {inputOpen && g.open ? g.inFd : -1, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !KeepTypedInput()) {
        return Written::Interrupted;
      }
      continue;
    }
    if (n == 0) errno = EIO;
    return Written::Failed;
  }
  return Written::All;
}

int OutputDescriptor() {
  return g.writeFd >= 0 ? g.writeFd : g.outFd;
}

// Main thread: hands the terminal back after everything written has reached it. Ctrl+C
// typed meanwhile gives it back at once instead; false then.
bool HandBackWaiting() {
  if (!g.active) return true;
  if (!Foreground()) {
    g.active = 0;  // the terminal is another job's now
    return true;
  }
  const int fd = OutputDescriptor();
  if (g.abandoned || WriteWaiting(fd, g.leaveExtra, g.leaveExtraLength) == Written::Interrupted ||
      WriteWaiting(fd, seq::kLeaveSession, sizeof seq::kLeaveSession - 1) == Written::Interrupted) {
    g.abandoned = 1;
    HandBackAtOnce();
    return false;
  }
  tcflush(g.inFd, TCIFLUSH);
  tcsetattr(g.inFd, TCSANOW, &g.saved);
  g.active = 0;
  return true;
}

// Main thread: takes the terminal (again), when the program is in the foreground.
// False when Ctrl+C was typed while the terminal did not take the screen's start.
bool TakeBack() {
  if (!Foreground()) return true;
  g.active = 1;
  tcflush(g.inFd, TCIFLUSH);
  tcsetattr(g.inFd, TCSANOW, &g.raw);
  if (WriteWaiting(OutputDescriptor(), seq::kEnterSession, sizeof seq::kEnterSession - 1) ==
      Written::Interrupted) {
    g.abandoned = 1;
    return false;
  }
  return true;
}

void OnEndingSignal(int sig) {
  HandBackAtOnce();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered, with its default action, when this handler returns
}

void OnFault(int sig, siginfo_t* info, void*) {
  HandBackAtOnce();
  if (sig < NSIG && g.installed[sig]) {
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
  g.stopRequested = 1;
  Wake();
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  g.stopRequested = 0;  // a continue overtakes a stop not yet carried out
  g.resumed = 1;
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  g.resized = 1;
  Wake();
  errno = savedErrno;
}

template <typename Each>
void ForEndingSignals(Each each) {
  for (const int sig : kEndingSignals) each(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
}

sigset_t HandledAsynchronousSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEndingSignals([&](int sig) { sigaddset(&set, sig); });
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGWINCH);
  return set;
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEndingSignals([&](int sig) { sigaddset(&set, sig); });
  return set;
}

// Every handler runs with all the others blocked, so that none cuts another short.
void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = HandledAsynchronousSignals();
  action.sa_flags = SA_RESTART;
  if (sigaction(sig, &action, &g.previous[sig]) == 0) g.installed[sig] = true;
}

// A signal that was ignored when the program started (nohup, a background job) stays
// ignored.
void InstallEnding(int sig) {
  struct sigaction before {};
  if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
  Install(sig, OnEndingSignal);
}

void InstallFault(int sig) {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_mask = HandledAsynchronousSignals();
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  if (sigaction(sig, &action, &g.previous[sig]) == 0) g.installed[sig] = true;
}

void Ignore(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  if (sigaction(sig, &action, &g.previous[sig]) == 0) g.installed[sig] = true;
}

void UninstallAll() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g.installed[sig]) sigaction(sig, &g.previous[sig], nullptr);
    g.installed[sig] = false;
  }
}

void OnTerminate() {
  HandBackAtOnce();
  if (g.previousTerminate != nullptr) g.previousTerminate();
  std::abort();
}

void AtExit() {
  HandBackAtOnce();
}

// A non-blocking description of the same terminal as outFd, or -1.
int OpenOwnDescription(int outFd) {
  char name[256];
  if (ttyname_r(outFd, name, sizeof name) != 0) return -1;
  const int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat own {};
  struct stat shared {};
  if (fstat(fd, &own) != 0 || fstat(outFd, &shared) != 0 || own.st_rdev != shared.st_rdev) {
    close(fd);
    return -1;
  }
  return fd;
}

// Main thread: stops the process, the terminal handed back meanwhile, and takes the
// terminal again when continued in the foreground. False when the run must end.
bool StopNow() {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  sigaddset(&block, SIGCONT);
  sigaddset(&block, SIGWINCH);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &block, &before);
  g.stopRequested = 0;
  bool ok = HandBackWaiting();
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  // A SIGCONT already on its way overtakes this stop.
  if (ok && !sigismember(&pending, SIGCONT)) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &standard, &ours);
    raise(SIGTSTP);  // pending until unblocked below
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // Stops here until SIGCONT; in an orphaned process group the stop is discarded
    // and the program goes on at once.
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
  }
  if (ok) ok = TakeBack();
  g.retaken = ok && g.active;
  g.resumed = 1;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return ok;
}

[[noreturn]] void EndInterrupted() {
  throw pc::Halt{130};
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
  g.writeFd = OpenOwnDescription(outFd);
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
  g.stopRequested = 0;
  g.retaken = 0;
  g.abandoned = 0;
  earlyInput.clear();
  inputOpen = true;

  // The way back is in place before anything changes.
  ForEndingSignals(InstallEnding);
  for (const int sig : kFaultSignals) InstallFault(sig);
  for (const int sig : kWriteErrorSignals) Ignore(sig);
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);
  g.previousTerminate = std::set_terminate(OnTerminate);
  if (!g.atExitRegistered) g.atExitRegistered = std::atexit(AtExit) == 0;
  g.open = 1;
  g.active = 1;

  tcsetattr(inFd, TCSAFLUSH, &g.raw);
  // A terminal that does not take even this still lets the ending signals through, and
  // Ctrl+C typed meanwhile ends the run at its first write.
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
  if (WriteWaiting(OutputDescriptor(), seq::kEnterSession, sizeof seq::kEnterSession - 1) ==
      Written::Interrupted) {
    g.abandoned = 1;
  }

  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return true;
}

void CloseTerminalSession() {
  const sigset_t handled = HandledAsynchronousSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &handled, &before);
  if (g.open) {
    // The signals that end the run still end it while the way back waits for the
    // terminal; their handlers give it back at once.
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    HandBackWaiting();
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    g.open = 0;
    UninstallAll();
    std::set_terminate(g.previousTerminate);
    close(g.wakeRead);
    close(g.wakeWrite);
    if (g.writeFd >= 0) close(g.writeFd);
    g.wakeRead = g.wakeWrite = g.writeFd = -1;
    g.leaveExtraLength = 0;
    earlyInput.clear();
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
  if (g.stopRequested && !StopNow()) EndInterrupted();
  if (!g.resumed) return false;
  g.resumed = 0;
  if (g.retaken) {
    g.retaken = 0;
    return true;
  }
  if (!Foreground()) {
    // Continued in the background: the terminal is another job's until the program is
    // brought to the foreground (and continued) again.
    g.active = 0;
    return false;
  }
  if (!TakeBack()) EndInterrupted();
  return true;
}

void SuspendSession() {
  if (!StopNow()) EndInterrupted();
}

std::string TakeSessionInput() {
  std::string input;
  input.swap(earlyInput);
  if (input.size() < kMaxEarlyInput) inputOpen = true;
  return input;
}

SessionSignalBlock::SessionSignalBlock() {
  const sigset_t handled = HandledAsynchronousSignals();
  pthread_sigmask(SIG_BLOCK, &handled, &saved_);
}

SessionSignalBlock::~SessionSignalBlock() {
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

void WriteAll(int fd, std::string_view bytes) {
  const bool session = g.open && fd == g.outFd;
  if (session && g.abandoned) EndInterrupted();
  if (session && !g.active) return;  // handed back: the screen is shown again on resume
  const sigset_t ending = EndingSignals();
  sigset_t before;
  pthread_sigmask(SIG_UNBLOCK, &ending, &before);
  const Written written =
      WriteWaiting(session ? OutputDescriptor() : fd, bytes.data(), bytes.size());
  const int reason = errno;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (written == Written::Interrupted) {
    g.abandoned = 1;
    EndInterrupted();
  }
  if (written == Written::Failed) {
    std::snprintf(writeError, sizeof writeError, "curvatel: cannot write to the terminal: %s",
                  std::strerror(reason));
    throw pc::Halt{1, writeError};
  }
}

}  // namespace curvatel::terminal
