// The terminal front-end and what the terminal tells it: the answers it takes (only
// those it waits for, only sane ones), the sixel limit it asks for, the bounds on every
// page image, a terminal too small for the text screen, and Esc with a key right after
// it. In process where the rule is plain logic; otherwise the real program on a pseudo
// terminal behind libvterm, made to answer as terminals of other kinds do.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frontends/terminal/page_image.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/terminal_queries.h"
#include "terminal/image_decoders.h"
#include "terminal/pty_session.h"

namespace curvatel::terminal {
namespace {

using test::PtyOptions;
using test::PtySession;

// ---------------------------------------------------------------------------------
// Which answers are taken

InputEvent Answer(InputEventKind kind, int width = 0, int height = 0) {
  InputEvent event;
  event.kind = kind;
  event.width = width;
  event.height = height;
  return event;
}

TEST(TerminalAnswers, TakenOnlyWhileAwaitedAndSane) {
  struct Case {
    const char* what;
    std::vector<Query> sent;  // at time 0
    InputEvent answer;
    long long atMs;
    bool taken;
  };
  const InputEvent cell = Answer(InputEventKind::CellPixels, 10, 20);
  const std::vector<Case> cases = {
      {"awaited", {Query::CellPixels}, cell, 5, true},
      {"never asked", {Query::TextAreaPixels}, cell, 5, false},
      {"too late", {Query::CellPixels}, cell, kAnswerTimeoutMs, false},
      {"just in time", {Query::CellPixels}, cell, kAnswerTimeoutMs - 1, true},
      {"cell 0 x 0", {Query::CellPixels}, Answer(InputEventKind::CellPixels, 0, 0), 5, false},
      {"cell 65 wide", {Query::CellPixels}, Answer(InputEventKind::CellPixels, 65, 20), 5, false},
      {"cell 64 x 64", {Query::CellPixels}, Answer(InputEventKind::CellPixels, 64, 64), 5, true},
      {"cell 1 x 1", {Query::CellPixels}, Answer(InputEventKind::CellPixels, 1, 1), 5, true},
      {"cell 100000",
       {Query::CellPixels},
       Answer(InputEventKind::CellPixels, 100000, 100000),
       5,
       false},
      {"area 16384",
       {Query::TextAreaPixels},
       Answer(InputEventKind::TextAreaPixels, 16384, 16384),
       5,
       true},
      {"area 16385",
       {Query::TextAreaPixels},
       Answer(InputEventKind::TextAreaPixels, 16385, 100),
       5,
       false},
      {"sixel 2000",
       {Query::SixelGeometry},
       Answer(InputEventKind::SixelGeometry, 2000, 2000),
       5,
       true},
      {"sixel 65535",
       {Query::SixelGeometry},
       Answer(InputEventKind::SixelGeometry, 65535, 65535),
       5,
       false},
      {"sixel 0", {Query::SixelGeometry}, Answer(InputEventKind::SixelGeometry, 0, 1000), 5, false},
      {"device attributes",
       {Query::DeviceAttributes},
       Answer(InputEventKind::DeviceAttributes),
       5,
       true},
      {"device attributes unasked",
       {Query::CellPixels},
       Answer(InputEventKind::DeviceAttributes),
       5,
       false},
  };
  for (const Case& c : cases) {
    QueryTracker tracker;
    for (const Query q : c.sent) tracker.Sent(q, 0);
    EXPECT_EQ(tracker.Take(c.answer, c.atMs), c.taken) << c.what;
  }
}

TEST(TerminalAnswers, EachQueryIsAnsweredOnceAndDeviceAttributesEndEveryWait) {
  QueryTracker tracker;
  for (const Query q :
       {Query::CellPixels, Query::TextAreaPixels, Query::SixelGeometry, Query::DeviceAttributes}) {
    tracker.Sent(q, 100);
  }
  const InputEvent cell = Answer(InputEventKind::CellPixels, 10, 20);
  // An absurd answer is not taken, and it was the answer: a second one is not either.
  EXPECT_FALSE(tracker.Take(Answer(InputEventKind::TextAreaPixels, 99999, 99999), 110));
  EXPECT_FALSE(tracker.Take(Answer(InputEventKind::TextAreaPixels, 800, 600), 111));
  EXPECT_TRUE(tracker.Take(cell, 120));
  EXPECT_FALSE(tracker.Take(cell, 121)) << "a second copy";
  EXPECT_TRUE(tracker.Take(Answer(InputEventKind::DeviceAttributes), 130));
  // The terminal answers in order: after the device attributes nothing else comes.
  EXPECT_FALSE(tracker.Take(Answer(InputEventKind::SixelGeometry, 2000, 2000), 131));
  EXPECT_FALSE(tracker.Waiting(Query::SixelGeometry, 131));
}

TEST(TerminalAnswers, TypedAnswersAmongKeysAreDroppedWhenNotAwaited) {
  TerminalInput input;
  input.Sent(Query::CellPixels, 0);
  input.Sent(Query::DeviceAttributes, 0);
  input.Feed("a\x1b[6;20;10t\x1b[?62;4cb", 10);
  // Later, typed or pasted: the same bytes give only the keys around them.
  input.Feed("c\x1b[6;40;20t\x1b[?62;4c\x1b[?2;0;9000;9000S\x1b[4;600;800td", 2000);
  std::string got;
  while (input.HasEvent()) {
    const InputEvent e = input.TakeEvent();
    if (e.kind == InputEventKind::Key) {
      got += static_cast<char>(e.key.code);
    } else {
      got += "<" + std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.width) + "x" +
             std::to_string(e.height) + ">";
    }
  }
  const std::string cellEvent =
      "<" + std::to_string(static_cast<int>(InputEventKind::CellPixels)) + ":10x20>";
  const std::string daEvent =
      "<" + std::to_string(static_cast<int>(InputEventKind::DeviceAttributes)) + ":0x0>";
  EXPECT_EQ(got, "a" + cellEvent + daEvent + "bcd");
}

TEST(TerminalAnswers, EscAndAKeyRightAfterItAreBothKept) {
  TerminalInput input;
  input.Feed("\x1b", 1000);
  EXPECT_EQ(input.PartialTimeoutMs(1010), kEscapeTimeoutMs - 10);
  input.Feed("1", 1010);
  ASSERT_TRUE(input.HasEvent());
  EXPECT_EQ(input.TakeEvent().key.kind, pc::KeyKind::Escape);
  ASSERT_TRUE(input.HasEvent());
  const InputEvent one = input.TakeEvent();
  EXPECT_EQ(one.key.kind, pc::KeyKind::Character);
  EXPECT_EQ(one.key.code, '1');
  EXPECT_EQ(input.PartialTimeoutMs(1010), -1);
  // A lone Esc is Esc once its time is over, not before.
  input.Feed("\x1b", 2000);
  input.ExpireIfDue(2000 + kEscapeTimeoutMs - 1);
  EXPECT_FALSE(input.HasEvent());
  input.ExpireIfDue(2000 + kEscapeTimeoutMs);
  ASSERT_TRUE(input.HasEvent());
  EXPECT_EQ(input.TakeEvent().key.kind, pc::KeyKind::Escape);
}

TEST(TerminalAnswers, TheKernelsPixelSizeIsTakenOnlyWhenSane) {
  struct Case {
    int columns, rows, pixelsWide, pixelsHigh;
    bool taken;
    int cellWidth, cellHeight;
  };
  const std::vector<Case> cases = {
      {80, 25, 800, 500, true, 10, 20},        {80, 25, 0, 0, false, 0, 0},
      {80, 25, 65535, 65535, false, 0, 0},     {1000, 400, 65535, 65535, false, 0, 0},
      {5000, 2000, 65535, 65535, false, 0, 0}, {1024, 512, 16384, 16384, true, 16, 32},
      {80, 25, 40, 12, false, 0, 0},  // less than a pixel a cell
  };
  for (const Case& c : cases) {
    ImageArea area;
    area.cellWidth = area.cellHeight = 0;
    EXPECT_EQ(ApplyWindowSize(c.columns, c.rows, c.pixelsWide, c.pixelsHigh, area), c.taken)
        << c.pixelsWide << "x" << c.pixelsHigh;
    EXPECT_EQ(area.columns, c.columns);
    EXPECT_EQ(area.cellWidth, c.cellWidth);
    EXPECT_EQ(area.cellHeight, c.cellHeight);
  }
}

// ---------------------------------------------------------------------------------
// The real program, answered as other terminals answer

constexpr const char* kSixelTerminal = "\x1b[?62;4;22c";

PtyOptions Options(int columns, int rows, const char* term = "xterm-256color", int pixelsWide = 0,
                   int pixelsHigh = 0) {
  PtyOptions options;
  options.columns = columns;
  options.rows = rows;
  options.term = term;
  options.pixelsWide = pixelsWide;
  options.pixelsHigh = pixelsHigh;
  return options;
}

bool ShowsMenu(const PtySession& s) {
  return s.ScreenText(18).find("scegli un programma") != std::string::npos;
}

bool ShowsTitle(const PtySession& s) {
  return s.ScreenText(19).starts_with("Batti");
}

void ToMenu(PtySession& s) {
  ASSERT_TRUE(s.WaitFor([&] { return ShowsTitle(s); })) << s.ScreenText();
  s.Type("\r");
  // The whole menu frame, which may come in several reads: the cursor stands at the
  // choice once the rows below it are drawn too.
  ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s) && s.CursorRow() == 18; })) << s.ScreenText();
}

