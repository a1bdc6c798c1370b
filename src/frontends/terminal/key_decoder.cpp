// The terminal key decoder: a byte-at-a-time state machine after the VT500 parser
// states (ground, escape, CSI, SS3, control strings), reduced to what keyboard input
// and the answers to our queries need.
#include "frontends/terminal/key_decoder.h"

#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_sequences.h"
#include "pc/cp437.h"
#include "pc/typed_characters.h"

namespace curvatel::terminal {

namespace {

constexpr uint8_t kEsc = seq::kEscape;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1A;
constexpr size_t kCsiKeep = 32;
constexpr size_t kDcsKeep = 64;

// The numbers of an answer's parameter string such as "?62;4" or "6;20;10", after the
// marker it must (or must not) have; an empty parameter reads as 0, a large one as
// kAnswerNumberLimit. Empty when the string has another form: no answer has other
// bytes among its numbers.
std::vector<int> AnswerNumbers(std::string_view text, bool privateMarker) {
  if (privateMarker != (!text.empty() && text.front() == seq::kPrivateMarker)) return {};
  if (privateMarker) text.remove_prefix(1);
  std::vector<int> out(1, 0);
  for (const char c : text) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& value = out.back();
      value = value >= kAnswerNumberLimit / 10 ? kAnswerNumberLimit : value * 10 + (c - '0');
    } else {
      return {};
    }
  }
  return out;
}

int Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) FeedByte(static_cast<uint8_t>(c));
}

InputEvent KeyDecoder::TakeEvent() {
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void KeyDecoder::Expire() {
  if (state_ == State::Escape) PushKey(pc::KeyKind::Escape);
  state_ = State::Ground;
  utf8Have_ = utf8Need_ = 0;
}

void KeyDecoder::PushKey(pc::KeyKind kind, uint8_t code) {
  InputEvent event;
  event.kind = InputEventKind::Key;
  event.key = pc::Key{kind, code};
  events_.push_back(event);
  if (kind != pc::KeyKind::Character) before_ = 0;
}

void KeyDecoder::PushCharacter(char32_t c) {
  // Control characters have no code. The graphic characters of codes 1-31 (such as
  // U+2190, code 27) are ordinary typed characters: only their cells' output could
  // be a control byte, and the output goes through the table again.
  // A look-alike (U+2212, "²", a no-break space) types the language's own spelling;
  // a character with none is refused aloud.
  if (const std::optional<std::string> typed = pc::TypedAs(c, before_)) {
    for (const char byte : *typed) PushKey(pc::KeyKind::Character, static_cast<uint8_t>(byte));
  } else if (!pc::IsControlCharacter(c)) {
    InputEvent event;
    event.kind = InputEventKind::Refused;
    events_.push_back(event);
  }
  before_ = c;
}

void KeyDecoder::FeedByte(uint8_t b) {
  switch (state_) {
    case State::Ground:
      GroundByte(b);
      return;

    case State::Escape:
      if (b == seq::kCsiIntroducer) {
        state_ = State::Csi;
        csi_.clear();
        csiOverflow_ = false;
      } else if (b == seq::kSs3Introducer) {
        state_ = State::Ss3;
      } else if (seq::kStringIntroducers.find(static_cast<char>(b)) != std::string_view::npos) {
        state_ = State::String;
        dcsKeep_ = b == seq::kDcsIntroducer;
        dcs_.clear();
      } else if (b == kEsc) {
        // Esc pressed twice: the first is a key, the second starts again.
        PushKey(pc::KeyKind::Escape);
      } else {
        // No sequence begins so: Esc, then this byte as a key of its own (Alt+key, or
        // a key typed right after Esc).
        PushKey(pc::KeyKind::Escape);
        state_ = State::Ground;
        GroundByte(b);
      }
      return;

    case State::Ss3:
      if (b >= 0x20 && b <= 0x7E) {
        state_ = State::Ground;
        return;
      }
      state_ = State::Ground;
      GroundByte(b);
      return;

    case State::Csi:
      if (b >= 0x20 && b <= 0x3F) {
        if (csi_.size() < kCsiKeep) {
          csi_.push_back(static_cast<char>(b));
        } else {
          csiOverflow_ = true;
        }
        return;
      }
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Ground;
        if (b == seq::kX10MouseFinal && csi_.empty()) {
          state_ = State::X10Mouse;
          mouseBytesLeft_ = seq::kX10MouseBytes;
          return;
        }
        FinishCsi(b);
        return;
      }
      // Anything else cuts the sequence short and counts on its own.
      state_ = State::Ground;
      GroundByte(b);
      return;

    case State::X10Mouse:
      // Its bytes are never control characters: one cuts the report short (Ctrl+C, a
      // report lost in the middle) and counts on its own.
      if (b < 0x20) {
        state_ = State::Ground;
        GroundByte(b);
      } else if (--mouseBytesLeft_ == 0) {
        state_ = State::Ground;
      }
      return;

    case State::String:
      if (b == kEsc) {
        state_ = State::StringEscape;
      } else if (b == 0x07 || b == kCan || b == kSub) {
        state_ = State::Ground;
      } else if (b == 0x03) {
        state_ = State::Ground;
        GroundByte(b);
      } else if (dcsKeep_) {
        dcsKeep_ = b >= 0x20 && b < 0x7F && dcs_.size() < kDcsKeep;
        if (dcsKeep_) dcs_.push_back(static_cast<char>(b));
      }
      return;

    case State::StringEscape:
      if (b == '\\') {
        state_ = State::Ground;
        if (dcsKeep_) FinishDcs();
        return;
      }
      // Not a string terminator: the string ends and a new sequence begins.
      state_ = State::Escape;
      FeedByte(b);
      return;
  }
}

