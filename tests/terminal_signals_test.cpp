// The terminal run under signals and a terminal that does not keep up: every signal
// whose default ends the process gives the terminal back first, SIGPIPE and SIGXFSZ
// change nothing, storms of stop and continue leave the terminal right, a terminal
// that reads slowly loses nothing, and one that does not read at all still lets
// SIGTERM, SIGHUP and Ctrl+C end the run at once; a write that fails ends it with its
// reason.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_session.h"
#include "pc/machine.h"
#include "terminal/pty_session.h"

namespace curvatel {
namespace {

using test::PtySession;
using test::SameModes;

// No core files from the signals that dump core by default. SIGINT and SIGQUIT take
// their default action in the programs started here even when this test runs as a
// background job, which ignores them (and so would the program: it keeps a signal
// ignored at its start ignored).
class SignalEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
  }
};
const auto* const kSignalEnvironment = ::testing::AddGlobalTestEnvironment(new SignalEnvironment);

bool ShowsMenu(const PtySession& s) {
  return s.ScreenText(18).find("scegli un programma") != std::string::npos;
}

// A session at the menu.
void ToMenu(PtySession& s) {
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); })) << s.ScreenText();
  s.Type("\r");
  // The whole menu frame, which may come in several reads: the cursor stands at the
  // choice once the rows below it are drawn too.
  ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s) && s.CursorRow() == 18; })) << s.ScreenText();
}

// The terminal as it was before the program: modes, main screen (blank, as the
// emulator started), cursor shown.
void ExpectTerminalAsBefore(const PtySession& s) {
  EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.ScreenText().find_first_not_of(" \n"), std::string::npos) << s.ScreenText();
}

// Waits, without reading the terminal, until the program is gone.
bool GoneWithin(pid_t program, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (kill(program, 0) == 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    usleep(2000);
  }
  return true;
}

TEST(TerminalSignals, EverySignalThatEndsTheRunGivesTheTerminalBackFirst) {
  const std::vector<int> signals = {SIGUSR1, SIGUSR2,   SIGALRM,      SIGTRAP, SIGSYS,
                                    SIGXCPU, SIGVTALRM, SIGPROF,      SIGQUIT, SIGPOLL,
                                    SIGPWR,  SIGRTMIN,  SIGRTMIN + 5, SIGRTMAX};
  for (const int sig : signals) {
    SCOPED_TRACE(strsignal(sig));
    PtySession s(80, 25);
    ToMenu(s);
    kill(s.ProgramGroup(), sig);
    EXPECT_EQ(s.WaitExit(), 128 + sig);
    ExpectTerminalAsBefore(s);
  }
}

// SIGPIPE and SIGXFSZ are ignored, and so is a signal ignored when the program started
// (as nohup starts it).
TEST(TerminalSignals, PipeFileSizeAndSignalsIgnoredAtTheStartChangeNothing) {
  signal(SIGHUP, SIG_IGN);
  PtySession s(80, 25);  // the program inherits SIGHUP ignored
  signal(SIGHUP, SIG_DFL);
  ToMenu(s);
  for (const int sig : {SIGPIPE, SIGXFSZ, SIGHUP}) kill(s.ProgramGroup(), sig);
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
  ExpectTerminalAsBefore(s);
}

// 200 pairs sent as fast as they go, then "fg" whenever the program stopped, as a
// shell does: the program runs in the foreground with its screen and modes, and the
// terminal comes back as it was at the end, in every one of 20 runs.
TEST(TerminalSignals, StormsOfStopAndContinueLeaveTheTerminalRight) {
  for (int run = 1; run <= 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    PtySession s(80, 25);
    ToMenu(s);
    const pid_t program = s.ProgramGroup();
    for (int i = 0; i < 200; ++i) {
      kill(program, SIGTSTP);
      kill(program, SIGCONT);
    }
    const auto right = [&] {
      return s.AltScreen() && ShowsMenu(s) && (s.Modes().c_lflag & (ICANON | ECHO)) == 0;
    };
    bool settled = false;
    for (int i = 0; i < 50 && !settled; ++i) {
      if (s.WaitStopped(100)) {
        s.Continue();
      } else {
        settled = right();
      }
    }
    ASSERT_TRUE(settled) << s.ScreenText();
    EXPECT_FALSE(s.WaitStopped(100));
    s.Type("16\r");
    EXPECT_EQ(s.WaitExit(), 0) << s.ScreenText();
    ExpectTerminalAsBefore(s);
  }
}

