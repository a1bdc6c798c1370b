// The headless front-end: key script decoding, the snapshot files, when snapshots are
// taken and how a run ends, and the command line of the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/snapshot.h"
#include "pc/machine.h"
#include "pc/palette.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"

namespace pc {
// This sits in namespace pc so that argument-dependent lookup finds it when GoogleTest compares
// keys, including inside a std::vector<Key>. An overload in the test's anonymous namespace would
// not be seen from there.
bool operator==(const Key& a, const Key& b) {
  return a.kind == b.kind && a.code == b.code;
}
// The casts to int print both fields as numbers. Without them a uint8_t code would go to the
// stream as a raw character, unreadable for codes such as 1 or 10.
void PrintTo(const Key& k, std::ostream* os) {
  *os << "Key{" << int(k.kind) << ", " << int(k.code) << "}";
}
}  // namespace pc

namespace curvatel {
namespace {

using pc::Key;
using pc::KeyKind;
using test::DecodePng;
using test::ReadSnapshots;
using test::RunCurvatel;
using test::Snapshot;
namespace fs = std::filesystem;

// The code is a code page 437 byte, not a Unicode value: o grave is 149 here, although the script
// spells it as the two UTF-8 bytes c3 b2.
constexpr Key Ch(uint8_t code) {
  return {KeyKind::Character, code};
}
constexpr Key kEnter{KeyKind::Enter, 0};
constexpr Key kBackspace{KeyKind::Backspace, 0};
constexpr Key kEscape{KeyKind::Escape, 0};

TEST(KeyScript, DecodesEachCharacterAsOneKey) {
  struct Case {
    const char* name;
    // A string_view rather than a C string, because a script may hold a zero byte. The
    // dropped-controls case passes its length of 6 explicitly: five control bytes and the 'a'.
    // Measured as a C string it would be empty.
    std::string_view script;
    std::vector<Key> keys;
  };
  // Some literals are split before an 'a' because a hex escape takes in the hex digits that follow
  // it: "\x0c" joined to "a" would be one escape. In the malformed case the lead byte c3 is
  // dropped without taking the 'a' after it, and the cut-off e2 95 at the end yields nothing.
  const Case cases[] = {
      {"plain ASCII", "1a ", {Ch('1'), Ch('a'), Ch(' ')}},
      {"LF is Enter", "\n\n", {kEnter, kEnter}},
      {"CR LF is one Enter", "1\r\n2", {Ch('1'), kEnter, Ch('2')}},
      {"lone CR is Enter", "1\r2\r", {Ch('1'), kEnter, Ch('2'), kEnter}},
      {"CR CR LF is two", "\r\r\n", {kEnter, kEnter}},
      {"LF CR is two", "\n\r", {kEnter, kEnter}},
      {"BS and DEL are Backspace", "a\b\x7f", {Ch('a'), kBackspace, kBackspace}},
      {"ESC is Esc",
       "\x1b"
       "x",
       {kEscape, Ch('x')}},
      {"UTF-8 o grave is 149", "pu\xc3\xb2", {Ch('p'), Ch('u'), Ch(149)}},
      {"box drawing and symbols",
       "\xe2\x95\x90\xe2\x88\x9e\xe2\x98\xba",
       {Ch(205), Ch(236), Ch(1)}},
      {"no-break space is 255", "\xc2\xa0", {Ch(255)}},
      {"note and inverse circle are 13 and 10, not Enter",
       "\xe2\x99\xaa\xe2\x97\x99\n",
       {Ch(13), Ch(10), kEnter}},
      {"other controls dropped",
       std::string_view("\x00\x01\t\x1f\x0c"
                        "a",
                        6),
       {Ch('a')}},
      {"C1 controls dropped",
       "\xc2\x85\xc2\x9f"
       "a",
       {Ch('a')}},
      {"characters outside code page 437 dropped", "\xe2\x82\xac\xf0\x9f\x98\x80z", {Ch('z')}},
      {"malformed UTF-8 dropped",
       "\xff\xc3"
       "a\xe2\x95",
       {Ch('a')}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKeyScript(c.script), c.keys) << c.name;
  }
}

// A machine on the heap (it is large) whose screens the tests fill in by hand.
struct MachineFixture : ::testing::Test {
  std::unique_ptr<pc::Machine> machine = std::make_unique<pc::Machine>();
  test::detail::TemporaryFolder folder;

