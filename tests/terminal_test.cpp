// The terminal front-end: its key decoder, its text frames read back by a real
// terminal emulator (libvterm), its page images decoded back to the page, and whole
// sessions of the real program on a pseudo terminal, compared with the headless run
// of the same keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontends/picture/picture_scaling.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/page_image.h"
#include "frontends/terminal/terminal_session.h"
#include "frontends/terminal/text_frame.h"
#include "pc/cp437.h"
#include "pc/graphics_page.h"
#include "pc/palette.h"
#include "pc/text_screen.h"
#include "support/area_reference.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"
#include "terminal/image_decoders.h"
#include "terminal/pty_session.h"

namespace curvatel::terminal {
namespace {

using curvatel::test::PcColourOfAnsi;

// ---------------------------------------------------------------------------------
// Keys

// What the decoder made of some input, one word per event: "a" for a character
// (the code page 437 character itself, or #NNN above 127), "Enter", "Bs", "Esc",
// "Int", "Stop", "Bell" for a refused character, "DA" / "DA+sixel", "Area:WxH",
// "Cell:WxH", "Sixel:WxH".
std::string Decode(const std::vector<std::string>& pieces, bool expireAtEnd = true) {
  KeyDecoder decoder;
  for (const std::string& piece : pieces) decoder.Feed(piece);
  if (expireAtEnd) decoder.Expire();
  std::string out;
  while (decoder.HasEvent()) {
    const InputEvent e = decoder.TakeEvent();
    if (!out.empty()) out += ' ';
    switch (e.kind) {
      case InputEventKind::Key:
        switch (e.key.kind) {
          case pc::KeyKind::Character:
            out += e.key.code < 128 ? std::string(1, static_cast<char>(e.key.code))
                                    : "#" + std::to_string(e.key.code);
            break;
          case pc::KeyKind::Enter:
            out += "Enter";
            break;
          case pc::KeyKind::Backspace:
            out += "Bs";
            break;
          case pc::KeyKind::Escape:
            out += "Esc";
            break;
        }
        break;
      case InputEventKind::Interrupt:
        out += "Int";
        break;
      case InputEventKind::Suspend:
        out += "Stop";
        break;
      case InputEventKind::Refused:
        out += "Bell";
        break;
      case InputEventKind::DeviceAttributes:
        out += e.sixel ? "DA+sixel" : "DA";
        break;
      case InputEventKind::TextAreaPixels:
        out += "Area:" + std::to_string(e.width) + "x" + std::to_string(e.height);
        break;
      case InputEventKind::CellPixels:
        out += "Cell:" + std::to_string(e.width) + "x" + std::to_string(e.height);
        break;
      case InputEventKind::SixelGeometry:
        out += "Sixel:" + std::to_string(e.width) + "x" + std::to_string(e.height);
        break;
      case InputEventKind::SgrReport:
        out += "Sgr:" + std::to_string(e.width);
        break;
    }
  }
  return out;
}

TEST(KeyDecoder, TurnsTerminalInputIntoKeys) {
  struct Case {
    std::vector<std::string> input;
    std::string keys;
  };
  const std::vector<Case> cases = {
      {{"x*x-2"}, "x * x - 2"},
      {{"\xC3\xB2"}, "#149"},                   // ò, UTF-8
      {{"\xC3", "\xB2"}, "#149"},               // split between two reads
      {{"\xE2\x86\x90"}, "\x1b"},               // ← is code 27, an ordinary character here
      {{"\xE2\x99\xAA\xE2\x97\x99"}, "\r \n"},  // ♪ and ◙ are codes 13 and 10, not Enter
      {{"\xE2\x82\xAC"}, "Bell"},               // € has no code page 437 code: refused
      {{"\xC2\x9B\xC2\x85"}, ""},               // C1 controls, UTF-8
      // A sequence begun by its C1 control, raw or in UTF-8, is consumed as with ESC.
      {{"\x9B"
        "31mz"},
       "z"},
      {{"\xC2\x9B"
        "31mz"},
       "z"},
      {{"\xC2", "\x9B", "31", "m", "z"}, "z"},
      {{"\xC2\x9D"
        "0;title\x07z"},
       "z"},  // OSC
      {{"\x8F"
        "Az"},
       "z"},  // SS3
      {{"\xC2\x85"
        "Ez"},
       "E z"},  // NEL begins nothing
      {{"\x9B\xFF\x80"
        "a"},
       "a"},  // raw 8-bit bytes are not UTF-8
      {{"\xC3"
        "a"},
       "a"},  // a broken character is dropped
      {{"\r"}, "Enter"},
      {{"\n"}, "Enter"},
      {{"\r\n"}, "Enter"},  // CR LF is one Enter
      {{"\r", "\n"}, "Enter"},
      {{"\n\n\r\r"}, "Enter Enter Enter Enter"},
      {{"\x7F\b"}, "Bs Bs"},
      {{"\x01\t\x04\x1c"}, ""},  // other control characters
      {{"\x03"}, "Int"},
      {{"a\x1a"}, "a Stop"},
      {{"\x1b"}, "Esc"},  // alone, once the wait is over
      {{"\x1b\x1b"}, "Esc Esc"},
      {{"\x1b\r"}, "Esc Enter"},
      {{"\x1b"
        "a"},
       "Esc a"},  // Alt+a, or Esc and a typed quickly
      {{"\x1b", "1"}, "Esc 1"},
      {{"\x1b !~"}, "Esc   ! ~"},  // no sequence begins with a blank
      {{"\x1b\x7f"}, "Esc Bs"},
      {{"\x1bO", "A"}, ""},                           // SS3: keypad and F1-F4
      {{"\x1b[A\x1b[1;5D\x1bOP\x1b[15~\x1b[Z"}, ""},  // arrows, function keys
      {{"\x1b[<0;12;5M\x1b[<0;12;5m"}, ""},           // SGR mouse reports
      // X10 mouse reports: ESC [ M and three bytes, whatever they are, in any pieces; a
      // control character cuts one short.
      {{"\x1b[M !!z"}, "z"},
      {{"\x1b[M", " ", "!", "!z"}, "z"},
      {{"\x1b[M\xE0\xFF\xC3z"}, "z"},
      {{"\x1b[M\x9B"
        "a!z"},
       "z"},
      {{"\x1b[M \x03z"}, "Int z"},
      {{"\x1b[1;2Mab"}, "a b"},           // with parameters, CSI M is whole
      {{"\x1b[200~ab\x1b[201~"}, "a b"},  // bracketed paste: the text, no markers
      {{"\x1b]0;title\x07z"}, "z"},       // OSC ended by BEL
      {{"\x1bP1$q\x1b\\z"}, "z"},         // DCS ended by ST
      // The answers to the direct colour question (DECRQSS for SGR), as the terminals of
      // each kind give them, whole or cut in two.
      {{"\x1bP1$r0m\x1b\\z"}, "Sgr:0 z"},
      {{"\x1bP1$r0;38:2::1:2:3m\x1b\\"}, "Sgr:2"},
      {{"\x1bP1$r38:2:1:2", ":3m\x1b", "\\"}, "Sgr:2"},
      {{"\x1bP1$r38;2;1;2;3m\x1b\\"}, "Sgr:2"},
      {{"\x1bP1$r38:5:130m\x1b\\"}, "Sgr:1"},
      {{"\x1bP1$r38:2::1:2:4m\x1b\\"}, "Sgr:0"},
      {{"\x1bP0$r\x1b\\"}, ""},
      {{"\x1bP1$r38:2::1:2:3m\x07z"}, "z"},                      // not ended by ST
      {{"\x1bP1$r" + std::string(100, '0') + "m\x1b\\z"}, "z"},  // too long to be one
      {{"\x1b_Gi=1;OK\x1b\\z"}, "z"},                            // a kitty graphics answer
      {{"\x1b[", "1", ";2",
        "R"
        "q"},
       "q"},                    // split sequences are still consumed
      {{"\x1b[1"}, ""},         // unfinished, dropped at the timeout
      {{"\x1b[1\x03"}, "Int"},  // Ctrl+C cuts any sequence short
      {{"\x1b]0;title\x03"}, "Int"},
      {{"\x1b[?62;4;22c"}, "DA+sixel"},
      {{"\x1b[?64;1;2;6;22c"}, "DA"},
      {{"\x1b[?4;6c"}, "DA"},  // 4 as the terminal's class is not sixel
      {{"\x1b[4;600;800t"}, "Area:800x600"},
      {{"\x1b[6;20;10t"}, "Cell:10x20"},
      {{"\x1b[8;25;80t"}, ""},
      {{"\x1b[?2;0;1000;800S"}, "Sixel:1000x800"},
      {{"\x1b[?2;3;0S"}, ""},     // an error answer
      {{"\x1b[?1;0;256S"}, ""},   // colour registers, not the geometry
      {{"\x1b[6;20;10;1t"}, ""},  // not the form of an answer
      {{"\x1b[6;2:0;10t"}, ""},
      {{"\x1b[?6;20;10t"}, ""},
      {{"\x1b[6;100000;100000t"}, "Cell:100000x100000"},       // read as sent; the front-end judges
      {{"\x1b[6;99999999999999999999;1t"}, "Cell:1x1000000"},  // saturated, never wrapped
      {{"a\x1b[?1;2cb"}, "a DA b"},                            // an answer among typed keys
      {{"\x1b[" + std::string(5000, '1') + "mz"}, "z"},        // no buffer grows without end
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& piece : c.input) shown += piece;
    EXPECT_EQ(Decode(c.input), c.keys) << "input: " << ::testing::PrintToString(shown);
  }
}

// Look-alike characters type the function language's spelling (pc/typed_characters.h),
// superscript digits one exponent however they arrive; a character the program has no
// spelling for is refused aloud, in its place among the keys.
TEST(KeyDecoder, LookAlikesTypeTheLanguagesSpelling) {
  struct Case {
    std::vector<std::string> input;
    std::string keys;
  };
  const std::vector<Case> cases = {
      // x² − 4 × 2 pasted from a worksheet, with a no-break space.
      {{"x\xC2\xB2\xE2\x88\x92"
        "4\xC2\xA0\xC3\x97"
        "2"},
       "x ^ 2 - 4   * 2"},
      {{"x\xC2\xB9\xE2\x81\xB0"}, "x ^ 1 0"},          // x¹⁰
      {{"x\xC2\xB9", "\xE2\x81", "\xB0"}, "x ^ 1 0"},  // in pieces
      {{"x\xC2\xB2+x\xC2\xB3"}, "x ^ 2 + x ^ 3"},      // a new exponent after another key
      {{"x\xC2\xB2\r\xC2\xB3"}, "x ^ 2 Enter ^ 3"},
      {{"x\xC2\xB2\x7f\xC2\xB3"}, "x ^ 2 Bs ^ 3"},
      {{"\xE2\x88\xAB"}, "Bell"},                                // ∫: no character of the program
      {{"x\xE2\x82\xAC\xF0\x9F\x98\x80+1"}, "x Bell Bell + 1"},  // €, an emoji
      {{"a\xC2\xAD\xE2\x80\x8B"
        "b"},
       "a b"},  // invisible characters type nothing
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& piece : c.input) shown += piece;
    EXPECT_EQ(Decode(c.input), c.keys) << "input: " << ::testing::PrintToString(shown);
  }
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.HasEvent());
  EXPECT_TRUE(decoder.LoneEscapePending());
  decoder.Feed("[");
  EXPECT_TRUE(decoder.Partial());
  EXPECT_FALSE(decoder.LoneEscapePending());
  decoder.Feed("B");
  EXPECT_FALSE(decoder.Partial());
  EXPECT_FALSE(decoder.HasEvent());
}

