// `curvatel --window` as a user meets it, under a private Xvfb server: the window's
// screens, read back from the X server, against the headless snapshots of the same
// keys (the graph page pixel for pixel, the text screens glyph cell by glyph cell in the
// 8 x 16 font); a resize that the window follows; closing the window, destroying it
// from outside or killing its X connection, each of which ends the run with status 0;
// and no display at all, which is status 2 with a message.
//
// Keys are typed with xdotool (XTEST) into the focused window. Skipped when Xvfb or
// xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "pc/fonts.h"
#include "pc/palette.h"
#include "support/headless_run.h"
#include "window/processes.h"
#include "window/x_display.h"

namespace curvatel::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// SDL and the X, D-Bus and audio libraries keep a few allocations for the life of the
// process; under AddressSanitizer they are not the program's leaks.
constexpr const char* kLeakSuppressions =
    "suppressions=" CURVATEL_TEST_DIR "/window/lsan.supp:print_suppressions=0";

uint32_t Colour(int c) {
  const pc::Rgb& rgb = pc::kPalette[c];
  return (uint32_t{rgb.r} << 16) | (uint32_t{rgb.g} << 8) | rgb.b;
}

std::string Hex(uint32_t rgb) {
  std::ostringstream out;
  out << std::hex << rgb;
  return out.str();
}

// Where the 4:3 picture stands in the window: its top-left corner and whole scale.
struct Placement {
  int x = 0;
  int y = 0;
  int scale = 1;
};

// The first difference between a window showing a graphics page and the page, or "".
std::string CompareGraphicsPage(const Screenshot& shot, const Snapshot& page, Placement at) {
  if (shot.width == 0) return "no screenshot";
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const int px = (x - at.x) / at.scale;
      const int py = (y - at.y) / at.scale;
      const bool onPage = x >= at.x && y >= at.y && px < pc::kPageWidth && py < pc::kPageHeight;
      const uint32_t expected = onPage ? Colour(page.Pixel(px, py)) : Colour(0);
      if (shot.At(x, y) != expected) {
        return "window pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
               Hex(shot.At(x, y)) + ", expected " + Hex(expected);
      }
    }
  }
  return "";
}

// How the window shows one text cell (1-based column and row): as the font draws its
// glyph, with the cursor's underline (lines 13 and 14 in the text colour), or neither.
// The 640 x 400 text picture fills the same 4:3 rectangle as the page, so each of its
// pixels covers `scale` window columns and 1.2 x `scale` rows; each is checked at the
// middle of its area.
enum class CellShown { Glyph, GlyphWithCursor, Wrong };

CellShown ShownCell(const Screenshot& shot, const Snapshot& screen, Placement at, int column,
                    int row) {
  const double rowHeight = 1.2 * at.scale;
  const auto& glyph = pc::kFont8x16[static_cast<uint8_t>(screen.Cp437Row(row)[column - 1])];
  const uint32_t fg = Colour(screen.TextColour(column, row));
  const uint32_t bg = Colour(screen.Background(column, row));
  bool plain = true;
  bool underline = true;
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const int px = (column - 1) * 8 + bit;
      const int py = (row - 1) * 16 + line;
      const uint32_t shown = shot.At(at.x + px * at.scale + at.scale / 2,
                                     at.y + static_cast<int>((py + 0.5) * rowHeight));
      const bool set = (glyph[line] & (0x80 >> bit)) != 0;
      plain = plain && shown == (set ? fg : bg);
      underline = underline && shown == (set || line == 13 || line == 14 ? fg : bg);
    }
  }
  return plain ? CellShown::Glyph : underline ? CellShown::GlyphWithCursor : CellShown::Wrong;
}

// The first text cell that the window does not show as the font draws it, or "". The
// cell under the cursor may show the underline (it blinks).
std::string CompareTextScreen(const Screenshot& shot, const Snapshot& screen, Placement at) {
  if (shot.width == 0) return "no screenshot";
  for (int row = 1; row <= pc::kTextRows; ++row) {
    for (int column = 1; column <= pc::kTextColumns; ++column) {
      const CellShown shown = ShownCell(shot, screen, at, column, row);
      const bool cursorCell = column == screen.cursorColumn && row == screen.cursorRow;
      if (shown == CellShown::Glyph || (cursorCell && shown == CellShown::GlyphWithCursor)) {
        continue;
      }
      return "cell " + std::to_string(column) + "," + std::to_string(row) + " ('" +
             screen.Text(column, row, 1) + "') is not drawn as the font draws it";
    }
  }
  return "";
}