  // Writes the machine as snapshot number 1 and reads the folder back, so a test checks the writer
  // through the files. The checks are EXPECT because ASSERT cannot be used in a function that
  // returns a value. An empty Snapshot is returned when nothing was read, which avoids indexing an
  // empty vector.
  Snapshot WriteAndRead(int bells) {
    std::string error;
    EXPECT_TRUE(WriteSnapshot(folder.path().string(), 1, *machine, bells, error)) << error;
    auto snapshots = ReadSnapshots(folder.path());
    EXPECT_EQ(snapshots.size(), 1u);
    return snapshots.empty() ? Snapshot{} : snapshots[0];
  }
};

using SnapshotFile = MachineFixture;

TEST_F(SnapshotFile, TextScreenRowsColoursCursorAndBells) {
  pc::TextScreen& t = machine->text;
  // The cells are indexed from 0, row first, and hold code, text colour and background. The
  // Snapshot readers below count from 1 and take the column first, so Text(80, 1, 1) reads
  // cells[0][79].
  t.cells[0][0] = {'A', 12, 1};
  t.cells[0][1] = {149, 15, 7};   // o grave
  t.cells[0][79] = {205, 14, 0};  // last column
  t.cells[24][0] = {0, 7, 0};     // a cell never written is byte 0: a blank
  t.cells[24][1] = {1, 7, 0};     // the smiley, not a control character
  t.cells[2][5] = {'"', 10, 2};   // JSON quoting
  t.cells[2][6] = {'\\', 10, 2};
  t.cursorColumn = 1;
  t.cursorRow = 20;

  const Snapshot s = WriteAndRead(2);
  ASSERT_TRUE(s.IsText());
  EXPECT_EQ(s.cursorColumn, 1);
  EXPECT_EQ(s.cursorRow, 20);
  EXPECT_EQ(s.bells, 2);
  ASSERT_EQ(s.rows.size(), 25u);
  ASSERT_EQ(s.colours.size(), 25u);
  EXPECT_EQ(s.Text(1, 1, 2), "A\xc3\xb2");
  EXPECT_EQ(s.Text(80, 1, 1), "\xe2\x95\x90");
  EXPECT_EQ(s.Text(1, 25, 2), " \xe2\x98\xba");
  EXPECT_EQ(s.Text(6, 3, 2), "\"\\");
  // Lengths are checked on the code page 437 form, one byte per cell, because the UTF-8 text is
  // longer wherever a cell is not ASCII. Colours take two characters per cell, hence 160.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.Cp437Row(row).size(), 80u) << row;
    EXPECT_EQ(s.colours[row - 1].size(), 160u) << row;
  }
  // Text colour then background, as hex digits: the first cell's 12 and 1 give "c1", the second's
  // 15 and 7 give "f7".
  EXPECT_EQ(s.colours[0].substr(0, 4), "c1f7");
  EXPECT_EQ(s.TextColour(80, 1), 14);
  EXPECT_EQ(s.Background(6, 3), 2);
  EXPECT_EQ(s.Cp437Row(2), std::string(80, ' '));  // the model's own default cells
}

TEST_F(SnapshotFile, GraphicsPagePngAndTexts) {
  machine->mode = pc::ScreenMode::Graphics;
  pc::GraphicsPage& page = machine->page;
  // Since 640 * 7 is a multiple of 16, i * 7 alone would make the rows identical. Adding i / 640
  // starts row 1 at colour 1 and row 2 at colour 2, so a shifted or repeated row shows up in the
  // comparison.
  for (int i = 0; i < pc::kPageWidth * pc::kPageHeight; ++i)
    test::SetPixelAt(page, static_cast<size_t>(i), (i * 7 + i / 640) % 16);
  // Byte 95 hex is 149, the o grave, which must come back as UTF-8. The second text starts left of
  // the page and holds quotes: its negative x must be kept as it is, and its quotes must survive
  // the JSON.
  page.texts.push_back({300, 220, 14, "x\x95y"});
  page.texts.push_back({-5, 470, 3, "\"q\""});

  const Snapshot s = WriteAndRead(0);
  ASSERT_TRUE(s.IsGraphics());
  EXPECT_EQ(s.image, "0001.png");
  EXPECT_EQ(s.bells, 0);
  ASSERT_EQ(s.texts.size(), 2u);
  EXPECT_EQ(s.texts[0].x, 300);
  EXPECT_EQ(s.texts[0].y, 220);
  EXPECT_EQ(s.texts[0].colour, 14);
  EXPECT_EQ(s.texts[0].text, "x\xc3\xb2y");
  EXPECT_EQ(s.texts[1].x, -5);
  EXPECT_EQ(s.texts[1].text, "\"q\"");

  const auto png = DecodePng(test::detail::ReadFile(folder.path() / "0001.png"));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.palette.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(png.palette[i],
              (std::array<uint8_t, 3>{pc::kPalette[i].r, pc::kPalette[i].g, pc::kPalette[i].b}))
        << i;
  }
  // Passing both end iterators makes std::equal compare the lengths too, so a short or overlong
  // image fails instead of being read past its end.
  const auto pixels = test::PixelsOf(page);
  EXPECT_TRUE(std::equal(pixels->begin(), pixels->end(), png.indices.begin(), png.indices.end()));
}