// ---------------------------------------------------------------------------------
// Text frames

// libvterm fed with the frames, in the test process.
class Emulator {
 public:
  Emulator(int columns = 80, int rows = 25) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
};

// Every cell of the emulator as the model has it: character through the code page
// 437 table (0 a blank), colours through the ANSI order; and the cursor.
void ExpectShows(const Emulator& emulator, const pc::TextScreen& screen) {
  int mismatches = 0;
  for (int r = 0; r < pc::kTextRows && mismatches < 5; ++r) {
    for (int c = 0; c < pc::kTextColumns && mismatches < 5; ++c) {
      const pc::TextCell& want = screen.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const VTermScreenCell got = emulator.Cell(c, r);
      const char32_t wantChar = want.ch == 0 ? U' ' : pc::Cp437ToUnicode(want.ch);
      const char32_t gotChar = got.chars[0] == 0 ? U' ' : got.chars[0];
      const bool same = gotChar == wantChar && VTERM_COLOR_IS_INDEXED(&got.fg) &&
                        VTERM_COLOR_IS_INDEXED(&got.bg) &&
                        PcColourOfAnsi(got.fg.indexed.idx) == want.colour &&
                        PcColourOfAnsi(got.bg.indexed.idx) == want.background;
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << "cell (" << c + 1 << ", " << r + 1 << "): code " << int(want.ch)
                      << " colours " << int(want.colour) << "/" << int(want.background)
                      << ", shown U+" << std::hex << uint32_t(gotChar) << std::dec;
      }
    }
  }
  EXPECT_EQ(emulator.Cursor().col + 1, screen.cursorColumn);
  EXPECT_EQ(emulator.Cursor().row + 1, screen.cursorRow);
}