// From the menu, shows the graph of function one and returns what the program sent
// for it.
// Whether the last image string of `sent` (a sixel DCS, a kitty APC chunk, an iTerm2
// OSC) has arrived whole, and for kitty whether it is the image's last chunk: a large
// image comes in many chunks and reads, and may still be on its way after the first.
bool LastImageComplete(std::string_view sent) {
  size_t start = std::string_view::npos;
  for (const std::string_view intro : {"\x1bP", "\x1b_G", "\x1b]1337;"}) {
    const size_t at = sent.rfind(intro);
    if (at != std::string_view::npos && (start == std::string_view::npos || at > start)) {
      start = at;
    }
  }
  if (start == std::string_view::npos) return false;
  const size_t end = std::min(sent.find("\x1b\\", start), sent.find('\a', start));
  if (end == std::string_view::npos) return false;
  const std::string_view body = sent.substr(start, end - start);
  return !(body.starts_with("\x1b_G") &&
           body.substr(0, body.find(';')).find("m=1") != std::string_view::npos);
}

std::string GraphPage(PtySession& s) {
  const size_t before = s.Output().size();
  s.Type("1\r");
  EXPECT_TRUE(s.WaitFor([&] {
    const std::string_view sent = std::string_view(s.Output()).substr(before);
    return LastImageComplete(sent) && !s.CursorVisible();
  })) << s.ScreenText();
  s.Pump(50);
  return s.Output().substr(before);
}