// A graph page as a kitty image in a large terminal is far more than the terminal holds
// unread (some 190 KB).
constexpr int kWide = 300;
constexpr int kTall = 100;
constexpr const char* kImageTerminal = "xterm-kitty";

// Reads until nothing more comes for half a second.
void ReadUntilQuiet(PtySession& s) {
  size_t seen = 0;
  do {
    seen = s.Output().size();
    s.Pump(500);
  } while (s.Output().size() != seen);
}

// The bytes of entry 1's page, read as they come or after a pause of 3 s.
std::string PageBytes(bool pause, bool nonBlocking) {
  PtySession s(kWide, kTall, kImageTerminal);
  ToMenu(s);
  if (nonBlocking) s.SetNonBlocking();
  const size_t start = s.Output().size();
  s.Type("1\r");
  if (pause) usleep(3'000'000);
  ReadUntilQuiet(s);
  const std::string page = s.Output().substr(start);
  // The frame ended where it should: the next screen comes through whole.
  s.Type(" ");
  EXPECT_TRUE(s.WaitFor([&] { return ShowsMenu(s) && s.CursorVisible(); })) << s.ScreenText();
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
  return page;
}

TEST(TerminalSignals, AReaderThatPausesLosesNothing) {
  const std::string reference = PageBytes(false, false);
  EXPECT_GT(reference.size(), 150'000u);
  const std::string paused = PageBytes(true, true);
  EXPECT_EQ(paused.size(), reference.size());
  EXPECT_TRUE(paused == reference);
}

// The terminal stops reading in the middle of a page: SIGTERM, SIGHUP and Ctrl+C still
// end the run at once, and the terminal gets back what it can without reading.
TEST(TerminalSignals, ATerminalThatDoesNotReadStillLetsTheRunEnd) {
  struct Case {
    const char* name;
    int signal;  // sent, or 0 for Ctrl+C typed
    int status;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, 128 + SIGHUP},
      {"Ctrl+C", 0, 130},
  };
  const size_t page = PageBytes(false, false).size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(kWide, kTall, kImageTerminal);
    ToMenu(s);
    const size_t start = s.Output().size();
    s.Type("1\r");
    usleep(300'000);  // the page fills what the terminal holds, then waits
    const pid_t program = s.ProgramGroup();
    ASSERT_EQ(kill(program, 0), 0);
    if (c.signal != 0) {
      kill(program, c.signal);
    } else {
      s.Type("\x03");
    }
    EXPECT_TRUE(GoneWithin(program, 2000));
    EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
    EXPECT_EQ(s.WaitExit(), c.status);
    EXPECT_FALSE(s.AltScreen());
    EXPECT_TRUE(s.CursorVisible());
    // The page was cut short: what the terminal had not taken was dropped.
    EXPECT_LT(s.Output().size() - start, page);
  }
}

// In this process: a terminal that is gone (its other side closed) fails the write
// with a reason, and the run ends with status 1 instead of going on unseen.
TEST(TerminalSignals, AWriteThatFailsEndsTheRunWithItsReason) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ASSERT_TRUE(terminal::OpenTerminalSession(slave, slave));
  close(master);
  try {
    terminal::WriteAll(slave, "the screen");
    ADD_FAILURE() << "the write did not fail";
  } catch (const pc::Halt& halt) {
    EXPECT_EQ(halt.status, 1);
    EXPECT_STREQ(halt.message, "curvatel: cannot write to the terminal: Input/output error");
  }
  terminal::CloseTerminalSession();
  close(slave);
}

}  // namespace
}  // namespace curvatel