// The bytes with our own cursor, erase, SGR and mode sequences taken out: what would
// be left to reach the terminal as it is.
std::string WithoutOwnSequences(const std::string& bytes) {
  static const std::regex own("\x1b\\[(\\d+;\\d+H|0(;\\d+)*m|2J|\\?25[hl])");
  return std::regex_replace(bytes, own, "");
}

// A control character anywhere in the text (C0, DEL or C1, the latter as UTF-8).
bool HasControl(std::string_view utf8) {
  while (!utf8.empty()) {
    const char32_t c = pc::DecodeUtf8(utf8);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true;
  }
  return false;
}

pc::TextScreen RandomScreen(uint32_t seed) {
  std::mt19937 random(seed);
  pc::TextScreen screen;
  for (auto& row : screen.cells) {
    for (auto& cell : row) {
      cell.ch = static_cast<uint8_t>(random() % 256);
      cell.colour = static_cast<uint8_t>(random() % 16);
      cell.background = static_cast<uint8_t>(random() % 8);
    }
  }
  screen.cursorColumn = 80;
  screen.cursorRow = 25;
  return screen;
}

TEST(TextFrame, ColoursFollowTheAnsiOrder) {
  const int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pcColour = 0; pcColour < 16; ++pcColour) {
    std::string sgr;
    AppendSgr(sgr, static_cast<uint8_t>(pcColour), static_cast<uint8_t>(pcColour & 7));
    const int fg = (pcColour < 8 ? 30 : 90) + ansiOfPc[pcColour & 7];
    const int bg = 40 + ansiOfPc[pcColour & 7];
    EXPECT_EQ(sgr, "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m")
        << "PC colour " << pcColour;
  }
}

TEST(TextFrame, EveryCellReachesTheEmulatorAsTheModelHasIt) {
  // All 256 characters, the controls 0-31 and 127 among them, in every colour.
  pc::TextScreen screen = RandomScreen(1);
  for (int code = 0; code < 256; ++code) {
    screen.cells[static_cast<size_t>(code / 80)][static_cast<size_t>(code % 80)].ch =
        static_cast<uint8_t>(code);
  }
  TextFrameEncoder encoder;
  std::string frame;
  encoder.Encode(screen, frame);
  const std::string rest = WithoutOwnSequences(frame);
  EXPECT_FALSE(HasControl(rest)) << "a control byte would reach the terminal";
  Emulator emulator;
  emulator.Feed(frame);
  ExpectShows(emulator, screen);
}

// A colour as the emulator holds it: "i N" for an indexed one, "r R,G,B" otherwise.
std::string ColourName(const VTermColor& c) {
  if (VTERM_COLOR_IS_INDEXED(&c)) return "i " + std::to_string(c.indexed.idx);
  return "r " + std::to_string(c.rgb.red) + "," + std::to_string(c.rgb.green) + "," +
         std::to_string(c.rgb.blue);
}

// How a page drawn in that colour mode shows PC colour `colour` (the character art's
// colours, terminal_colours.h AppendForegroundOnBlack), read back from an emulator.
std::string PageColourName(uint8_t colour, ColourMode mode) {
  std::string sgr;
  AppendForegroundOnBlack(sgr, colour, mode);
  Emulator emulator;
  emulator.Feed(sgr + "X");
  return ColourName(emulator.Cell(0, 0).fg);
}

TEST(TextFrame, WithManyColoursTextScreensHaveThePagesColours) {
  // Light red is the page's #FF5555, never the terminal's own red; the greys #AAAAAA
  // and #555555.
  EXPECT_EQ(PageColourName(12, ColourMode::TrueColour), "r 255,85,85");
  EXPECT_EQ(PageColourName(7, ColourMode::TrueColour), "r 170,170,170");
  const pc::TextScreen screen = RandomScreen(3);
  for (const ColourMode mode : {ColourMode::Palette256, ColourMode::TrueColour}) {
    TextFrameEncoder encoder;
    Emulator emulator;
    std::string standard;
    encoder.Encode(screen, standard);  // first with the standard colours
    emulator.Feed(standard);
    encoder.SetColours(mode);  // then raised, as after the terminal's answer
    std::string frame;
    encoder.Encode(screen, frame);
    EXPECT_NE(frame.find("\x1b[2J"), std::string::npos) << "a new mode redraws everything";
    emulator.Feed(frame);
    int mismatches = 0;
    for (int r = 0; r < pc::kTextRows && mismatches < 5; ++r) {
      for (int c = 0; c < pc::kTextColumns && mismatches < 5; ++c) {
        const pc::TextCell& want = screen.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        const VTermScreenCell got = emulator.Cell(c, r);
        const std::string fg = PageColourName(want.colour, mode);
        const std::string bg = PageColourName(want.background, mode);
        if (ColourName(got.fg) != fg || ColourName(got.bg) != bg) {
          ++mismatches;
          ADD_FAILURE() << "cell (" << c + 1 << ", " << r + 1 << ") colours " << int(want.colour)
                        << "/" << int(want.background) << ": shown " << ColourName(got.fg) << " on "
                        << ColourName(got.bg) << ", the pages' " << fg << " on " << bg;
        }
      }
    }
  }
}