TEST_F(SnapshotFile, LeavesNoTemporaryFiles) {
  machine->mode = pc::ScreenMode::Graphics;
  WriteAndRead(0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"0001.json", "0001.png"}));
}

TEST_F(SnapshotFile, UnwritableFolderIsReported) {
  std::string error;
  // WriteSnapshot does not create the folder; it fails, and the message must name the file it
  // could not write.
  EXPECT_FALSE(WriteSnapshot((folder.path() / "missing").string(), 1, *machine, 0, error));
  EXPECT_NE(error.find("0001.json"), std::string::npos) << error;
}

// Drives the front-end directly, as the console does, and records what it hands over.
struct FrontendFixture : MachineFixture {
  // The mode is copied when the snapshot is taken. The sink receives a reference to a machine that
  // the test goes on changing, so looking at it later would show the wrong mode.
  struct Taken {
    int number;
    pc::ScreenMode mode;
    int bells;
  };
  std::vector<Taken> taken;
  SnapshotSink Sink() {
    // The lambda holds the fixture's this pointer, so a front-end built with this sink must not be
    // used after the fixture is gone.
    return [this](int n, const pc::Machine& m, int bells) { taken.push_back({n, m.mode, bells}); };
  }
};

using Frontend = FrontendFixture;

TEST_F(Frontend, SnapshotsAtLineStartsAndKeyPressesOnly) {
  HeadlessFrontend f(DecodeKeyScript("ab\nc"), Sink());
  f.Bell();
  EXPECT_EQ(f.WaitKey(*machine, pc::WaitReason::LineStart), Ch('a'));
  // A wait that continues a line takes its key without a snapshot, so three keys here leave one
  // snapshot.
  EXPECT_EQ(f.WaitKey(*machine, pc::WaitReason::LineContinues), Ch('b'));
  EXPECT_EQ(f.WaitKey(*machine, pc::WaitReason::LineContinues), kEnter);
  f.Bell();
  f.Bell();
  machine->mode = pc::ScreenMode::Graphics;
  EXPECT_EQ(f.WaitKey(*machine, pc::WaitReason::KeyPress), Ch('c'));
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].number, 1);
  EXPECT_EQ(taken[0].bells, 1);
  EXPECT_EQ(taken[1].number, 2);
  EXPECT_EQ(taken[1].mode, pc::ScreenMode::Graphics);
  // Bells are counted from the previous snapshot: the second reports 2, not the 3 rung since the
  // start.
  EXPECT_EQ(taken[1].bells, 2);
  EXPECT_TRUE(f.CanShowGraphics());
  // Every key was taken: the next wait ends the run, its screen still taken.
  EXPECT_THROW(f.WaitKey(*machine, pc::WaitReason::LineStart), pc::Halt);
  EXPECT_EQ(taken.size(), 3u);
}

TEST_F(Frontend, KeysRunningOutEndTheRunWithStatus3AfterTheSnapshot) {
  for (const auto reason :
       {pc::WaitReason::LineStart, pc::WaitReason::LineContinues, pc::WaitReason::KeyPress}) {
    taken.clear();
    // An empty script makes the very first wait run out of keys.
    HeadlessFrontend f({}, Sink());
    f.Bell();
    // The value -1 and the empty message stay if no Halt is thrown, so the checks below fail in
    // that case too.
    int status = -1;
    std::string message;
    try {
      f.WaitKey(*machine, reason);
    } catch (const pc::Halt& halt) {
      status = halt.status;
      message = halt.message;
    }
    EXPECT_EQ(message, "input ended");
    EXPECT_EQ(status, 3);
    // This holds for LineContinues as well, which takes no snapshot while keys remain.
    ASSERT_EQ(taken.size(), 1u);  // the screen the program was left waiting on
    EXPECT_EQ(taken[0].bells, 1);
  }
}

// The command line of the executable.
TEST(CommandLine, BadCommandLinesAreOneLineAndStatus2) {
  test::detail::TemporaryFolder folder;
  const std::string keys = (folder.path() / "keys").string();
  test::detail::WriteFile(keys, "16\n");
  const std::string dir = (folder.path() / "shots").string();
  // A path below a regular file: no folder can be created there, so the run must refuse it.
  const std::string fileInTheWay = keys + "/sub";
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"headless"}, "headless"},
      {{"--headless", "--keys"}, "--keys"},
      {{"--headless", "--snapshots"}, "--snapshots"},
      {{"--headless", "--keys", ""}, "--keys"},
      {{"--keys", keys}, "--headless"},
      {{"--snapshots", dir}, "--headless"},
      {{"--terminal", "--snapshots", dir}, "--headless"},
      {{"--headless", "--window"}, "--window"},
      {{"--headless", "--keys", keys, "--keys", keys}, "twice"},
      {{"--headless", "--keys", keys + ".missing"}, "keys.missing"},
      {{"--headless", "--keys", folder.path().string()}, "key file"},
      {{"--headless", "--keys", keys, "--snapshots", fileInTheWay}, "sub"},
      {{"--headless", "--keys", keys, "--snapshots", keys}, "keys"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    const auto run = RunCurvatel(c.args);
    EXPECT_EQ(run.status, 2) << joined;
    // Counting newlines pins the error to one line, with no usage text after it.
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << joined;
    EXPECT_NE(run.stderrText.find(c.mentions), std::string::npos) << joined << run.stderrText;
    EXPECT_EQ(run.stdoutText, "") << joined;
    EXPECT_FALSE(fs::exists(dir)) << joined;  // nothing half written
  }
}

