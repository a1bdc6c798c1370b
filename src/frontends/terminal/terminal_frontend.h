// The terminal front-end: shows the machine's text screen or graphics page in the
// terminal on inFd/outFd and delivers its keys. The pieces that do the real work (key
// decoder, text frame encoder, page image encoder) are plain classes of their own; this
// is the thin layer of reads, writes and waits between them and the terminal.
//
// It expects an open terminal session (terminal_session.h) for the same descriptors.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/page_image.h"
#include "frontends/terminal/text_frame.h"
#include "pc/frontend.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// How long the rest of an escape sequence may take to arrive: a lone ESC waits this
// long before it counts as the Esc key, any other unfinished sequence the longer time.
inline constexpr int kEscapeTimeoutMs = 50;
inline constexpr int kSequenceTimeoutMs = 500;
// How long the start-up waits for the answer to its queries.
inline constexpr int kQueryTimeoutMs = 250;

class TerminalFrontend final : public pc::Frontend {
 public:
  // envp: the environment to read TERM and the terminal's kind from.
  TerminalFrontend(int inFd, int outFd, const char* const* envp);

  // Asks the terminal what it can do (device attributes, its size in pixels) and
  // waits a short while for the answer. Keys typed meanwhile are kept.
  void QueryTerminal();
  ImageProtocol Protocol() const { return images_.Protocol(); }

  void ScreenModeChanged(const pc::Machine& machine) override;
  pc::Key WaitKey(const pc::Machine& machine, pc::WaitReason reason) override;
  void Bell() override;
  bool CanShowGraphics() const override { return canShowGraphics_; }

 private:
  void Show(const pc::Machine& machine);
  void ShowPage(const pc::GraphicsPage& page, std::string& out);
  // Reads what is there (waiting up to timeoutMs, -1 for ever) and handles it; false
  // when the wait ended with nothing read. Returns at once after a resize or a
  // resume, so that the caller shows the screen again.
  bool Pump(int timeoutMs);
  void TakeEvents();
  void ReadSize();
  void Redraw();
  int PartialTimeoutMs() const;

  int inFd_;
  int outFd_;
  bool canShowGraphics_;
  bool queries_;  // false where the terminal is not expected to answer (TERM dumb)
  KeyDecoder decoder_;
  std::deque<pc::Key> keys_;
  TextFrameEncoder text_;
  PageImageEncoder images_;
  ImageArea area_{};
  bool ioctlPixels_ = false;  // the cell size came with the window size
  bool deviceAttributesSeen_ = false;

  // What the terminal shows now.
  enum class Shown : uint8_t { Nothing, Text, Notice, Page };
  Shown shown_ = Shown::Nothing;
  std::unique_ptr<std::array<uint8_t, pc::kPageWidth * pc::kPageHeight>> shownPage_;
  ImageArea shownArea_{};
  ImageProtocol shownProtocol_ = ImageProtocol::Symbols;
  bool kittyImagesOnScreen_ = false;
  // When the unfinished escape sequence began (steady clock, milliseconds).
  long long partialSinceMs_ = 0;
};

}  // namespace curvatel::terminal
