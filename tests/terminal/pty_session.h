// Test support for the terminal front-end: runs the real executable on a pseudo
// terminal behind libvterm, a real terminal emulator, so a test can type keys, read
// the emulator's screen (characters, colours, cursor) and the raw bytes the program
// sent, and check the terminal modes after the program is gone.
//
// The program does not run as a session leader: a small "shell" process owns the
// session and the controlling terminal and starts the program in a foreground process
// group of its own, as a job-control shell would, so that Ctrl+Z really stops it.
// The shell reports a stop on a pipe and continues the program when told to.
//
// The emulator answers what libvterm answers (device attributes); a test can make it
// answer more, or otherwise, as a terminal of another kind would (AnswerQuery, OnQuery).
//
//   PtySession s(80, 25);
//   s.WaitFor([&] { return s.ScreenText(20).starts_with("Batti"); });
//   s.Type("\r");
//   int status = s.WaitExit();   // exit status, or 128 + signal number
//   EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/cp437.h"
#include "support/process.h"

extern char** environ;

namespace curvatel::test {

inline bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The PC colour of an ANSI colour index 0-15 as libvterm reports it.
inline int PcColourOfAnsi(int ansi) {
  static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPc[ansi & 7] + (ansi >= 8 ? 8 : 0);
}

// The PC colour nearest to a colour of the 256-colour palette or given as red, green and
// blue, when it is that near; -1 otherwise.
inline int PcColourNear(int r, int g, int b) {
  static constexpr int kRgb[16][3] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  int best = -1;
  int bestDistance = 3 * 30 * 30 + 1;
  for (int i = 0; i < 16; ++i) {
    const int d = (r - kRgb[i][0]) * (r - kRgb[i][0]) + (g - kRgb[i][1]) * (g - kRgb[i][1]) +
                  (b - kRgb[i][2]) * (b - kRgb[i][2]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

struct EmulatorCell {
  char32_t ch = ' ';
  // PC colour: of the 16 indexed colours, or the one a colour of the 256-colour palette
  // or a red, green and blue colour stands for; -1 for the default or another colour.
  int colour = -1;
  int background = -1;  // likewise
  // The foreground as red, green and blue, when it was given so (else -1).
  int red = -1, green = -1, blue = -1;
  int paletteIndex = -1;  // the foreground's palette index, when it has one (else -1)
};

struct PtyOptions {
  int columns = 80;
  int rows = 25;
  const char* term = "xterm-256color";  // nullptr: TERM unset
  std::vector<std::string> args;
  // The window's size in pixels as the kernel reports it (0: not set, as most
  // terminals leave it).
  int pixelsWide = 0;
  int pixelsHigh = 0;
  // More of the environment ("NAME=value"), such as COLORTERM.
  std::vector<std::string> env;
  // The emulator's own colours black on white, as a light theme has them.
  bool lightTheme = false;
};

class PtySession {
 public:
  // Starts the executable with these arguments in a terminal of columns x rows; the
  // environment is the test's own without any hint of the terminal it runs in, and
  // with TERM set as given (nullptr: TERM unset).
  PtySession(int columns, int rows, const char* term = "xterm-256color",
             std::vector<std::string> args = {})
      : PtySession(PtyOptions{columns, rows, term, std::move(args), 0, 0, {}, false}) {}

  explicit PtySession(const PtyOptions& options) : columns_(options.columns), rows_(options.rows) {
    const int columns = options.columns;
    const int rows = options.rows;
    const char* term = options.term;
    const std::vector<std::string>& args = options.args;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(options.pixelsWide);
    ws.ws_ypixel = static_cast<unsigned short>(options.pixelsHigh);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
      throw std::runtime_error("openpty failed");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    tcgetattr(slave_, &before_);

    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      auto* self = static_cast<PtySession*>(user);
      if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
      if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean != 0;
      return 1;
    };
    callbacks.bell = [](void* user) {
      ++static_cast<PtySession*>(user)->bells_;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    if (options.lightTheme) {
      VTermColor ink;
      VTermColor paper;
      vterm_color_rgb(&ink, 0, 0, 0);
      vterm_color_rgb(&paper, 255, 255, 255);
      vterm_state_set_default_colors(vterm_obtain_state(vt_), &ink, &paper);
    }
    vterm_screen_reset(screen_, 1);
    // The emulator's answers (device attributes) go back to the program.
    vterm_output_set_callback(
        vt_,
        [](const char* s, size_t len, void* user) {
          if (!static_cast<PtySession*>(user)->emulatorAnswers_) return;
          const int fd = static_cast<PtySession*>(user)->master_;
          const ssize_t ignored = write(fd, s, len);
          (void)ignored;
        },
        this);

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v = *e;
      const auto name = v.substr(0, v.find('='));
      if (name == "TERM" || name == "COLORTERM" || name.starts_with("TERM_") ||
          name.starts_with("KITTY") || name.starts_with("WEZTERM") || name == "VTE_VERSION" ||
          name == "TMUX" || name == "STY" || name.starts_with("LC_TERMINAL") ||
          name.starts_with("KONSOLE") || name == "MLTERM") {
        continue;
      }
      env.emplace_back(v);
    }
    if (term != nullptr) env.push_back(std::string("TERM=") + term);
    env.insert(env.end(), options.env.begin(), options.env.end());
    std::vector<std::string> argvStrings{CURVATEL_EXECUTABLE};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());

    int report[2];
    int command[2];
    int err[2];
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(command, O_CLOEXEC) != 0 ||
        pipe2(err, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe failed");
    }
    shell_ = std::make_unique<Process>(ProcessOptions{
        .childMain =
            [&] {
              close(report[0]);
              close(command[1]);
              close(err[0]);
              RunShell(argvStrings, env, report[1], command[0], err[1]);
            },
        .keepFds = {slave_, report[0], report[1], command[0], command[1], err[0], err[1]}});
    close(report[1]);
    close(command[0]);
    close(err[1]);
    report_ = report[0];
    command_ = command[1];
    stderr_ = err[0];
  }

  ~PtySession() {
    // The shell itself is killed and reaped with its Process.
    if (shell_ && !exited_) kill(-ProgramGroup(), SIGKILL);
    vterm_free(vt_);
    close(master_);
    close(slave_);
    close(report_);
    close(command_);
    close(stderr_);
  }

  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // From now on, each time the program sends query, answer is typed back, in the order
  // of the program's output (call before reading: the program's start-up queries
  // wait in the terminal until the test reads them). An answer set here for the
  // device attributes query replaces the emulator's own.
  void AnswerQuery(std::string query, std::string answer) {
    if (query == "\x1b[c") emulatorAnswers_ = false;
    OnQuery(std::move(query), [this, answer = std::move(answer)] { Type(answer); });
  }
  // The same with any action, such as a resize for a resize request.
  void OnQuery(std::string query, std::function<void()> action) {
    queries_.push_back({std::move(query), std::move(action), 0});
  }

  // The largest resident memory the program has had so far, in kilobytes (0 when it
  // cannot be read).
  long ProgramPeakMemoryKb() {
    std::ifstream status("/proc/" + std::to_string(ProgramGroup()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return 0;
  }

  // Everything the program wrote so far, as it wrote it.
  const std::string& Output() const { return output_; }
  const std::string& ErrorOutput() {
    DrainStderr();
    return stderrText_;
  }
  int Bells() const { return bells_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  const termios& ModesBefore() const { return before_; }
  termios Modes() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }
  // The program's process (group): the shell reports it first thing.
  pid_t ProgramGroup() {
    while (program_ == 0 && ReadReport(5000)) {
    }
    return program_;
  }

  void Type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("write to the terminal failed");
    }
  }

  // Reads what the program sends for up to ms milliseconds.
  void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (!ReadOnce(left < 0 ? 0 : static_cast<int>(left)) && left <= 0) return;
    }
  }

