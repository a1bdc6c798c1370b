// The input side of the text console: line collection with echo and editing, done here
// once for every front-end, and the reads that take their characters from PendingInput.
//
// A collected line holds at most 126 typed characters followed by its line end, 13 and
// 10, whose position PendingInput records: a typed 13 or 10 (♪, ◙) is a character of
// the line like any other, and only Enter ends it. Every read takes from what is pending and
// collects a new line only when it needs a character and nothing is left. A single key press
// (TakeKey) bypasses the line: it comes straight from the front-end's own queue.
#include <string>

#include "expr/number_text.h"
#include "pc/machine.h"
#include "platform/console.h"
#include "platform/console_internal.h"
#include "state/console_state.h"

namespace curvatel {
namespace {

constexpr int kMaxLineLength = 126;

bool NothingPending(const ConsoleState& console) {
  return console.Pending.Position >= console.Pending.Length;
}

// The next pending character is the line end (its 13; the 10 follows).
bool AtLineEnd(const ConsoleState& console) {
  return console.Pending.Position == console.Pending.LineEnd;
}

// A word ends at a blank or a control character (line ends included).
bool IsSeparator(uint8_t c) {
  return c <= 32;
}

// Removes the echo of the last typed character: one cell back, a blank in the current
// colours, the cursor left on that cell. The echo may have wrapped onto the next row
// (and scrolled), so going back from column 1 goes to column 80 of the row above.
void EraseEcho(ConsoleState& console) {
  CursorBack(console);
  PutCharAtCursor(console, ' ');
  CursorBack(console);
}

// Waits for keys until Enter and makes the line, with its line end, PendingInput. The
// line is built apart and becomes pending only when complete, so a run ended during the
// typing (pc::Halt) leaves nothing half-collected behind.
void CollectLine(ConsoleState& console) {
  PendingInput line;
  pc::WaitReason reason = pc::WaitReason::LineStart;
  for (;;) {
    const pc::Key key = pc::WaitKey(*console.machine, reason);
    reason = pc::WaitReason::LineContinues;
    switch (key.kind) {
      case pc::KeyKind::Character:
        if (line.Length >= kMaxLineLength) break;
        line.Chars[line.Length++] = key.code;
        PutCharAtCursor(console, key.code);
        break;
      case pc::KeyKind::Backspace:
        if (line.Length > 0) {
          --line.Length;
          EraseEcho(console);
        }
        break;
      case pc::KeyKind::Escape:
        while (line.Length > 0) {
          --line.Length;
          EraseEcho(console);
        }
        break;
      case pc::KeyKind::Enter:
        WriteLineEnd(console);
        line.LineEnd = line.Length;
        line.Chars[line.Length++] = 13;
        line.Chars[line.Length++] = 10;
        console.Pending = line;
        return;
    }
  }
}

uint8_t PeekChar(ConsoleState& console) {
  if (NothingPending(console)) CollectLine(console);
  return console.Pending.Chars[console.Pending.Position];
}

uint8_t TakeChar(ConsoleState& console) {
  const uint8_t c = PeekChar(console);
  ++console.Pending.Position;
  return c;
}

// Passes over blanks, control characters and line ends, collecting lines as needed,
// then takes the word up to the next separator, which stays pending.
std::string ReadWord(ConsoleState& console) {
  while (IsSeparator(PeekChar(console))) ++console.Pending.Position;
  std::string word;
  // A line always ends in 13, 10, so the word ends inside the pending line.
  while (!IsSeparator(console.Pending.Chars[console.Pending.Position])) {
    word.push_back(static_cast<char>(console.Pending.Chars[console.Pending.Position++]));
  }
  return word;
}

// An optional sign and at least one digit, within the signed 32-bit range.
WholeNumberRead ParseWholeNumber(const std::string& word) {
  WholeNumberRead result;
  size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++i;
  if (i == word.size()) {
    result.inputError = true;
    return result;
  }
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c < '0' || c > '9') {
      result.inputError = true;
      return result;
    }
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) {
      result.inputError = true;
      return result;
    }
  }
  result.value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return result;
}

}  // namespace

WholeNumberRead ReadWholeNumber(ConsoleState& console) {
  return ParseWholeNumber(ReadWord(console));
}

RealNumberRead ReadRealNumber(ConsoleState& console) {
  const std::string word = ReadWord(console);
  const DecimalParse parse = ParseDecimal(word);
  RealNumberRead result;
  if (!parse.valid) {
    result.inputError = true;
  } else if (parse.outOfRange) {
    // Too large for a Real is an input error; a magnitude too small for one is 0.
    result.inputError = parse.tooLarge;
  } else {
    result.value = parse.value;
  }
  return result;
}

Text ReadText(ConsoleState& console, int capacity) {
  Text text;
  if (capacity > Text::kCapacity) capacity = Text::kCapacity;
  while (text.Length() < capacity) {
    PeekChar(console);  // collects a line when nothing is pending
    if (AtLineEnd(console)) break;
    text.Append(static_cast<char>(TakeChar(console)));
  }
  return text;
}

uint8_t ReadChar(ConsoleState& console) {
  return TakeChar(console);
}

void SkipLine(ConsoleState& console) {
  // The line end is the end of the pending line, so discarding through it is
  // discarding all that is pending.
  if (NothingPending(console)) CollectLine(console);
  console.Pending.Position = console.Pending.Length;
}

void TakeKey(ConsoleState& console) {
  pc::WaitKey(*console.machine, pc::WaitReason::KeyPress);
}

}  // namespace curvatel