TEST(TextFrame, SendsOnlyWhatChanged) {
  pc::TextScreen screen = RandomScreen(2);
  TextFrameEncoder encoder;
  Emulator emulator;
  std::string first;
  encoder.Encode(screen, first);
  emulator.Feed(first);

  std::string unchanged;
  encoder.Encode(screen, unchanged);
  EXPECT_EQ(unchanged, "");

  // A few scattered changes, one at the last cell, and the cursor moved.
  screen.cells[0][0] = {'A', 14, 1};
  screen.cells[3][40] = {'B', 12, 0};
  screen.cells[3][42] = {'C', 12, 0};
  screen.cells[24][79] = {0xDB, 9, 4};
  screen.cursorColumn = 5;
  screen.cursorRow = 7;
  std::string diff;
  encoder.Encode(screen, diff);
  EXPECT_LT(diff.size(), 120u);
  EXPECT_EQ(diff.find("\x1b[2J"), std::string::npos);
  emulator.Feed(diff);
  ExpectShows(emulator, screen);

  // Only the cursor moves.
  screen.cursorColumn = 1;
  std::string move;
  encoder.Encode(screen, move);
  EXPECT_EQ(move, "\x1b[7;1H");

  // After Invalidate the whole screen comes again, on a cleared terminal.
  encoder.Invalidate();
  std::string again;
  encoder.Encode(screen, again);
  EXPECT_EQ(again.rfind("\x1b[0;40m\x1b[2J", 0), 0u);
  Emulator fresh;
  fresh.Feed("garbage\x1b[5;5Hmore garbage");
  fresh.Feed(again);
  ExpectShows(fresh, screen);
}

TEST(TextFrame, SmallTerminalNoticeFitsTheTerminal) {
  for (const auto& [columns, rows] : {std::pair{79, 25}, {40, 10}, {12, 3}, {1, 1}}) {
    const std::string notice = SmallTerminalNotice(columns, rows);
    Emulator emulator(columns, rows);
    emulator.Feed(notice);
    std::string shown;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const uint32_t ch = emulator.Cell(c, r).chars[0];
        shown += ch == 0 ? ' ' : static_cast<char>(ch);
      }
    }
    EXPECT_NE(shown.find(columns >= 12 ? "Curvatel" : "C"), std::string::npos) << columns;
    if (columns >= 40) {
      EXPECT_NE(shown.find("80 x 25"), std::string::npos);
      EXPECT_NE(shown.find(std::to_string(columns) + " x " + std::to_string(rows)),
                std::string::npos);
    }
  }
}

// ---------------------------------------------------------------------------------
// Page images

TEST(PageImage, LaysThePageOutAtTheLargestWholeScale) {
  struct Case {
    ImageProtocol protocol;
    ImageArea area;
    ImageLayout layout;
  };
  const std::vector<Case> cases = {
      // 1000 x 580 pixels: one to one.
      {ImageProtocol::Kitty, {100, 30, 10, 20}, {640, 480, 1}},
      // 2000 x 1180 pixels: twice, where the terminal shows sixel images that large.
      {ImageProtocol::Sixel, {200, 60, 10, 20, 2000, 2000}, {1280, 960, 2}},
      {ImageProtocol::Kitty, {200, 60, 10, 20}, {1280, 960, 2}},
      // Sixel images at most 1000 x 1000 (the limit assumed when none was reported).
      {ImageProtocol::Sixel, {200, 60, 10, 20}, {640, 480, 1}},
      {ImageProtocol::Sixel, {200, 60, 10, 20, 1279, 2000}, {640, 480, 1}},
      // A limit below the page: reduced to fit it.
      {ImageProtocol::Sixel, {200, 60, 10, 20, 320, 2000}, {320, 240, 0}},
      // Never above 8 times the page, nor beyond 640 x 480 cells, however large.
      {ImageProtocol::Kitty, {600, 400, 64, 64}, {5120, 3840, 8}},
      {ImageProtocol::Kitty, {65535, 65535, 1, 1}, {638, 478, 0}},
      {ImageProtocol::Sixel, {600, 400, 64, 64, 16384, 16384}, {5120, 3840, 8}},
      // Exactly 1920 x 1440 above the last row: three times.
      {ImageProtocol::Iterm2, {192, 73, 10, 20}, {1920, 1440, 3}},
      // One pixel short of 1920 across: twice.
      {ImageProtocol::Kitty, {191, 73, 10, 20}, {1280, 960, 2}},
      // 640 x 384: reduced to fit, 4:3 kept.
      {ImageProtocol::Kitty, {80, 25, 8, 16}, {512, 384, 0}},
      // No cell size reported: 8 x 16 assumed.
      {ImageProtocol::Sixel, {80, 31, 0, 0}, {640, 480, 1}},
      {ImageProtocol::Kitty, {0, 0, 10, 20}, {0, 0, 0}},
      {ImageProtocol::Kitty, {80, 1, 10, 20}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ImageLayout got = LayoutPage(c.protocol, c.area);
    EXPECT_EQ(got.width, c.layout.width) << c.area.columns << "x" << c.area.rows;
    EXPECT_EQ(got.height, c.layout.height) << c.area.columns << "x" << c.area.rows;
    EXPECT_EQ(got.scale, c.layout.scale) << c.area.columns << "x" << c.area.rows;
  }
  // Character art takes the whole width, one cell a character of the page's texts, and
  // every row but the last, whatever the cells' shape; at most one dot a page pixel.
  for (const auto& [area, width, height] : {std::tuple{ImageArea{100, 30, 10, 20}, 100, 29},
                                            std::tuple{ImageArea{80, 25, 0, 0}, 80, 24},
                                            std::tuple{ImageArea{500, 200, 8, 16}, 320, 120}}) {
    const ImageLayout art = LayoutPage(ImageProtocol::Symbols, area);
    EXPECT_EQ(art.width, width) << area.columns;
    EXPECT_EQ(art.height, height) << area.columns;
  }
}

TEST(PageImage, ChoosesTheProtocolFromTheEnvironmentAndTheAnswer) {
  struct Case {
    std::vector<const char*> env;
    int deviceAttributes;  // -1 no answer, 0 an answer without sixel, 1 with
    ImageProtocol protocol;
  };
  const std::vector<Case> cases = {
      {{"TERM=xterm-kitty"}, -1, ImageProtocol::Kitty},
      {{"TERM=xterm-kitty"}, 0, ImageProtocol::Kitty},
      {{"TERM=mlterm"}, -1, ImageProtocol::Sixel},
      {{"TERM=foot"}, 1, ImageProtocol::Sixel},
      {{"TERM=mlterm"}, 0, ImageProtocol::Symbols},  // the answer knows better
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, 0, ImageProtocol::Iterm2},
      {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, -1, ImageProtocol::Sixel},
      {{"TERM=xterm-256color"}, -1, ImageProtocol::Symbols},
      {{"TERM=xterm-256color"}, 1, ImageProtocol::Sixel},  // xterm -ti vt340
      {{"TERM=linux"}, 0, ImageProtocol::Symbols},
  };
  for (const Case& c : cases) {
    std::vector<const char*> env = c.env;
    env.push_back(nullptr);
    PageImageEncoder encoder(env.data());
    if (c.deviceAttributes >= 0) encoder.ApplyDeviceAttributes(c.deviceAttributes == 1);
    EXPECT_EQ(encoder.Protocol(), c.protocol)
        << c.env[0] << (c.env.size() > 1 ? c.env[1] : "") << " answer " << c.deviceAttributes
        << ": " << ImageProtocolName(encoder.Protocol());
  }
  EXPECT_FALSE(TerminalCanShowPages(nullptr));
  EXPECT_FALSE(TerminalCanShowPages(""));
  EXPECT_FALSE(TerminalCanShowPages("dumb"));
  EXPECT_TRUE(TerminalCanShowPages("xterm"));
  EXPECT_TRUE(TerminalCanShowPages("linux"));
}

