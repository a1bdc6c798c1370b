// The input side: decoding, the answer checks and the escape time-outs.
#include "frontends/terminal/terminal_input.h"

namespace curvatel::terminal {

// The partial state is sampled before the bytes go in, because afterwards nothing tells a sequence
// carried over from an earlier read from a new one.
void TerminalInput::Feed(std::string_view bytes, long long nowMs) {
  const bool wasPartial = decoder_.Partial();
  decoder_.Feed(bytes);
  // A sequence still unfinished waits from its start; one begun in these bytes from now.
  if (!decoder_.Partial()) {
    partialSinceMs_ = 0;
  } else if (!wasPartial || partialSinceMs_ == 0) {
    partialSinceMs_ = nowMs;
  }
  TakeDecoded(nowMs);
}

// A lone ESC fed at 1000 gives 30 at 1020 and 0 from 1050 on.
int TerminalInput::PartialTimeoutMs(long long nowMs) const {
  if (!decoder_.Partial()) return -1;
  const int limit = decoder_.LoneEscapePending() ? kEscapeTimeoutMs : kSequenceTimeoutMs;
  const long long left = partialSinceMs_ + limit - nowMs;
  return left <= 0 ? 0 : static_cast<int>(left);
}

void TerminalInput::ExpireIfDue(long long nowMs) {
  // Both -1 (nothing pending) and a positive rest return here; only 0 means the time is over.
  if (PartialTimeoutMs(nowMs) != 0) return;
  decoder_.Expire();
  partialSinceMs_ = 0;
  // Giving up may itself yield an event, such as the Esc key, so the decoder is emptied again.
  TakeDecoded(nowMs);
}

// Call only while HasEvent() is true: front() on an empty deque is undefined.
InputEvent TerminalInput::TakeEvent() {
  const InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void TerminalInput::TakeDecoded(long long nowMs) {
  while (decoder_.HasEvent()) {
    const InputEvent event = decoder_.TakeEvent();
    switch (event.kind) {
      case InputEventKind::Key:
      case InputEventKind::Interrupt:
      case InputEventKind::Suspend:
      case InputEventKind::Refused:
        events_.push_back(event);
        break;
      case InputEventKind::DeviceAttributes:
      case InputEventKind::TextAreaPixels:
      case InputEventKind::CellPixels:
      case InputEventKind::SixelGeometry:
      case InputEventKind::SgrReport:
        // Take also ends the wait, so a second copy of the same answer is dropped here.
        if (asked_.Take(event, nowMs)) events_.push_back(event);
        break;
    }
  }
}

}  // namespace curvatel::terminal