// "" when the cell under the screen's cursor shows the underline (or, with `on` false,
// the plain glyph).
std::string CursorShown(const Screenshot& shot, const Snapshot& screen, Placement at, bool on) {
  if (shot.width == 0) return "no screenshot";
  const CellShown shown = ShownCell(shot, screen, at, screen.cursorColumn, screen.cursorRow);
  if (shown == (on ? CellShown::GlyphWithCursor : CellShown::Glyph)) return "";
  return std::string("the cursor cell ") + std::to_string(screen.cursorColumn) + "," +
         std::to_string(screen.cursorRow) +
         (on ? " never shows the underline" : " never blinks off");
}

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfbPath_ = FindOnPath("Xvfb");
    xdotoolPath_ = FindOnPath("xdotool");
    if (xvfbPath_.empty() || xdotoolPath_.empty()) {
      GTEST_SKIP() << "needs Xvfb and xdotool (Debian's xvfb and xdotool packages)";
    }
    xvfb_ = std::make_unique<XvfbServer>(xvfbPath_, logs_.path());
    x_ = std::make_unique<XClient>(xvfb_->display());
  }

  EnvironmentChanges DisplayEnvironment() const {
    return {{"DISPLAY", xvfb_->display()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"LSAN_OPTIONS", kLeakSuppressions}};
  }

  void StartProgram() {
    program_ = std::make_unique<Process>(
        Logged({CURVATEL_EXECUTABLE, "--window"}, DisplayEnvironment(), logs_.path(), "curvatel"));
    const ProcessRun found = Xdotool({"search", "--sync", "--name", "^Curvatel$"});
    ASSERT_EQ(found.status, 0) << "no window titled Curvatel: " << found.err << program_->Stderr();
    window_ = std::stoul(found.out);
  }

  ProcessRun Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), xdotoolPath_);
    return RunTool(args, DisplayEnvironment(), logs_.path());
  }

  // Types keys as the keyboard would: characters through the keymap, "\n" as Return.
  void Type(const std::string& keys) {
    ASSERT_EQ(Xdotool({"windowfocus", "--sync", std::to_string(window_)}).status, 0);
    std::string run;
    auto flush = [&] {
      if (!run.empty()) {
        ASSERT_EQ(Xdotool({"type", "--delay", "5", "--", run}).status, 0);
      }
      run.clear();
    };
    for (const char c : keys) {
      if (c != '\n') {
        run += c;
        continue;
      }
      flush();
      ASSERT_EQ(Xdotool({"key", "Return"}).status, 0);
    }
    flush();
  }

  // Takes screenshots until `differs` finds nothing wrong, for a few seconds at most;
  // the program draws a moment after the keys arrive.
  void ExpectWindowShows(const std::function<std::string(const Screenshot&)>& differs,
                         const std::string& what) {
    std::string problem;
    const auto end = std::chrono::steady_clock::now() + seconds(8);
    do {
      problem = differs(x_->Take(window_));
      if (problem.empty()) return;
      std::this_thread::sleep_for(milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    ADD_FAILURE() << what << ": " << problem << "\n" << program_->Stderr();
  }

  detail::TemporaryFolder logs_;
  std::string xvfbPath_;
  std::string xdotoolPath_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<Process> program_;
  unsigned long window_ = 0;
};

TEST_F(WindowSession, ShowsTheHeadlessScreensScaledAndEndsWithStatusZeroWhenClosed) {
  // The title screen, the menu after Enter, the graph of function one after "1".
  const HeadlessRun expected = RunHeadless("\n1\n");
  ASSERT_GE(expected.snapshots.size(), 3u);
  const Snapshot& title = expected.snapshots[0];
  const Snapshot& menu = expected.snapshots[1];
  const Snapshot& graph = expected.snapshots[2];
  ASSERT_TRUE(title.IsText() && menu.IsText() && graph.IsGraphics());

  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // Twice the page size, the picture filling it.
  ASSERT_EQ(x_->Size(window_), std::make_pair(1280, 960));
  const Placement full{0, 0, 2};
  ExpectWindowShows([&](const Screenshot& s) { return CompareTextScreen(s, title, full); },
                    "title screen");
  // The title waits for Enter: the underline cursor blinks at the model's cursor.
  ExpectWindowShows([&](const Screenshot& s) { return CursorShown(s, title, full, true); },
                    "cursor on");
  ExpectWindowShows([&](const Screenshot& s) { return CursorShown(s, title, full, false); },
                    "cursor off");
  ASSERT_NO_FATAL_FAILURE(Type("\n"));
  ExpectWindowShows([&](const Screenshot& s) { return CompareTextScreen(s, menu, full); }, "menu");
  ASSERT_NO_FATAL_FAILURE(Type("1\n"));
  ExpectWindowShows([&](const Screenshot& s) { return CompareGraphicsPage(s, graph, full); },
                    "graph page");

  // A smaller window: the page at scale 1, centred between black bars.
  ASSERT_EQ(Xdotool({"windowsize", "--sync", std::to_string(window_), "1000", "700"}).status, 0);
  ExpectWindowShows(
      [&](const Screenshot& s) {
        return CompareGraphicsPage(s, graph, {180, 110, 1});
      },
      "graph page in a 1000 x 700 window");

  // Hidden and shown again: the X server keeps no copy of the window's contents, so the
  // page is back only if the window redraws when the system asks.
  const std::string id = std::to_string(window_);
  ASSERT_EQ(Xdotool({"windowunmap", "--sync", id}).status, 0);
  ASSERT_EQ(Xdotool({"windowmap", "--sync", id}).status, 0);
  ExpectWindowShows(
      [&](const Screenshot& s) {
        return CompareGraphicsPage(s, graph, {180, 110, 1});
      },
      "graph page after the window was shown again");

  // Closed while the results page waits for its key.
  x_->RequestClose(window_);
  EXPECT_EQ(program_->Wait(seconds(10)), std::optional<int>(0)) << program_->Stderr();
}

TEST_F(WindowSession, ClosingAtTheMenuEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(Type("\n4"));  // the menu, a choice half typed
  x_->RequestClose(window_);
  EXPECT_EQ(program_->Wait(seconds(10)), std::optional<int>(0)) << program_->Stderr();
}

// Taken away from outside rather than closed: the window destroyed by another client,
// or the program's connection to the X server killed (as xkill does). Either ends the
// run as closing does, not with an X error.
TEST_F(WindowSession, AWindowDestroyedFromOutsideEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(Type("\n"));
  x_->Destroy(window_);
  EXPECT_EQ(program_->Wait(seconds(10)), std::optional<int>(0)) << program_->Stderr();
  EXPECT_EQ(program_->Stderr(), "");
}

TEST_F(WindowSession, AConnectionKilledFromOutsideEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(Type("\n1\n"));  // waiting on a graph page for a key
  ASSERT_EQ(Xdotool({"windowkill", std::to_string(window_)}).status, 0);
  EXPECT_EQ(program_->Wait(seconds(10)), std::optional<int>(0)) << program_->Stderr();
  EXPECT_EQ(program_->Stderr(), "");
}

// Closed from outside with `xdotool windowclose` (the window destroyed) at any moment of
// its first screens: while it is being mapped and drawn, while the cursor blinks, as it
// redraws for the menu. The X errors of the window's last drawing are part of closing:
// every run ends with status 0 and says nothing.
TEST_F(WindowSession, ClosedFromOutsideAtAnyMomentEndsWithStatusZero) {
  constexpr int kCloses = 200;
  int failures = 0;
  for (int i = 0; i < kCloses && failures < 3; ++i) {
    program_ = std::make_unique<Process>(
        Logged({CURVATEL_EXECUTABLE, "--window"}, DisplayEnvironment(), logs_.path(), "closed"));
    const ProcessRun found = Xdotool({"search", "--sync", "--name", "^Curvatel$"});
    ASSERT_EQ(found.status, 0) << "no window titled Curvatel: " << found.err;
    const std::string id = found.out.substr(0, found.out.find('\n'));
    if (i % 4 == 1) {
      ASSERT_EQ(Xdotool({"key", "--window", id, "Return"}).status, 0);
    }
    std::this_thread::sleep_for(milliseconds(i % 7 * 15));
    ASSERT_EQ(Xdotool({"windowclose", id}).status, 0);
    const std::optional<int> status = program_->Wait(seconds(10));
    const std::string err = program_->Stderr();
    if (status != std::optional<int>(0) || !err.empty()) {
      ++failures;
      ADD_FAILURE() << "close " << i << ": status " << (status ? std::to_string(*status) : "none")
                    << ", " << err;
    }
  }
}

// The desktop entry's StartupWMClass is the window's class, so that a desktop ties the
// window to its menu entry and icon.
TEST_F(WindowSession, TheWindowsClassIsTheDesktopEntrysStartupWmClass) {
  std::ifstream entry(CURVATEL_SOURCE_DIR "/data/curvatel.desktop");
  ASSERT_TRUE(entry) << "data/curvatel.desktop";
  std::string line, startupClass;
  while (std::getline(entry, line)) {
    if (line.starts_with("StartupWMClass=")) startupClass = line.substr(15);
  }
  ASSERT_FALSE(startupClass.empty()) << "the desktop entry has no StartupWMClass";
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_EQ(x_->ClassOf(window_).second, startupClass);
  x_->RequestClose(window_);
  EXPECT_EQ(program_->Wait(seconds(10)), std::optional<int>(0)) << program_->Stderr();
}

TEST(WindowWithoutDisplay, SaysSoAndEndsWithStatusTwo) {
  detail::TemporaryFolder logs;
  struct Case {
    const char* what;
    EnvironmentChanges environment;
  };
  const Case cases[] = {
      {"no display at all",
       {{"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt}}},
      {"an X display that is not there",
       {{"DISPLAY", ":2147"},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", "x11"},
        {"LSAN_OPTIONS", kLeakSuppressions}}},
  };
  for (const Case& c : cases) {
    Process program(Logged({CURVATEL_EXECUTABLE, "--window"}, c.environment, logs.path(), "run"));
    EXPECT_EQ(program.Wait(seconds(10)), std::optional<int>(2)) << c.what;
    const std::string err = program.Stderr();
    EXPECT_NE(err.find("curvatel: cannot open a window"), std::string::npos)
        << c.what << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": one line, got: " << err;
  }
}

}  // namespace
}  // namespace curvatel::test