void KeyDecoder::GroundByte(uint8_t b) {
  const bool afterCr = lastWasCr_;
  lastWasCr_ = false;

  if (utf8Need_ != 0) {
    if ((b & 0xC0) == 0x80) {
      utf8_[utf8Have_++] = static_cast<char>(b);
      if (utf8Have_ == utf8Need_) {
        std::string_view in(utf8_, static_cast<size_t>(utf8Have_));
        const char32_t c = pc::DecodeUtf8(in);
        utf8Have_ = utf8Need_ = 0;
        if (c >= seq::kC1First && c <= seq::kC1Last) {
          C1Control(static_cast<uint8_t>(c));
        } else {
          PushCharacter(c);
        }
      }
      return;
    }
    // A broken character is dropped; this byte starts afresh.
    utf8Have_ = utf8Need_ = 0;
  }

  if (b >= 0x80) {
    const int length = Utf8Length(b);
    if (length == 0) {
      // A raw C1 control, a stray continuation or an impossible lead byte.
      if (b <= seq::kC1Last) C1Control(b);
      return;
    }
    utf8_[0] = static_cast<char>(b);
    utf8Have_ = 1;
    utf8Need_ = length;
    return;
  }

  switch (b) {
    case '\r':
      PushKey(pc::KeyKind::Enter);
      lastWasCr_ = true;
      return;
    case '\n':
      if (!afterCr) PushKey(pc::KeyKind::Enter);
      return;
    case 0x08:
    case 0x7F:
      PushKey(pc::KeyKind::Backspace);
      return;
    case kEsc:
      state_ = State::Escape;
      return;
    case 0x03: {
      InputEvent event;
      event.kind = InputEventKind::Interrupt;
      events_.push_back(event);
      return;
    }
    case 0x1A: {
      InputEvent event;
      event.kind = InputEventKind::Suspend;
      events_.push_back(event);
      return;
    }
    default:
      break;
  }
  if (b < 0x20) return;  // other control characters are not keys of this program
  PushCharacter(b);
}

void KeyDecoder::C1Control(uint8_t c) {
  const auto introducer = static_cast<uint8_t>(c - seq::kC1Offset);
  if (introducer == seq::kCsiIntroducer || introducer == seq::kSs3Introducer ||
      seq::kStringIntroducers.find(static_cast<char>(introducer)) != std::string_view::npos) {
    state_ = State::Escape;
    FeedByte(introducer);
  }
}

void KeyDecoder::FinishDcs() {
  dcsKeep_ = false;
  const std::string_view body = dcs_;
  if (!body.starts_with(seq::kSgrReportStart) || !body.ends_with('m')) return;
  // The parameters, ';' and ':' alike, empty ones kept (a colour space left out).
  std::vector<std::string_view> p;
  std::string_view rest = body.substr(seq::kSgrReportStart.size());
  rest.remove_suffix(1);
  for (;;) {
    const size_t cut = rest.find_first_of(";:");
    p.push_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  InputEvent event;
  event.kind = InputEventKind::SgrReport;
  for (size_t i = 0; i + 2 < p.size(); ++i) {
    if (p[i] != "38") continue;
    if (p[i + 1] == "5") event.width = std::max(event.width, 1);
    if (p[i + 1] != "2") continue;
    // Red, green and blue right after the 2, or after a colour space.
    for (size_t red = i + 2; red <= i + 3 && red + 2 < p.size(); ++red) {
      if (p[red] == "1" && p[red + 1] == "2" && p[red + 2] == "3") event.width = 2;
    }
  }
  events_.push_back(event);
}

void KeyDecoder::FinishCsi(uint8_t final) {
  if (csiOverflow_) return;
  InputEvent event;
  if (final == seq::kDeviceAttributesFinal) {
    const std::vector<int> p = AnswerNumbers(csi_, true);
    if (p.empty()) return;
    event.kind = InputEventKind::DeviceAttributes;
    // The first number is the terminal's class; the features follow it.
    for (size_t i = 1; i < p.size(); ++i) event.sixel = event.sixel || p[i] == seq::kSixelFeature;
  } else if (final == seq::kWindowOpsFinal) {
    const std::vector<int> p = AnswerNumbers(csi_, false);
    if (p.size() != 3) return;
    if (p[0] == seq::kTextAreaPixelsAnswer) {
      event.kind = InputEventKind::TextAreaPixels;
    } else if (p[0] == seq::kCellPixelsAnswer) {
      event.kind = InputEventKind::CellPixels;
    } else {
      return;
    }
    event.height = p[1];
    event.width = p[2];
  } else if (final == seq::kGraphicsAttributesFinal) {
    // Only success (status 0) for the geometry item; an error answer is no answer.
    const std::vector<int> p = AnswerNumbers(csi_, true);
    if (p.size() != 4 || p[0] != seq::kSixelGeometryItem || p[1] != 0) return;
    event.kind = InputEventKind::SixelGeometry;
    event.width = p[2];
    event.height = p[3];
  } else {
    // Arrows, function keys, paste markers, mouse reports, focus events: ignored.
    return;
  }
  events_.push_back(event);
}

}  // namespace curvatel::terminal