void EndAtMenu(PtySession& s) {
  s.Type(" ");
  ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s); })) << s.ScreenText();
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(TerminalAnswersSession, SixelImagesStayWithinTheLargestTheTerminalShows) {
  struct Case {
    const char* limitAnswer;  // nullptr: the query goes unanswered
    int width, height;
    const char* term = "xterm-256color";
  };
  // 200 x 60 cells of 10 x 20 pixels: room for twice the page.
  const std::vector<Case> cases = {
      {"\x1b[?2;0;1000;1000S", 640, 480},
      {"\x1b[?2;0;2000;2000S", 1280, 960},
      {nullptr, 640, 480},                   // 1000 x 1000 assumed
      {"\x1b[?2;3;0S", 640, 480},            // an error: as no answer
      {"\x1b[?2;0;65535;65535S", 640, 480},  // absurd: as no answer
      // Terminals that show sixel images as large as their windows: the window's pixels
      // are the limit where they do not say, or answer with an error (mlterm).
      {"\x1b[?2;3;0S", 1280, 960, "mlterm"},
      {nullptr, 1280, 960, "foot"},
      {"\x1b[?2;3;0S", 1280, 960, "wezterm"},
      {"\x1b[?2;0;1000;1000S", 640, 480, "mlterm"},  // what they say holds
      {"\x1b[?2;3;0S", 640, 480, "xterm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " +
                 (c.limitAnswer == nullptr ? "no answer" : c.limitAnswer));
    PtySession s(Options(200, 60, c.term));
    s.AnswerQuery("\x1b[16t", "\x1b[6;20;10t");
    if (c.limitAnswer != nullptr) s.AnswerQuery("\x1b[?2;1;0S", c.limitAnswer);
    s.AnswerQuery("\x1b[c", kSixelTerminal);
    ToMenu(s);
    const std::string page = GraphPage(s);
    const test::DecodedImage image = test::DecodeSixel(page);
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EndAtMenu(s);
  }
}

