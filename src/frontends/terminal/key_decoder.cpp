// The terminal key decoder: a byte-at-a-time state machine after the VT500 parser
// states (ground, escape, CSI, SS3, control strings), reduced to what keyboard input
// and the answers to our queries need.
#include "frontends/terminal/key_decoder.h"

#include <charconv>
#include <vector>

#include "pc/cp437.h"

namespace curvatel::terminal {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1A;
constexpr size_t kCsiKeep = 32;

// The numbers of a CSI parameter string such as "?62;4" (the prefix is skipped);
// an empty parameter reads as 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> out;
  while (!text.empty() && (text.front() < '0' || text.front() > ';')) text.remove_prefix(1);
  while (true) {
    const size_t end = text.find(';');
    const std::string_view field = text.substr(0, end);
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    out.push_back(value);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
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
}

void KeyDecoder::PushCharacter(char32_t c) {
  // Control characters have no code. The graphic characters of codes 1-31 (such as
  // U+2190, code 27) are ordinary typed characters: only their cells' output could
  // be a control byte, and the output goes through the table again.
  const std::optional<uint8_t> code = pc::UnicodeToCp437(c);
  if (code) PushKey(pc::KeyKind::Character, *code);
}

void KeyDecoder::FeedByte(uint8_t b) {
  switch (state_) {
    case State::Ground:
      GroundByte(b);
      return;

    case State::Escape:
      if (b == '[') {
        state_ = State::Csi;
        csi_.clear();
        csiOverflow_ = false;
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else if (b == 'P' || b == ']' || b == '_' || b == '^' || b == 'X') {
        state_ = State::String;
      } else if (b >= 0x20 && b <= 0x2F) {
        state_ = State::EscIntermediate;
      } else if (b == kEsc) {
        // Esc pressed twice: the first is a key, the second starts again.
        PushKey(pc::KeyKind::Escape);
      } else if (b >= 0x30 && b <= 0x7F) {
        // Alt with a key: nothing the program has a use for.
        state_ = State::Ground;
      } else {
        // Esc followed at once by a control or a non-ASCII character: both are keys.
        PushKey(pc::KeyKind::Escape);
        state_ = State::Ground;
        GroundByte(b);
      }
      return;

    case State::EscIntermediate:
      if (b >= 0x20 && b <= 0x2F) return;
      if (b >= 0x30 && b <= 0x7E) {
        state_ = State::Ground;
        return;
      }
      state_ = State::Ground;
      GroundByte(b);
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
        FinishCsi(b);
        return;
      }
      // Anything else cuts the sequence short and counts on its own.
      state_ = State::Ground;
      GroundByte(b);
      return;

    case State::String:
      if (b == kEsc) {
        state_ = State::StringEscape;
      } else if (b == 0x07 || b == kCan || b == kSub) {
        state_ = State::Ground;
      } else if (b == 0x03) {
        state_ = State::Ground;
        GroundByte(b);
      }
      return;

    case State::StringEscape:
      if (b == '\\') {
        state_ = State::Ground;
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
        PushCharacter(c);
      }
      return;
    }
    // A broken character is dropped; this byte starts afresh.
    utf8Have_ = utf8Need_ = 0;
  }

  if (b >= 0x80) {
    const int length = Utf8Length(b);
    if (length == 0) return;  // a stray continuation or an impossible lead byte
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

void KeyDecoder::FinishCsi(uint8_t final) {
  if (csiOverflow_) return;
  if (final == 'c' && !csi_.empty() && csi_.front() == '?') {
    const std::vector<int> p = Parameters(csi_);
    InputEvent event;
    event.kind = InputEventKind::DeviceAttributes;
    // The first number is the terminal's class; the features follow it.
    for (size_t i = 1; i < p.size(); ++i) event.sixel = event.sixel || p[i] == 4;
    events_.push_back(event);
    return;
  }
  if (final == 't' && !csi_.empty() && csi_.front() >= '0' && csi_.front() <= '9') {
    const std::vector<int> p = Parameters(csi_);
    if (p.size() == 3 && (p[0] == 4 || p[0] == 6) && p[1] > 0 && p[2] > 0) {
      InputEvent event;
      event.kind = p[0] == 4 ? InputEventKind::TextAreaPixels : InputEventKind::CellPixels;
      event.height = p[1];
      event.width = p[2];
      events_.push_back(event);
    }
    return;
  }
  // Arrows, function keys, paste markers, mouse reports, focus events: ignored.
}

}  // namespace curvatel::terminal