// A page with every colour in bands, single pixels of each colour on black (colours a
// palette made for the image could merge), and lines one pixel wide.
const pc::GraphicsPage& TestPage() {
  static const pc::GraphicsPage page = [] {
    pc::GraphicsPage p;
    auto set = [&p](int x, int y, int colour) { test::SetPixel(p, x, y, colour); };
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < pc::kPageWidth; ++x) set(x, y, x * 16 / pc::kPageWidth);
    }
    for (int colour = 1; colour < 16; ++colour) set(100 + colour * 7, 300, colour);
    for (int x = 300; x <= 600; ++x) set(x, 210, 15);
    for (int y = 10; y <= 210; ++y) set(300, y, 7);
    for (int i = 0; i < 400; ++i) set(120 + i, 60 + i, 14);
    set(639, 479, 12);
    return p;
  }();
  return page;
}

int NearestPaletteColour(const std::array<uint8_t, 4>& rgba) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const pc::Rgb& p = pc::kPalette[static_cast<size_t>(i)];
    const int dr = rgba[0] - p.r, dg = rgba[1] - p.g, db = rgba[2] - p.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The page shown in width x height pixels. Each image pixel covers a box of page pixels
// (at a whole scale one page pixel, each page pixel then a scale x scale square) and
// shows one of the box's colours, and never the black background where the box holds
// anything drawn: a reduction keeps the lines one pixel thin. Colours are exact when
// asked, else the nearest among the 16 (sixel colours come in whole percents).
void ExpectImageShowsPage(const test::DecodedImage& image, int width, int height, bool exact) {
  using curvatel::picture::SourceIndex;
  ASSERT_EQ(image.error, "");
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  std::unordered_map<uint32_t, int> colourOf;
  int mismatches = 0;
  for (int y = 0; y < image.height && mismatches < 5; ++y) {
    const int y0 = SourceIndex(y, height, pc::kPageHeight);
    const int y1 = std::max(SourceIndex(y + 1, height, pc::kPageHeight), y0 + 1);
    for (int x = 0; x < image.width && mismatches < 5; ++x) {
      const int x0 = SourceIndex(x, width, pc::kPageWidth);
      const int x1 = std::max(SourceIndex(x + 1, width, pc::kPageWidth), x0 + 1);
      unsigned inBox = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) inBox |= 1u << TestPage().Pixel(sx, sy);
      }
      const auto& got = image.At(x, y);
      // A decoded image has only a few colours: each is looked up once.
      const uint32_t key =
          uint32_t(got[0]) << 24 | uint32_t(got[1]) << 16 | uint32_t(got[2]) << 8 | got[3];
      auto found = colourOf.find(key);
      if (found == colourOf.end()) {
        int colour = -1;
        if (got[3] == 255 && !exact) colour = NearestPaletteColour(got);
        for (int c = 0; c < 16 && got[3] == 255 && exact; ++c) {
          const pc::Rgb& p = pc::kPalette[static_cast<size_t>(c)];
          if (got == std::array<uint8_t, 4>{p.r, p.g, p.b, 255}) colour = c;
        }
        found = colourOf.emplace(key, colour).first;
      }
      const int colour = found->second;
      const bool shown = colour >= 0 && (inBox >> colour & 1u) != 0 && (colour != 0 || inBox == 1u);
      if (!shown) {
        ++mismatches;
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") covers colours 0x" << std::hex << inBox
                      << std::dec << ", is " << int(got[0]) << "," << int(got[1]) << ","
                      << int(got[2]) << " alpha " << int(got[3]);
      }
    }
  }
}

void ExpectImageIsPage(const test::DecodedImage& image, int scale, bool exact) {
  ExpectImageShowsPage(image, pc::kPageWidth * scale, pc::kPageHeight * scale, exact);
}

std::string EncodeFor(std::vector<const char*> env, const ImageArea& area, ImageProtocol expected) {
  env.push_back(nullptr);
  PageImageEncoder encoder(env.data());
  EXPECT_EQ(encoder.Protocol(), expected);
  return encoder.Encode(TestPage(), area);
}

TEST(PageImage, SixelTerminalGetsThePagePixelForPixel) {
  for (const int scale : {1, 2}) {
    const std::string out = EncodeFor(
        {"TERM=mlterm"}, {100 * scale, 30 * scale, 10, 20, 2000, 2000}, ImageProtocol::Sixel);
    EXPECT_EQ(out.rfind("\x1b[1;1H\x1bP", 0), 0u);
    ExpectImageIsPage(test::DecodeSixel(out), scale, false);
  }
}

