// Turns the bytes a terminal sends into the program's keys: UTF-8 characters become
// code page 437 characters or the function language's spelling of their look-alike
// (pc/typed_characters.h); one the program has no character for is reported as a
// Refused event, never dropped without a word. CR or LF is Enter, DEL
// or BS is Backspace, a lone Esc is Esc, and every escape sequence (arrows, function
// keys, mouse reports, paste markers, strings such as OSC or DCS) is consumed whole,
// whether it begins with ESC or with its single C1 control (0x9B for CSI, raw or in
// UTF-8), and so are the three bytes of an X10 mouse report that follow its ESC [ M.
// ESC followed by a byte that begins no sequence (Alt+key, or Esc and a key typed
// quickly after it) is the Esc key and then that key.
//
// The forms of the terminal's answers to our queries (terminal_sequences.h) are
// reported as events of their own with their numbers as sent (saturated at
// kAnswerNumberLimit); whether one is taken is the front-end's decision
// (terminal_queries.h), so a typed or pasted answer never becomes typed text and never
// changes anything by itself.
//
// The decoder knows nothing of time: a lone ESC stays pending until more bytes show
// what it is, or until the caller decides that enough time has passed and calls
// Expire(). It holds no unbounded buffer whatever arrives.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "pc/frontend.h"

namespace curvatel::terminal {

enum class InputEventKind : uint8_t {
  Key,               // key holds the key
  Interrupt,         // Ctrl+C
  Suspend,           // Ctrl+Z
  Refused,           // a character the program cannot type: the user is told (the bell)
  DeviceAttributes,  // the form of the answer to CSI c; sixel tells whether it listed 4
  TextAreaPixels,    // the form of the answer to CSI 14 t: width and height of the text area
  CellPixels,        // the form of the answer to CSI 16 t: width and height of one cell
  SixelGeometry,     // the form of a successful XTSMGRAPHICS geometry answer: largest image
  SgrReport,         // the form of a DECRQSS answer for SGR: width 2 when it holds the
                     // direct colour 1, 2, 3, 1 when a 256-colour palette colour, else 0
};

// Numbers in an answer above this are read as this; no sane answer comes near it.
inline constexpr int kAnswerNumberLimit = 1000000;

struct InputEvent {
  InputEventKind kind = InputEventKind::Key;
  pc::Key key{};
  bool sixel = false;
  int width = 0;
  int height = 0;
};

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // True when an escape sequence (or a lone ESC) has begun but not ended.
  bool Partial() const { return state_ != State::Ground || utf8Need_ != 0; }
  // True when what is pending is only an ESC, which a timeout turns into Esc.
  bool LoneEscapePending() const { return state_ == State::Escape; }
  // The wait for the rest of a sequence is over: a lone ESC becomes the Esc key, any
  // other unfinished sequence or character is dropped.
  void Expire();

  bool HasEvent() const { return !events_.empty(); }
  InputEvent TakeEvent();

 private:
  enum class State : uint8_t {
    Ground,
    Escape,        // after ESC
    Ss3,           // after ESC O: one more byte ends it
    Csi,           // after ESC [, until a final byte 0x40-0x7E
    X10Mouse,      // after ESC [ M: three bytes of a mouse report
    String,        // DCS, OSC, APC, PM, SOS: until ST (ESC \) or BEL
    StringEscape,  // ESC seen inside a string
  };

  void FeedByte(uint8_t b);
  void GroundByte(uint8_t b);
  void C1Control(uint8_t c);
  void FinishCsi(uint8_t final);
  void FinishDcs();
  void PushKey(pc::KeyKind kind, uint8_t code = 0);
  void PushCharacter(char32_t c);

  std::deque<InputEvent> events_;
  State state_ = State::Ground;
  bool lastWasCr_ = false;
  // The parameter and intermediate bytes of the CSI being read; longer sequences
  // are still consumed, but only this much of them is kept.
  std::string csi_;
  bool csiOverflow_ = false;
  // The bytes of an X10 mouse report still to come.
  int mouseBytesLeft_ = 0;
  // The body of the DCS string being read, kept while it is short and printable.
  std::string dcs_;
  bool dcsKeep_ = false;
  // A UTF-8 character being assembled.
  char utf8_[4] = {};
  int utf8Have_ = 0;
  int utf8Need_ = 0;
  // The character typed just before, 0 after any other key: a superscript digit
  // continues the exponent of the one before it ("x¹⁰" types "x^10").
  char32_t before_ = 0;
};

}  // namespace curvatel::terminal
