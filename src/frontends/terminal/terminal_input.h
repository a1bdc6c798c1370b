// The terminal front-end's input without its I/O: the bytes read from the terminal go
// in with the time they came, and out come, in their order, the keys, Ctrl+C, Ctrl+Z
// and the answers taken (terminal_queries.h says which). The time is passed in, so
// that tests and the fuzzer drive it with a clock of their own.
#pragma once

#include <deque>
#include <string_view>

#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminal_queries.h"

namespace curvatel::terminal {

// How long the rest of an escape sequence may take to arrive: a lone ESC waits this
// long before it counts as the Esc key, any other unfinished sequence the longer time.
inline constexpr int kEscapeTimeoutMs = 50;
inline constexpr int kSequenceTimeoutMs = 500;

class TerminalInput {
 public:
  // Bytes read from the terminal at nowMs (steady clock, milliseconds).
  void Feed(std::string_view bytes, long long nowMs);
  // Milliseconds until the unfinished sequence is given up: -1 when none is pending.
  int PartialTimeoutMs(long long nowMs) const;
  // Gives the unfinished sequence up (a lone ESC becomes Esc) once its time is over.
  void ExpireIfDue(long long nowMs);

  // The query was sent at nowMs: its answer is awaited.
  void Sent(Query query, long long nowMs) { asked_.Sent(query, nowMs); }
  bool Waiting(Query query, long long nowMs) const { return asked_.Waiting(query, nowMs); }

  bool HasEvent() const { return !events_.empty(); }
  InputEvent TakeEvent();

 private:
  void TakeDecoded(long long nowMs);

  KeyDecoder decoder_;
  QueryTracker asked_;
  std::deque<InputEvent> events_;
  // When the unfinished sequence began.
  long long partialSinceMs_ = 0;
};

}  // namespace curvatel::terminal