TEST(PageImage, KittyTerminalGetsThePageExactly) {
  for (const int scale : {1, 2}) {
    const std::string out =
        EncodeFor({"TERM=xterm-kitty"}, {100 * scale, 30 * scale, 10, 20}, ImageProtocol::Kitty);
    // Compressed, shown at its own size (no cell box to stretch it over), the cursor
    // left alone.
    const std::string w = std::to_string(640 * scale);
    const std::string h = std::to_string(480 * scale);
    EXPECT_NE(out.find("\x1b_Ga=T,f=32,o=z,s=" + w + ",v=" + h + ",w=" + w + ",h=" + h +
                       ",C=1,q=2,m=1\x1b\\"),
              std::string::npos);
    EXPECT_LT(out.size(), 100000u);
    // Nothing but the image at the top left.
    EXPECT_EQ(std::regex_replace(out, std::regex("\x1b_G[^\x1b]*\x1b\\\\"), ""), "\x1b[1;1H");
    ExpectImageIsPage(test::DecodeKitty(out), scale, true);
  }
}

TEST(PageImage, Iterm2TerminalGetsThePageExactly) {
  const std::string out = EncodeFor({"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"},
                                    {100, 30, 10, 20}, ImageProtocol::Iterm2);
  EXPECT_NE(out.find("width=640px;height=480px"), std::string::npos);
  ExpectImageIsPage(test::DecodeIterm2(out), 1, true);
}

// The image against the page averaged over each image pixel's area (computed in
// doubles): at most `worst` off in any channel of any pixel and `mean` on average; and
// every drawn page pixel is in sight (the image pixel on its middle is not black).
void ExpectImageIsPageAveraged(const test::DecodedImage& image, int width, int height, double mean,
                               double worst) {
  ASSERT_EQ(image.error, "");
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  const auto rgbOf = [](const std::array<uint8_t, 4>& p) {
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  };
  const auto reference = test::ReferenceAreaAverage(
      [](int x, int y) {
        const pc::Rgb& c = pc::kPalette[TestPage().Pixel(x, y)];
        return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
      },
      pc::kPageWidth, pc::kPageHeight, width, height);
  double total = 0, largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double e =
          test::ChannelError(rgbOf(image.At(x, y)), reference[static_cast<size_t>(y) * width + x]);
      total += e;
      largest = std::max(largest, e);
    }
  }
  EXPECT_LE(total / (width * height), mean);
  EXPECT_LE(largest, worst);
  int lost = 0;
  for (int sy = 0; sy < pc::kPageHeight && lost < 5; ++sy) {
    for (int sx = 0; sx < pc::kPageWidth && lost < 5; ++sx) {
      if (TestPage().Pixel(sx, sy) == 0) continue;
      const int x = static_cast<int>((sx + 0.5) * width / pc::kPageWidth);
      const int y = static_cast<int>((sy + 0.5) * height / pc::kPageHeight);
      if (rgbOf(image.At(x, y)) == 0) {
        ++lost;
        ADD_FAILURE() << "page pixel (" << sx << ", " << sy << ") lost";
      }
    }
  }
}

// A terminal less than 480 pixels tall (80 x 25 cells of 8 x 16 or 9 x 18 pixels) gets
// the page averaged over each image pixel's area, every protocol alike (a sixel image in
// xterm in 16 colours, every other image in 256), its thin lines all in sight; nothing
// is sent but the image at the top left.
TEST(PageImage, SmallTerminalsGetThePageAveraged) {
  struct Case {
    ImageProtocol protocol;
    ImageArea area;
    int width;
    int height;
    bool xterm = false;  // XTERM_VERSION set: 16 sixel colours, the test page's own
  };
  const Case cases[] = {
      {ImageProtocol::Sixel, {80, 25, 8, 16}, 512, 384},
      {ImageProtocol::Sixel, {80, 25, 8, 16}, 512, 384, true},
      {ImageProtocol::Kitty, {80, 25, 8, 16}, 512, 384},
      {ImageProtocol::Iterm2, {80, 25, 8, 16}, 512, 384},
      {ImageProtocol::Sixel, {80, 25, 9, 18}, 576, 432, true},
      {ImageProtocol::Kitty, {80, 25, 9, 18}, 576, 432},
      {ImageProtocol::Iterm2, {80, 25, 9, 18}, 576, 432},
      // A sixel limit below the page.
      {ImageProtocol::Sixel, {200, 60, 10, 20, 320, 2000}, 320, 240},
      {ImageProtocol::Sixel, {200, 60, 10, 20, 320, 2000}, 320, 240, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ImageProtocolName(c.protocol)) + " " +
                 std::to_string(c.area.cellWidth) + "x" + std::to_string(c.area.cellHeight) +
                 (c.xterm ? " in xterm" : ""));
    std::vector<const char*> env = {"TERM=xterm-256color", nullptr};
    if (c.xterm) env.insert(env.begin(), "XTERM_VERSION=XTerm(379)");
    PageImageEncoder encoder(env.data());
    encoder.SetProtocol(c.protocol);
    const std::string out = encoder.Encode(TestPage(), c.area);
    EXPECT_EQ(out.rfind("\x1b[1;1H\x1b", 0), 0u);
    // Off by rounding in 256 colours; in 16 (all taken by the test page's own), the
    // shades of lines and colour edges go to the nearest of them.
    const double mean = c.xterm ? 1 : 0.1;
    const double worst = c.xterm ? 144 : 2;
    switch (c.protocol) {
      case ImageProtocol::Sixel:
        ExpectImageIsPageAveraged(test::DecodeSixel(out), c.width, c.height, mean, worst);
        break;
      case ImageProtocol::Kitty:
        ExpectImageIsPageAveraged(test::DecodeKitty(out), c.width, c.height, mean, worst);
        break;
      default:
        EXPECT_NE(out.find("width=" + std::to_string(c.width) +
                           "px;height=" + std::to_string(c.height) + "px"),
                  std::string::npos);
        ExpectImageIsPageAveraged(test::DecodeIterm2(out), c.width, c.height, mean, worst);
        break;
    }
  }
}

TEST(PageImage, SixelFromTheDeviceAttributesAnswer) {
  std::vector<const char*> env = {"TERM=xterm-256color", nullptr};
  PageImageEncoder encoder(env.data());
  encoder.ApplyDeviceAttributes(true);
  ExpectImageIsPage(test::DecodeSixel(encoder.Encode(TestPage(), {100, 30, 10, 20})), 1, false);
}