TEST(TerminalAnswersSession, TypedAnswersChangeNothing) {
  PtySession s(Options(200, 60));
  s.AnswerQuery("\x1b[16t", "\x1b[6;20;10t");
  s.AnswerQuery("\x1b[?2;1;0S", "\x1b[?2;0;2000;2000S");
  s.AnswerQuery("\x1b[c", kSixelTerminal);
  // At the menu, long after the start-up: reports that would make the page smaller
  // (cells of 5 x 5), larger (a larger sixel limit, huge cells) or text (no sixel).
  const std::string typed =
      "\x1b[6;5;5t\x1b[4;300;1000t\x1b[?2;0;16384;16384S\x1b[6;100000;100000t\x1b[?1;2c";
  ToMenu(s);
  s.Pump(kAnswerTimeoutMs + 200);  // past every wait for an answer
  const int column = s.CursorColumn();
  s.Type(typed);
  s.Pump(100);
  EXPECT_EQ(s.CursorColumn(), column) << "typed as text: " << s.ScreenText();
  const std::string page = GraphPage(s);
  const test::DecodedImage image = test::DecodeSixel(page);
  ASSERT_EQ(image.error, "");
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 960);
  EndAtMenu(s);
}

TEST(TerminalAnswersSession, AHugeWindowGetsAPageWithinTheBound) {
  // 65535 x 65535 pixels over 1000 x 400 cells: cells of 65 x 163 pixels are not
  // believed, 8 x 16 are assumed, and the page is shown at the ceiling of 8 times.
  PtySession s(Options(1000, 400, "xterm-kitty", 65535, 65535));
  ToMenu(s);
  const std::string page = GraphPage(s);
  EXPECT_NE(page.find("s=5120,v=3840,w=5120,h=3840"), std::string::npos);
  const test::DecodedImage image = test::DecodeKitty(page);
  ASSERT_EQ(image.error, "");
  EXPECT_EQ(image.width, 5120);
  EXPECT_EQ(image.height, 3840);
  // The largest image is 19.7 million pixels, a byte each, and sent compressed; the
  // program stays well within 128 MB (sanitizer builds included).
  const long peakKb = s.ProgramPeakMemoryKb();
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb, 128L * 1024) << "peak resident memory " << peakKb << " kB";
  EndAtMenu(s);
}

