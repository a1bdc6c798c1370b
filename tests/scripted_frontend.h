// An in-process front-end for the shell's tests: it plays a script of keys, counts the
// bells and records the text screen each time the program starts waiting for the
// keyboard (a new line or a single key press), as the headless front-end's snapshots
// do. When the script runs out it ends the run with status 3.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend.h"
#include "pc/machine.h"
#include "state/program_state.h"

namespace curvatel::testing {

// Keys are written as text: '\n' is Enter, '\b' Backspace, '\x1b' Esc, every other
// byte a typed code page 437 character.
inline pc::Key KeyFor(char c) {
  switch (c) {
    case '\n':
      return {pc::KeyKind::Enter, 0};
    case '\b':
      return {pc::KeyKind::Backspace, 0};
    case '\x1b':
      return {pc::KeyKind::Escape, 0};
    default:
      return {pc::KeyKind::Character, static_cast<uint8_t>(c)};
  }
}

struct ScreenShot {
  pc::ScreenMode mode = pc::ScreenMode::Text;
  pc::WaitReason reason = pc::WaitReason::LineStart;
  pc::TextScreen text;
  int bells = 0;  // since the previous screen shot
};

class ScriptedFrontend : public pc::Frontend {
 public:
  explicit ScriptedFrontend(std::string keys = "", bool canShowGraphics = true)
      : keys_(std::move(keys)), canShowGraphics_(canShowGraphics) {}

  void AddKeys(std::string_view keys) { keys_.append(keys); }
  bool KeysLeft() const { return next_ < keys_.size(); }

  void ScreenModeChanged(const pc::Machine& machine) override {
    modeChanges.push_back(machine.mode);
  }
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override {
    ++waits;
    if (reason != pc::WaitReason::LineContinues) {
      shots.push_back({machine.mode, reason, machine.text, bellsSinceShot_});
      bellsSinceShot_ = 0;
    }
    if (!KeysLeft()) throw pc::Halt{3};
    return KeyFor(keys_[next_++]);
  }
  void Bell() override {
    ++bells;
    ++bellsSinceShot_;
  }
  bool CanShowGraphics() const override { return canShowGraphics_; }

  std::vector<ScreenShot> shots;
  std::vector<pc::ScreenMode> modeChanges;
  int bells = 0;
  int waits = 0;

 private:
  std::string keys_;
  size_t next_ = 0;
  bool canShowGraphics_;
  int bellsSinceShot_ = 0;
};

// A machine with a scripted front-end and a zero ProgramState on it (on the heap: the
// state holds the tables and the saved image).
struct ScriptedPc {
  explicit ScriptedPc(std::string keys = "", bool canShowGraphics = true)
      : frontend(std::move(keys), canShowGraphics),
        machine(std::make_unique<pc::Machine>()),
        state(std::make_unique<ProgramState>()) {
    machine->frontend = &frontend;
    state->machine = machine.get();
  }
  ProgramState& s() { return *state; }
  pc::TextScreen& screen() { return machine->text; }

  ScriptedFrontend frontend;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<ProgramState> state;
};

// Row `row` (1-25) of a text screen in UTF-8, trailing blanks removed. Only the code
// page 437 characters the shell writes besides ASCII are translated.
inline std::string RowText(const pc::TextScreen& screen, int row) {
  std::string out;
  for (const pc::TextCell& cell : screen.cells[row - 1]) {
    switch (cell.ch) {
      case 149:
        out += "ò";
        break;
      case 186:
        out += "║";
        break;
      case 187:
        out += "╗";
        break;
      case 188:
        out += "╝";
        break;
      case 200:
        out += "╚";
        break;
      case 201:
        out += "╔";
        break;
      case 205:
        out += "═";
        break;
      case 0:
        out += ' ';
        break;
      default:
        out += static_cast<char>(cell.ch);
        break;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// `length` cells from (column, row), as RowText gives them, trailing blanks kept.
inline std::string CellsText(const pc::TextScreen& screen, int row, int column, int length) {
  pc::TextScreen one;
  for (int c = 0; c < length; ++c) one.cells[0][c] = screen.cells[row - 1][column - 1 + c];
  for (int c = length; c < pc::kTextColumns; ++c) one.cells[0][c].ch = '#';
  std::string text = RowText(one, 1);
  return text.substr(0, text.size() - (pc::kTextColumns - length));
}

// The text colours of columns from..to (1-based, inclusive) of a row, as hex digits.
inline std::string RowColours(const pc::TextScreen& screen, int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c)
    out += "0123456789abcdef"[screen.cells[row - 1][c - 1].colour & 15];
  return out;
}

}  // namespace curvatel::testing