TEST(PageImage, CharacterArtKeepsThinLinesAndStaysInItsRows) {
  const std::string out =
      EncodeFor({"TERM=xterm-256color"}, {100, 30, 10, 20}, ImageProtocol::Symbols);
  EXPECT_EQ(out.find('\n'), std::string::npos);
  // Only cursor placement and colours around the characters.
  static const std::regex own("\x1b\\[(\\d+;\\d+H|[0-9;]*m)");
  const std::string rest = std::regex_replace(out, own, "");
  EXPECT_FALSE(HasControl(rest));
  Emulator emulator(100, 30);
  emulator.Feed(out);
  // The diagonal and the frame lines, one page pixel wide, leave marks on the rows
  // below the colour bands, and nothing is drawn on the last row.
  int marked = 0;
  for (int r = 3; r < 29; ++r) {
    for (int c = 0; c < 100; ++c) {
      const uint32_t ch = emulator.Cell(c, r).chars[0];
      if (ch != 0 && ch != ' ') ++marked;
    }
  }
  EXPECT_GT(marked, 30);
  for (int c = 0; c < 100; ++c) EXPECT_EQ(emulator.Cell(c, 29).chars[0], 0u);
}

// ---------------------------------------------------------------------------------
// The terminal session, in this process on a pseudo terminal

TEST(TerminalSessionState, TakesTheTerminalAndGivesItBackOnce) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  tcgetattr(slave, &before);

  EXPECT_FALSE(OpenTerminalSession(-1, -1)) << "not a terminal";
  ASSERT_TRUE(OpenTerminalSession(slave, slave));
  EXPECT_FALSE(OpenTerminalSession(slave, slave)) << "open already";
  termios raw{};
  tcgetattr(slave, &raw);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  SetSessionLeaveExtra("<extra>");
  CloseTerminalSession();
  CloseTerminalSession();  // a second time changes nothing
  EXPECT_TRUE(test::SameModes(before, [&] {
    termios now{};
    tcgetattr(slave, &now);
    return now;
  }()));

  std::string written;
  char buffer[4096];
  pollfd p{master, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    written.append(buffer, static_cast<size_t>(n));
  }
  // Into the alternate screen once, and out of it once, after the extra bytes.
  EXPECT_EQ(written, "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H<extra>\x1b[0m\x1b[?25h\x1b[?1049l");
  close(master);
  close(slave);
}

// ---------------------------------------------------------------------------------
// Sessions of the real program

using test::PtySession;
using test::SameModes;

// True when the emulator shows exactly this headless text snapshot: characters,
// colours and cursor.
bool Shows(const PtySession& s, const test::Snapshot& snapshot, std::string* why = nullptr) {
  if (!snapshot.IsText()) return false;
  for (int r = 1; r <= pc::kTextRows; ++r) {
    std::string_view utf8 = snapshot.Row(r);
    for (int c = 1; c <= pc::kTextColumns; ++c) {
      const char32_t want = pc::DecodeUtf8(utf8);
      const test::EmulatorCell got = s.Cell(c, r);
      if (got.ch != want || got.colour != snapshot.TextColour(c, r) ||
          got.background != snapshot.Background(c, r)) {
        if (why != nullptr) {
          *why = "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") differs";
        }
        return false;
      }
    }
  }
  if (s.CursorColumn() != snapshot.cursorColumn || s.CursorRow() != snapshot.cursorRow) {
    if (why != nullptr) *why = "cursor differs";
    return false;
  }
  return true;
}

void ExpectReaches(PtySession& s, const test::Snapshot& snapshot, const char* what) {
  const bool reached = s.WaitFor([&] { return Shows(s, snapshot); });
  std::string why;
  Shows(s, snapshot, &why);
  EXPECT_TRUE(reached) << what << ": " << why << "\nthe emulator shows:\n" << s.ScreenText();
}

bool ShowsMenu(const PtySession& s) {
  return s.ScreenText(18).find("scegli un programma") != std::string::npos;
}

// The menu drawn whole: its frame may reach the emulator in several reads, and the rows
// below the choice's come after it; the cursor stands at the choice once all is there.
bool MenuWaitsForChoice(const PtySession& s) {
  return ShowsMenu(s) && s.CursorRow() == 18;
}

TEST(TerminalSession, ShowsWhatTheHeadlessRunShowsAndRestoresTheTerminal) {
  // Title, menu, entry 1 (a graph page), a key, entry 16.
  const test::HeadlessRun headless = test::RunHeadless("\n1\n 16\n");
  ASSERT_EQ(headless.status, 0) << headless.stderrText;
  ASSERT_EQ(headless.snapshots.size(), 4u);
  ASSERT_TRUE(headless.snapshots[2].IsGraphics());

  PtySession s(80, 25);
  ExpectReaches(s, headless.snapshots[0], "title screen");
  EXPECT_TRUE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  s.Type("\r");
  ExpectReaches(s, headless.snapshots[1], "menu");
  s.Type("1\r");
  // The page as character art: no cursor, and the menu gone.
  EXPECT_TRUE(s.WaitFor([&] { return !s.CursorVisible() && !ShowsMenu(s); })) << s.ScreenText();
  s.Type(" ");
  ExpectReaches(s, headless.snapshots[3], "menu after the graph page");
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.ErrorOutput(), "");
}

TEST(TerminalSession, RestoresTheTerminalWhenEndedMidSession) {
  struct Case {
    const char* name;
    int signal;         // sent to the program, or 0
    const char* typed;  // typed instead
    int status;
  };
  const std::vector<Case> cases = {
      {"SIGTERM", SIGTERM, nullptr, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, nullptr, 128 + SIGHUP},
      {"Ctrl+C", 0, "1\x03", 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(80, 25);
    ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); }))
        << s.ScreenText() << ::testing::PrintToString(s.Output());
    s.Type("\r");
    ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s); }));
    if (c.signal != 0) {
      kill(s.ProgramGroup(), c.signal);
    } else {
      s.Type(c.typed);
    }
    EXPECT_EQ(s.WaitExit(), c.status);
    EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
    EXPECT_FALSE(s.AltScreen());
    EXPECT_TRUE(s.CursorVisible());
  }
}

