// The terminal front-end: shows the machine's text screen or graphics page in the
// terminal on inFd/outFd and delivers its keys. The pieces that do the real work
// (input decoding and answer checks, text frame encoder, page image encoder) are plain
// classes of their own; this is the thin layer of reads, writes and waits between them
// and the terminal.
//
// A terminal smaller than the 80 x 25 text screen is asked once, at start-up, to grow;
// while it stays too small, text screens and character-art pages give way to a notice
// and keys typed meanwhile are dropped (Ctrl+C still ends the run); the program goes on
// once it is large enough.
//
// A character-art page whose texts take several parts (char_art.h) shows them one after
// the other: each key press while a part follows shows the next one, and only the key
// pressed on the last part goes to the program.
//
// It expects an open terminal session (terminal_session.h) for the same descriptors.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "frontends/terminal/page_image.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/text_frame.h"
#include "pc/frontend.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// How long the start-up waits for the answers to its queries (they are still taken
// for kAnswerTimeoutMs, terminal_queries.h), and for a terminal asked to grow to do so.
inline constexpr int kQueryWaitMs = 250;
inline constexpr int kGrowWaitMs = 300;

class TerminalFrontend final : public pc::Frontend {
 public:
  // envp: the environment to read TERM and the terminal's kind from.
  TerminalFrontend(int inFd, int outFd, const char* const* envp);
  // A window the start-up made grow, and still of that size, is asked back to the size
  // it had.
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // Asks the terminal what it can do (device attributes, its size in pixels, its
  // largest sixel image, whether it takes direct colours) and waits a short while for the answers;
  // a terminal smaller than the text screen is first asked to grow to it. Keys typed meanwhile are
  // kept.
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
  // Sends queries (terminal_sequences.h) and waits for their answers from now on.
  void Ask(std::string& out, Query query);
  void Redraw();
  // Smaller than the text screen: text screens give way to a notice.
  bool TooSmall() const;

  int inFd_;
  int outFd_;
  bool canShowGraphics_;
  bool queries_;  // false where the terminal is not expected to answer (TERM dumb)
  TerminalInput input_;
  std::deque<pc::Key> keys_;
  TextFrameEncoder text_;
  PageImageEncoder images_;
  bool linuxConsole_;
  ImageArea area_{};
  bool ioctlPixels_ = false;  // the cell size came with the window size, and is sane
  // The size the start-up asked a small window to grow to, the size it had, and whether
  // it did grow to it (0 x 0: nothing asked).
  int askedColumns_ = 0;
  int askedRows_ = 0;
  int ownColumns_ = 0;
  int ownRows_ = 0;
  bool grew_ = false;

  // What the terminal shows now.
  enum class Shown : uint8_t { Nothing, Text, Notice, Page };
  Shown shown_ = Shown::Nothing;
  std::unique_ptr<decltype(pc::GraphicsPage::packed)> shownPage_;
  ImageArea shownArea_{};
  ImageProtocol shownProtocol_ = ImageProtocol::Symbols;
  // The part of a character-art page shown, and how many it takes at this size.
  int part_ = 0;
  int parts_ = 1;
  int shownPart_ = 0;
  bool kittyImagesOnScreen_ = false;
};

}  // namespace curvatel::terminal