TEST(TerminalAnswersSession, SmallTerminalIsAskedToGrowThenShowsTheNoticeAndDropsKeys) {
  PtySession s(80, 24);
  EXPECT_TRUE(s.WaitFor([&] {
    return s.ScreenText().find("80 x 25") != std::string::npos &&
           s.ScreenText().find("80 x 24") != std::string::npos;
  })) << s.ScreenText();
  EXPECT_NE(s.Output().find("\x1b[8;25;80t"), std::string::npos);
  const std::string notice = s.ScreenText();
  EXPECT_NE(notice.find("Curvatel ha bisogno di un terminale di almeno 80 x 25 caratteri"),
            std::string::npos)
      << notice;
  EXPECT_NE(notice.find("Ingrandisci la finestra"), std::string::npos) << notice;
  // How, in the terminals that do not grow when asked, all within 80 x 24.
  for (const char* how : {"xterm -geometry 80x25", "XTerm*allowWindowOps: true",
                          "initial_window_height=25c", "tmux set status off"}) {
    EXPECT_NE(notice.find(how), std::string::npos) << how << "\n" << notice;
  }

  // Keys typed now reach nothing: Enter, 16, Enter would otherwise end the run.
  s.Type("\r");
  s.Pump(100);
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(500), -1) << "the program ended";
  EXPECT_EQ(s.ScreenText(), notice);

  s.Resize(80, 25);
  EXPECT_TRUE(s.WaitFor([&] { return ShowsTitle(s); })) << s.ScreenText();
  s.Type("\r");
  EXPECT_TRUE(s.WaitFor([&] { return ShowsMenu(s); })) << s.ScreenText();
  // Ctrl+C still ends the run while the notice stands.
  s.Resize(70, 20);
  EXPECT_TRUE(s.WaitFor([&] { return s.ScreenText().find("70 x 20") != std::string::npos; }));
  s.Type("\x03");
  EXPECT_EQ(s.WaitExit(), 130);
}

TEST(TerminalAnswersSession, ATerminalThatGrowsWhenAskedShowsTheTitleAtOnceAndShrinksAtTheEnd) {
  struct Case {
    int columns, rows;
    const char* grow;    // the request to grow
    const char* shrink;  // and the request back at the end
  };
  // Wider than needed already: it is asked for its own width and 25 rows.
  for (const Case c : {Case{80, 24, "\x1b[8;25;80t", "\x1b[8;24;80t"},
                       Case{100, 20, "\x1b[8;25;100t", "\x1b[8;20;100t"}}) {
    SCOPED_TRACE(c.grow + 1);
    PtySession s(c.columns, c.rows);
    s.OnQuery(c.grow, [&] { s.Resize(c.columns, 25); });
    EXPECT_TRUE(s.WaitFor([&] { return ShowsTitle(s); })) << s.ScreenText();
    EXPECT_EQ(s.Output().find("ha bisogno"), std::string::npos) << "the notice was shown";
    s.Type("\r");
    EXPECT_TRUE(s.WaitFor([&] { return ShowsMenu(s); }));
    EXPECT_EQ(s.Output().find(c.shrink), std::string::npos);
    s.Type("16\r");
    EXPECT_EQ(s.WaitExit(), 0);
    // Asked back before the terminal is handed back.
    const size_t shrink = s.Output().find(c.shrink);
    EXPECT_NE(shrink, std::string::npos);
    EXPECT_LT(shrink, s.Output().rfind("\x1b[?1049l"));
  }
}

TEST(TerminalAnswersSession, AWindowThatDidNotGrowIsNotAskedToShrink) {
  // Grown by hand to another size than asked: left as the user made it.
  PtySession s(80, 24);
  EXPECT_TRUE(s.WaitFor([&] { return s.ScreenText().find("80 x 24") != std::string::npos; }));
  s.Resize(90, 30);
  EXPECT_TRUE(s.WaitFor([&] { return ShowsTitle(s); })) << s.ScreenText();
  s.Type("\r");
  EXPECT_TRUE(s.WaitFor([&] { return ShowsMenu(s); }));
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(s.Output().find("\x1b[8;24;80t"), std::string::npos);
}

TEST(TerminalAnswersSession, EscThenAKeyTenMillisecondsLaterClearsTheLineAndTypesTheKey) {
  PtySession s(80, 25);
  ToMenu(s);
  const int column = s.CursorColumn();
  const int row = s.CursorRow();
  s.Type("12");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorColumn() == column + 2; }));
  s.Type("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  s.Type("1");
  EXPECT_TRUE(s.WaitFor([&] {
    return s.CursorColumn() == column + 1 && s.Cell(column, row).ch == U'1' &&
           s.Cell(column + 1, row).ch == U' ';
  })) << s.ScreenText();
  s.Type("6\r");  // 16: the line holds "1" only
  EXPECT_EQ(s.WaitExit(), 0) << s.ScreenText();
}

}  // namespace
}  // namespace curvatel::terminal