  // Reads until the condition holds; false when it did not within the timeout.
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return false;
      ReadOnce(static_cast<int>(left < 50 ? left : 50));
    }
    return true;
  }

  // Waits for the shell to report that the program stopped (Ctrl+Z).
  bool WaitStopped(int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!stopped_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return false;
      ReadOnce(static_cast<int>(left < 50 ? left : 50));
      ReadReport(0);
    }
    return true;
  }
  // The shell's "fg": the program's group in the foreground again, and continued.
  void Continue() {
    stopped_ = false;
    const char c = 'C';
    if (write(command_, &c, 1) != 1) throw std::runtime_error("cannot reach the shell");
  }

  // Waits for the program to end, reading its output meanwhile; its exit status, or
  // 128 + the signal that ended it, or -1 on timeout.
  int WaitExit(int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!exited_) {
      if (const std::optional<int> status = shell_->Wait(std::chrono::milliseconds(0))) {
        exited_ = true;
        exitStatus_ = *status;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return -1;
      ReadOnce(20);
    }
    Pump(50);
    return exitStatus_;
  }

  // Puts the terminal's description that the program shares (its standard input and
  // output) in non-blocking mode, as another program on the same terminal may do.
  void SetNonBlocking() { fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK); }

  void Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vt_, rows, columns);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the foreground group
  }

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Row and column from 1, as the console counts them.
  EmulatorCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    EmulatorCell out;
    out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    out.colour = PcColourOf(cell.fg, VTERM_COLOR_DEFAULT_FG);
    out.background = PcColourOf(cell.bg, VTERM_COLOR_DEFAULT_BG);
    if (VTERM_COLOR_IS_RGB(&cell.fg)) {
      out.red = cell.fg.rgb.red;
      out.green = cell.fg.rgb.green;
      out.blue = cell.fg.rgb.blue;
    } else if (VTERM_COLOR_IS_INDEXED(&cell.fg)) {
      out.paletteIndex = cell.fg.indexed.idx;
    }
    return out;
  }
  // A row of the emulator's screen as UTF-8.
  std::string ScreenText(int row) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) pc::AppendUtf8(out, Cell(c, row).ch);
    return out;
  }
  std::string ScreenText() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) out += ScreenText(r) + "\n";
    return out;
  }
  // The cursor, from 1.
  int CursorColumn() const { return CursorPos().col + 1; }
  int CursorRow() const { return CursorPos().row + 1; }

 private:
  int PcColourOf(VTermColor colour, int defaultFlag) const {
    if ((colour.type & defaultFlag) != 0) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
      return PcColourOfAnsi(colour.indexed.idx);
    }
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return PcColourNear(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
  }

  VTermPos CursorPos() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

  bool ReadOnce(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    AnswerQueries();
    // libvterm draws a character split between two writes wrongly at times (seen on the
    // last row: a stray cell and a scroll), so it gets whole characters only; the start
    // of one that the read cut waits for the next read.
    unfed_.append(buffer, static_cast<size_t>(n));
    const size_t whole = WholeCharacters(unfed_);
    vterm_input_write(vt_, unfed_.data(), whole);
    unfed_.erase(0, whole);
    return true;
  }

  // How much of `bytes` ends on a character boundary: all but an unfinished UTF-8
  // sequence at the end.
  static size_t WholeCharacters(std::string_view bytes) {
    for (size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
      const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
      if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
  }

  // The queries set with OnQuery that have arrived since the last look, acted on in the
  // order they came.
  void AnswerQueries() {
    std::vector<std::pair<size_t, const std::function<void()>*>> found;
    for (Query& q : queries_) {
      size_t at = output_.find(q.bytes, q.searchFrom);
      for (; at != std::string::npos; at = output_.find(q.bytes, q.searchFrom)) {
        found.emplace_back(at, &q.action);
        q.searchFrom = at + q.bytes.size();
      }
      // A query cut at the end of what came is looked for again with what follows.
      if (output_.size() >= q.bytes.size()) {
        q.searchFrom = std::max(q.searchFrom, output_.size() - q.bytes.size() + 1);
      }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, action] : found) (*action)();
  }

  // One report from the shell: 'P' + pid when the program started, 'S' when it stopped.
  bool ReadReport(int timeoutMs) {
    pollfd p{report_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char kind = 0;
    if (read(report_, &kind, 1) != 1) return false;
    if (kind == 'P') {
      pid_t pid = 0;
      if (read(report_, &pid, sizeof pid) == sizeof pid) program_ = pid;
    } else if (kind == 'S') {
      stopped_ = true;
    }
    return true;
  }

  void DrainStderr() {
    pollfd p{stderr_, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, 0) > 0) {
      const ssize_t n = read(stderr_, buffer, sizeof buffer);
      if (n <= 0) break;
      stderrText_.append(buffer, static_cast<size_t>(n));
    }
  }

  // The forked shell: never returns.
  [[noreturn]] void RunShell(const std::vector<std::string>& argvStrings,
                             const std::vector<std::string>& env, int report, int command,
                             int err) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    close(master_);
    signal(SIGTTOU, SIG_IGN);
    // The program in a foreground process group of its own, on the terminal, its
    // standard error to the test.
    Process started({.args = argvStrings,
                     .environment = env,
                     .stdinFd = slave_,
                     .stdoutFd = slave_,
                     .stderrFd = err,
                     .beforeExec = [] {
                       setpgid(0, 0);
                       tcsetpgrp(0, getpid());
                       signal(SIGTTOU, SIG_DFL);
                     }});
    const pid_t program = started.pid();
    setpgid(program, program);
    tcsetpgrp(slave_, program);
    char kind = 'P';
    if (write(report, &kind, 1) != 1 || write(report, &program, sizeof program) < 0) _exit(126);
    while (true) {
      int status = 0;
      if (waitpid(program, &status, WUNTRACED) != program) _exit(125);
      if (WIFSTOPPED(status)) {
        tcsetpgrp(slave_, getpgrp());  // as a shell takes the terminal back
        kind = 'S';
        if (write(report, &kind, 1) != 1) _exit(126);
        char c = 0;
        if (read(command, &c, 1) != 1) _exit(124);
        tcsetpgrp(slave_, program);
        kill(-program, SIGCONT);
        continue;
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
  }

  struct Query {
    std::string bytes;
    std::function<void()> action;
    size_t searchFrom = 0;
  };

  int columns_;
  int rows_;
  std::vector<Query> queries_;
  bool emulatorAnswers_ = true;
  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int bells_ = 0;
  std::unique_ptr<Process> shell_;  // the shell (RunShell), in a process of its own
  pid_t program_ = 0;
  int report_ = -1;
  int command_ = -1;
  int stderr_ = -1;
  std::string output_;
  std::string unfed_;  // the start of a character not yet given to the emulator
  std::string stderrText_;
  bool stopped_ = false;
  bool exited_ = false;
  int exitStatus_ = -1;
};

}  // namespace curvatel::test
