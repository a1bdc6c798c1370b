// Every escape sequence the terminal front-end sends to the terminal or reads from it,
// in one place, each with what it does. Sequences with numbers in them (cursor
// position, colours, image sizes) are built by the front-end's pieces from the parts
// named here; the rest of the front-end uses these names, never the bytes.
//
// Sent: screen set-up, frames and images. Read: keys (most of them consumed and
// ignored, see key_decoder.h) and the answers to the queries below, which are taken
// only while the front-end waits for them (terminal_queries.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace curvatel::terminal::seq {

// --- Introducers and terminators (both directions) ---------------------------------

inline constexpr uint8_t kEscape = 0x1B;
inline constexpr uint8_t kBell = 0x07;             // sent as the bell; ends an OSC string
inline constexpr std::string_view kCsi = "\x1b[";  // control sequence: CSI params final
inline constexpr std::string_view kDcs = "\x1bP";  // device control string (sixel images)
inline constexpr std::string_view kOsc = "\x1b]";  // operating system command (iTerm2)
inline constexpr std::string_view kApc = "\x1b_";  // application program command (kitty)
inline constexpr std::string_view kSt = "\x1b\\";  // string terminator of DCS, APC, OSC
// The bytes after ESC that begin a sequence a terminal sends as input: CSI, SS3 (one
// more byte: keypad and F1-F4), and the strings DCS, OSC, APC, PM and SOS (until ST or
// BEL). ESC followed by anything else is the Esc key and then that key (Alt+key).
inline constexpr uint8_t kCsiIntroducer = '[';
inline constexpr uint8_t kSs3Introducer = 'O';
inline constexpr std::string_view kStringIntroducers = "P]_^X";
// The same introducers as single C1 controls (0x80-0x9F: the byte after ESC plus 0x40),
// as a raw byte or in UTF-8 (C2 80 - C2 9F): 0x9B is CSI, 0x8F SS3, 0x90 DCS, 0x9D OSC,
// 0x9F APC, 0x9E PM, 0x98 SOS. Each begins its sequence as ESC and that byte would; the
// other C1 controls are no keys.
inline constexpr uint8_t kC1First = 0x80;
inline constexpr uint8_t kC1Last = 0x9F;
inline constexpr uint8_t kC1Offset = 0x40;
// An X10 mouse report (mouse modes 9 and 1000 without 1006): CSI M with no parameters,
// then three bytes, the button, column and row, each 32 more than its number (so never
// a control character, and above 0x7F far out in a large window).
inline constexpr uint8_t kX10MouseFinal = 'M';
inline constexpr int kX10MouseBytes = 3;

// --- Screen set-up and frames (sent) ------------------------------------------------

// SGR 0: every attribute and colour back to the terminal's default.
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
// Erase the whole display, in the current background colour.
inline constexpr std::string_view kClearScreen = "\x1b[2J";
// DECTCEM: hide or show the text cursor (hidden over a page and the notice).
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
// SGR 0 then background 40: the screen's black, which the whole window is cleared to
// (behind a text screen, around a page), so that a window larger than the screen, or
// with a light background of its own, is black all over while the program runs.
inline constexpr std::string_view kPageBackground = "\x1b[0;40m";
// CUP: CSI row ; column H, both from 1 (text_frame.h AppendCursorTo).
inline constexpr uint8_t kCursorPositionFinal = 'H';
// SGR: CSI 0 ; foreground ; background m, foreground 30-37 or 90-97, background 40-47
// (text_frame.h AppendSgr).
inline constexpr uint8_t kSgrFinal = 'm';

// --- Taking and handing back the terminal (sent, also from signal handlers) ------------

// Entering: the alternate screen (DECSET 1049: the user's screen is kept aside),
// attributes reset, cleared, cursor home. Char arrays, so that a signal handler can
// write them with write(2) and their size.
inline constexpr char kEnterSession[] = "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H";
// Leaving: attributes reset, cursor shown, back to the user's screen (DECRST 1049).
inline constexpr char kLeaveSession[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// Ends whatever sequence a frame cut short left open: CAN cancels an escape or control
// sequence (a sixel image included), ST ends a string (a kitty image).
inline constexpr char kCancelOpenSequence[] = "\x18\x1b\\";

// --- Images (sent) ------------------------------------------------------------------

// Sixel: DCS 0 ; 1 ; 0 q (unpainted pixels left alone), raster attributes
// " 1 ; 1 ; width ; height (square pixels, the image's size), colour registers and
// bands, then ST.
inline constexpr std::string_view kSixelStart = "\x1bP0;1;0q";
// Kitty graphics: APC G keys ; payload ST. Deleting every image we placed (q=2: no
// answer) is sent before a new frame and when the terminal is handed back.
inline constexpr std::string_view kKittyStart = "\x1b_G";
inline constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";
// iTerm2 inline image: OSC 1337 ; File=inline=1;size=...;width=...px;height=...px;
// preserveAspectRatio=0 : base64 of the PNG file, BEL.
inline constexpr std::string_view kIterm2Start = "\x1b]1337;File=";

// --- Queries (sent) and their answers (read) ----------------------------------------

// XTWINOPS 16: the size of one cell in pixels. Answer: CSI 6 ; height ; width t.
inline constexpr std::string_view kQueryCellPixels = "\x1b[16t";
inline constexpr int kCellPixelsAnswer = 6;
// XTWINOPS 14: the size of the text area in pixels. Answer: CSI 4 ; height ; width t.
inline constexpr std::string_view kQueryTextAreaPixels = "\x1b[14t";
inline constexpr int kTextAreaPixelsAnswer = 4;
inline constexpr uint8_t kWindowOpsFinal = 't';
// XTSMGRAPHICS, item 2 (sixel geometry), action 1 (read): the largest sixel image the
// terminal shows. Answer: CSI ? 2 ; status ; width ; height S, status 0 for success.
inline constexpr std::string_view kQuerySixelGeometry = "\x1b[?2;1;0S";
inline constexpr int kSixelGeometryItem = 2;
inline constexpr uint8_t kGraphicsAttributesFinal = 'S';
// Primary device attributes. Answer: CSI ? class ; feature ; ... c, feature 4 meaning
// sixel graphics. Sent last: nearly every terminal answers it, and answers come in
// the order asked, so its answer tells that no other answer is still on its way.
inline constexpr std::string_view kQueryDeviceAttributes = "\x1b[c";
inline constexpr uint8_t kDeviceAttributesFinal = 'c';
inline constexpr int kSixelFeature = 4;
// The private-parameter marker of the answers above.
inline constexpr uint8_t kPrivateMarker = '?';

// Whether the terminal takes colours as red, green and blue: a foreground of 1, 2, 3 is
// set, DECRQSS asks for the SGR in effect (DCS $ q m ST), and the attributes are reset.
// Answer: DCS 1 $ r SGR-parameters m ST, holding 38, 2, (a colour space,) 1, 2, 3 where
// the colour was kept as given, 38, 5, n where it was taken as a palette colour; DCS 0
// $ r ST where the question is not known. Terminals without DCS swallow the string.
inline constexpr std::string_view kQueryDirectColour = "\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
inline constexpr std::string_view kSgrReportStart = "1$r";
inline constexpr uint8_t kDcsIntroducer = 'P';

// XTWINOPS 8: resize the text area to rows x columns (CSI 8 ; rows ; columns t). Sent
// once at start-up when the terminal is smaller than the screen; xterm, VTE terminals
// and others honour it where the user allows it. There is no answer: a resize
// (SIGWINCH) follows, or nothing.
inline constexpr int kResizeRequest = 8;

}  // namespace curvatel::terminal::seq