TEST(CommandLine, HelpListsTheOptionsAndVersionNamesTheProgram) {
  const auto help = RunCurvatel({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--headless", "--keys", "--snapshots", "--terminal", "--window", "--help", "--version"}) {
    EXPECT_NE(help.stdoutText.find(option), std::string::npos) << option;
  }
  const auto version = RunCurvatel({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.stdoutText, std::string("curvatel ") + CURVATEL_VERSION + "\n");
}

TEST(CommandLine, HeadlessCreatesAMissingSnapshotFolder) {
  test::detail::TemporaryFolder folder;
  const fs::path dir = folder.path() / "a" / "b";
  // Without --keys the script comes from standard input. The title screen discards "16" and takes
  // its Enter, so the keys run out at the menu. That is enough here, as the test looks at the
  // folder and not at the status.
  const auto run = RunCurvatel({"--headless", "--snapshots", dir.string()}, "16\n");
  EXPECT_TRUE(fs::is_directory(dir)) << run.stderrText;
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// Whole runs of the program through the executable.
TEST(HeadlessRun, EndsWithStatus3AndInputEndedWhenTheKeysRunOut) {
  // The one Enter leaves the title, and the menu then waits with no key left.
  const auto run = test::RunHeadless("\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.stderrText, "input ended\n");
  ASSERT_EQ(run.snapshots.size(), 2u);  // the title, then the menu left waiting
  EXPECT_TRUE(run.snapshots[1].IsText());
}

TEST(HeadlessRun, KeysFromAFileOrStandardInputGiveTheSameScreens) {
  // The first Enter leaves the title, 1 and Enter draw the first graph, the next Enter is the key
  // press that leaves its page, and 16 ends the program. CR LF and LF are mixed on purpose, since
  // each pair must count as one key on every route.
  const std::string keys = "\r\n1\n\n16\r\n";  // through a graph page and out
  const auto fromFile = test::RunHeadless(keys);
  EXPECT_EQ(fromFile.status, 0) << fromFile.stderrText;
  EXPECT_EQ(fromFile.stderrText, "");

  test::detail::TemporaryFolder folder;
  const auto fromInput =
      RunCurvatel({"--headless", "--keys", "-", "--snapshots", folder.path().string()}, keys);
  EXPECT_EQ(fromInput.status, 0);
  const auto snapshots = ReadSnapshots(folder.path());

  const auto inProcess = test::RunHeadlessInProcess(keys);
  EXPECT_EQ(inProcess.status, 0);

  // These stop the test on a mismatch, because the loop below indexes the three lists together.
  ASSERT_EQ(snapshots.size(), fromFile.snapshots.size());
  ASSERT_EQ(inProcess.snapshots.size(), fromFile.snapshots.size());
  bool sawGraphics = false;
  for (size_t i = 0; i < snapshots.size(); ++i) {
    EXPECT_EQ(snapshots[i].json, fromFile.snapshots[i].json) << i;
    EXPECT_EQ(snapshots[i].pixels, fromFile.snapshots[i].pixels) << i;
    EXPECT_EQ(inProcess.snapshots[i].json, fromFile.snapshots[i].json) << i;
    EXPECT_EQ(inProcess.snapshots[i].pixels, fromFile.snapshots[i].pixels) << i;
    sawGraphics = sawGraphics || snapshots[i].IsGraphics();
  }
  // Without a graphics page among the snapshots, the pixel comparisons above would have no page to
  // compare.
  EXPECT_TRUE(sawGraphics);
}

TEST(HeadlessRun, WithoutSnapshotsNothingIsWritten) {
  test::detail::TemporaryFolder folder;
  const fs::path keys = folder.path() / "keys";
  test::detail::WriteFile(keys, "\n1\n\n16\n");
  const auto run = RunCurvatel({"--headless", "--keys", keys.string()});
  EXPECT_EQ(run.status, 0);
  // The one entry is the key file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  // A relative path, so this looks in the test's working directory, where a run with no folder
  // given might have left its files.
  EXPECT_FALSE(fs::exists("0001.json"));
}

}  // namespace
}  // namespace curvatel
