// Fuzzes the terminal front-end's input with the whole program behind it. The input is
// what a terminal sends: keys, escape sequences, the answers to the front-end's queries
// and typed or pasted look-alikes of them, read in pieces with time passing between
// them. It goes through the front-end's own input side (TerminalInput: the key decoder
// and the answer checks) on a clock of the fuzzer's, the answers taken change the image
// area as the front-end's do, and the keys run the program in process.
//
// The input: 5 bytes of set-up (columns, rows, the kernel's pixel size, the kind of
// terminal), then the bytes as read. Two bytes are not the terminal's (neither can be
// in UTF-8 input): 0xFE n lets n x 8 milliseconds pass before the next read, 0xFF a
// resize, after which the front-end asks again for what a resize makes it ask.
//
// Besides the sanitizers' findings, the target stops on a broken promise:
//  - an answer is taken only within kAnswerTimeoutMs of its query, and with sane
//    numbers: the area's cell stays unknown or 1 to 64 pixels, its sixel limit at most
//    16384 pixels each way;
//  - a page is laid out within kMaxScale times its size and within the area's pixels
//    (and the sixel limit), and its enlarged image within its advance bound;
//  - the run ends with status 0 (entry 16), 3 (the input ran out) or 130 (Ctrl+C).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "frontends/terminal/direct_images.h"
#include "frontends/terminal/page_image.h"
#include "frontends/terminal/terminal_input.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "shell/run_program.h"

namespace {

using namespace curvatel;
using namespace curvatel::terminal;

constexpr uint8_t kPause = 0xFE;
constexpr uint8_t kResize = 0xFF;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

const char* const kTerminals[][3] = {
    {"TERM=xterm-256color", nullptr, nullptr},
    {"TERM=mlterm", nullptr, nullptr},
    {"TERM=xterm-kitty", nullptr, nullptr},
    {"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app", nullptr},
};

class FuzzTerminal final : public pc::Frontend {
 public:
  FuzzTerminal(std::string_view setup, std::string_view input)
      : images_(kTerminals[static_cast<uint8_t>(setup[4]) % 4]), input_(input) {
    const int columns = 1 + static_cast<uint8_t>(setup[0]) * 3;
    const int rows = 1 + static_cast<uint8_t>(setup[1]) * 2;
    kernelCell_ = ApplyWindowSize(columns, rows, static_cast<uint8_t>(setup[2]) * 257,
                                  static_cast<uint8_t>(setup[3]) * 257, area_);
    if (!kernelCell_) Ask(Query::CellPixels);
    if (!kernelCell_) Ask(Query::TextAreaPixels);
    Ask(Query::SixelGeometry);
    Ask(Query::DirectColour);
    Ask(Query::DeviceAttributes);
  }