TEST(TerminalSession, CtrlZHandsTheTerminalBackAndFgBringsTheScreenBack) {
  PtySession s(80, 25);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); }));
  s.Type("\r");
  ASSERT_TRUE(s.WaitFor([&] { return MenuWaitsForChoice(s); }));
  const int column = s.CursorColumn();
  s.Type("1");  // half a line typed: it must survive the stop
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorColumn() == column + 1; }));
  s.Type("\x1a");
  ASSERT_TRUE(s.WaitStopped());
  s.Pump(50);
  EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());

  s.Continue();
  EXPECT_TRUE(s.WaitFor([&] { return s.AltScreen() && ShowsMenu(s); })) << s.ScreenText();
  s.Type("6\r");  // "16" with the 1 typed before the stop
  s.Type("\r");
  EXPECT_EQ(s.WaitExit(), 0) << s.ScreenText();
  EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
}

TEST(TerminalSession, SmallTerminalGetsANoticeAndTheScreenComesBack) {
  const test::HeadlessRun headless = test::RunHeadless("\n");
  ASSERT_GE(headless.snapshots.size(), 2u);
  PtySession s(80, 25);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); }));
  s.Type("\r");
  ExpectReaches(s, headless.snapshots[1], "menu");
  s.Resize(60, 20);
  EXPECT_TRUE(s.WaitFor([&] {
    const std::string text = s.ScreenText();
    return text.find("80 x 25") != std::string::npos && text.find("60 x 20") != std::string::npos;
  })) << s.ScreenText();
  s.Resize(100, 30);
  // Drawn again at the top left; the rest of the larger terminal is blank.
  EXPECT_TRUE(s.WaitFor([&] { return ShowsMenu(s); })) << s.ScreenText();
  EXPECT_EQ(s.ScreenText(1).substr(s.ScreenText(1).size() - 20), std::string(20, ' '));
  EXPECT_EQ(s.ScreenText(30), std::string(100, ' '));
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(TerminalSession, BellAndLoneEsc) {
  // A choice off the menu: the error and the bell, as the headless run counts it.
  const test::HeadlessRun headless = test::RunHeadless("\n99\n");
  ASSERT_EQ(headless.snapshots.size(), 3u);
  PtySession s(80, 25);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); }));
  s.Type("\r");
  ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s); }));
  s.Type("99\r");
  ASSERT_EQ(headless.snapshots[2].bells, 1);
  EXPECT_TRUE(s.WaitFor([&] { return s.Bells() == 1; }));
  ExpectReaches(s, headless.snapshots[2], "menu after a wrong choice");

  // A character the program has no spelling for (the euro sign) types nothing and
  // rings the bell.
  const int before = s.CursorColumn();
  s.Type("\xE2\x82\xAC");
  EXPECT_TRUE(s.WaitFor([&] { return s.Bells() == 2; }));
  EXPECT_EQ(s.CursorColumn(), before);

  // Esc on its own, after the short wait, clears the line typed so far; as the start
  // of a sequence it would not.
  const int column = s.CursorColumn();
  s.Type("12");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorColumn() == column + 2; }));
  s.Type("\x1b");
  EXPECT_TRUE(s.WaitFor([&] { return s.CursorColumn() == column; }));
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(TerminalSession, TypedControlsNeverReachTheTerminalRaw) {
  // Entry 8 takes a new function one; its text is shown on the menu afterwards. The
  // typed text holds an escape sequence, C1 controls (UTF-8 and raw: the CSI's sequence
  // 2J is consumed with it), and characters whose code page 437 codes are control codes
  // (← is 27, ☺ is 1, ♥ is 3).
  PtySession s(80, 25);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); }));
  s.Type("\r");
  ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s); }));
  s.Type("8\r");
  ASSERT_TRUE(
      s.WaitFor([&] { return s.ScreenText().find("Scrivi la 1^ funzione") != std::string::npos; }));
  s.Type(
      "x\x1b[31m\x1b]0;pwned\x07\xC2\x9B"
      "2J\x9B\xC2\x85\xE2\x86\x90[5m\xE2\x98\xBA\xE2\x99\xA5\r");
  ASSERT_TRUE(
      s.WaitFor([&] { return s.ScreenText().find("scegli un colore") != std::string::npos; }));
  s.Type("14\r");
  ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s); })) << s.ScreenText();
  const std::string menu = s.ScreenText();
  EXPECT_NE(menu.find("y=x\xE2\x86\x90[5m\xE2\x98\xBA\xE2\x99\xA5 "), std::string::npos) << menu;
  s.Type("16\r");
  EXPECT_EQ(s.WaitExit(), 0);

  const std::string& out = s.Output();
  for (const char* injected : {"\x1b[31m", "\x1b]0;", "\xC2\x9B", "\x9B", "\xC2\x85", "\x1b[5m"}) {
    EXPECT_EQ(out.find(injected), std::string::npos) << ::testing::PrintToString(injected);
  }
  // Beyond the program's own sequences (and the bell), nothing is a control.
  static const std::regex own(
      "\x1b\\[(\\d+;\\d+H|[0-9;]*m|2J|H|\\?25[hl]|\\?1049[hl]|c|1[46]t|\\?2;1;0S)|\x1bP\\$"
      "qm\x1b\\\\|"
      "\x07");
  EXPECT_FALSE(HasControl(std::regex_replace(out, own, "")));
}

TEST(TerminalSession, NeedsATerminal) {
  const test::HeadlessRun run = test::RunCurvatel({});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderrText.find("terminal"), std::string::npos);
  EXPECT_NE(run.stderrText.find("--headless"), std::string::npos);
}

TEST(TerminalSession, DumbTerminalShowsTextButNoGraphPage) {
  for (const char* term : {"dumb", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(term == nullptr ? "TERM unset" : term);
    PtySession s(80, 25, term);
    ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText(19).starts_with("Batti"); }))
        << s.ScreenText() << ::testing::PrintToString(s.Output());
    s.Type("\r");
    ASSERT_TRUE(s.WaitFor([&] { return ShowsMenu(s); }));
    s.Type("1\r");
    EXPECT_EQ(s.WaitExit(), 1);
    EXPECT_TRUE(SameModes(s.ModesBefore(), s.Modes()));
    EXPECT_FALSE(s.AltScreen());
    EXPECT_EQ(s.ErrorOutput(), "BGI Error: Graphics not initialized (use InitGraph)\n");
  }
}

}  // namespace
}  // namespace curvatel::terminal