  void ScreenModeChanged(const pc::Machine& machine) override { Check(machine); }

  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason) override {
    Check(machine);
    while (keys_.empty()) {
      const int timeout = terminal_.PartialTimeoutMs(nowMs_);
      if (timeout == 0) {
        terminal_.ExpireIfDue(nowMs_);
      } else if (!ReadNext()) {
        if (timeout < 0) throw pc::Halt{3};
        nowMs_ += timeout;  // the input ended: the unfinished sequence times out
      }
      TakeEvents();
    }
    const pc::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void Bell() override {}
  bool CanShowGraphics() const override { return true; }

 private:
  void Ask(Query query) {
    terminal_.Sent(query, nowMs_);
    askedAtMs_[static_cast<size_t>(query)] = nowMs_;
  }

  // One read: the bytes up to the next pause or resize, which takes effect. False when
  // the input has ended.
  bool ReadNext() {
    if (input_.empty()) return false;
    size_t end = 0;
    while (end < input_.size() && static_cast<uint8_t>(input_[end]) < kPause) ++end;
    if (end > 0) terminal_.Feed(input_.substr(0, end), nowMs_);
    input_.remove_prefix(end);
    TakeEvents();  // before the time passes
    if (!input_.empty()) {
      const auto marker = static_cast<uint8_t>(input_.front());
      input_.remove_prefix(1);
      if (marker == kPause) {
        const int steps = input_.empty() ? 1 : static_cast<uint8_t>(input_.front());
        if (!input_.empty()) input_.remove_prefix(1);
        nowMs_ += steps * 8;
      } else {
        if (!kernelCell_) Ask(Query::CellPixels);
        if (images_.Protocol() == ImageProtocol::Sixel) Ask(Query::SixelGeometry);
        Ask(Query::DeviceAttributes);
      }
    }
    return true;
  }

  void TakeEvents() {
    while (terminal_.HasEvent()) {
      const InputEvent event = terminal_.TakeEvent();
      Query query = Query::DeviceAttributes;
      switch (event.kind) {
        case InputEventKind::Key:
          keys_.push_back(event.key);
          continue;
        case InputEventKind::Interrupt:
          throw pc::Halt{130};
        case InputEventKind::Suspend:
          continue;
        case InputEventKind::DeviceAttributes:
          images_.ApplyDeviceAttributes(event.sixel);
          break;
        case InputEventKind::CellPixels:
          query = Query::CellPixels;
          break;
        case InputEventKind::TextAreaPixels:
          query = Query::TextAreaPixels;
          break;
        case InputEventKind::SixelGeometry:
          query = Query::SixelGeometry;
          break;
        case InputEventKind::SgrReport:
          query = Query::DirectColour;
          Require(event.width >= 0 && event.width <= 2);
          break;
      }
      const long long asked = askedAtMs_[static_cast<size_t>(query)];
      Require(asked >= 0 && nowMs_ - asked < kAnswerTimeoutMs);
      ApplyAnswer(event, kernelCell_, area_);
      Require(area_.cellWidth == 0 || SaneCellPixels(area_.cellWidth, area_.cellHeight));
      Require(SaneWindowPixels(area_.sixelLimitWidth, area_.sixelLimitHeight));
    }
  }

  void Check(const pc::Machine& machine) {
    if (machine.mode != pc::ScreenMode::Graphics) return;
    const ImageArea area = BoundedArea(area_);
    Require(area.columns <= kMaxPageColumns && area.rows <= kMaxPageRows);
    const ImageLayout layout = LayoutPage(images_.Protocol(), area);
    Require(layout.scale >= 0 && layout.scale <= kMaxScale);
    if (images_.Protocol() == ImageProtocol::Symbols) {
      Require(layout.width <= area.columns && layout.height <= std::max(area.rows - 1, 0));
      return;
    }
    Require(layout.width <= pc::kPageWidth * kMaxScale);
    Require(layout.height <= pc::kPageHeight * kMaxScale);
    const int cellWidth = area.cellWidth > 0 ? area.cellWidth : kAssumedCellWidth;
    const int cellHeight = area.cellHeight > 0 ? area.cellHeight : kAssumedCellHeight;
    Require(layout.width <= area.columns * cellWidth);
    Require(layout.height <= (area.rows - 1) * cellHeight || layout.height == 0);
    if (images_.Protocol() == ImageProtocol::Sixel) {
      Require(layout.width <= area.sixelLimitWidth && layout.height <= area.sixelLimitHeight);
    }
    // The image buffer itself, now and then (it is up to 19.7 MB).
    if (layout.scale >= 1 && ++pages_ % 16 == 1) {
      EnlargeColours(machine.page, layout.scale, colours_);
      Require(colours_.size() <=
              size_t{pc::kPageWidth} * pc::kPageHeight * kMaxScale * kMaxScale + 64);
    }
  }

  PageImageEncoder images_;
  TerminalInput terminal_;
  std::string_view input_;
  ImageArea area_{};
  bool kernelCell_ = false;
  long long nowMs_ = 0;
  std::array<long long, 5> askedAtMs_ = {-1, -1, -1, -1, -1};
  std::deque<pc::Key> keys_;
  std::vector<uint8_t> colours_;
  int pages_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  auto machine = std::make_unique<pc::Machine>();
  FuzzTerminal frontend(all.substr(0, 5), all.substr(5));
  machine->frontend = &frontend;
  const int status = RunProgram(*machine).status;
  Require(status == 0 || status == 3 || status == 130);
  return 0;
}
