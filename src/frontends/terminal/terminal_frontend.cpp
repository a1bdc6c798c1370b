// The terminal front-end's I/O layer: waits on the terminal and the session's wake
// descriptor, feeds the input side (terminal_input.h), sends the queries, and writes
// each frame in one go.
#include "frontends/terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "frontends/terminal/char_art.h"
#include "frontends/terminal/terminal_queries.h"
#include "frontends/terminal/terminal_sequences.h"
#include "frontends/terminal/terminal_session.h"
#include "pc/machine.h"

namespace curvatel::terminal {

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const char* FindTerm(const char* const* envp) {
  for (; envp != nullptr && *envp != nullptr; ++envp) {
    if (std::strncmp(*envp, "TERM=", 5) == 0) return *envp + 5;
  }
  return nullptr;
}

bool SameArea(const ImageArea& a, const ImageArea& b) {
  return a.columns == b.columns && a.rows == b.rows && a.cellWidth == b.cellWidth &&
         a.cellHeight == b.cellHeight && a.sixelLimitWidth == b.sixelLimitWidth &&
         a.sixelLimitHeight == b.sixelLimitHeight;
}

std::string_view QueryBytes(Query query) {
  switch (query) {
    case Query::CellPixels:
      return seq::kQueryCellPixels;
    case Query::TextAreaPixels:
      return seq::kQueryTextAreaPixels;
    case Query::SixelGeometry:
      return seq::kQuerySixelGeometry;
    case Query::DirectColour:
      return seq::kQueryDirectColour;
    case Query::DeviceAttributes:
      break;
  }
  return seq::kQueryDeviceAttributes;
}

// CSI 8 ; rows ; columns t.
std::string ResizeRequest(int columns, int rows) {
  return std::string(seq::kCsi) + std::to_string(seq::kResizeRequest) + ';' + std::to_string(rows) +
         ';' + std::to_string(columns) + static_cast<char>(seq::kWindowOpsFinal);
}

}  // namespace

TerminalFrontend::TerminalFrontend(int inFd, int outFd, const char* const* envp)
    : inFd_(inFd),
      outFd_(outFd),
      canShowGraphics_(TerminalCanShowPages(FindTerm(envp))),
      queries_(canShowGraphics_),
      images_(envp),
      linuxConsole_(ArtGlyphsFor(envp) == ArtGlyphs::HalfBlocks) {
  area_.sixelLimitWidth = area_.sixelLimitHeight = AssumedSixelLimit(envp);
  ReadSize();
  text_.SetColours(images_.Colours());
  if (images_.Protocol() == ImageProtocol::Kitty) SetSessionLeaveExtra(seq::kKittyDeleteAll);
}

TerminalFrontend::~TerminalFrontend() {
  if (!grew_ || area_.columns != askedColumns_ || area_.rows != askedRows_) return;
  try {
    SessionSignalBlock block;
    WriteAll(outFd_, ResizeRequest(ownColumns_, ownRows_));
  } catch (const pc::Halt&) {
    // The terminal is gone or the run was cut short: nothing more to ask of it.
  }
}

void TerminalFrontend::ReadSize() {
  winsize ws{};
  if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    // The kernel's pixel size is whatever the terminal set, unchecked: taken only when
    // sane, or else asked for as from a terminal that sets none.
    ioctlPixels_ = ApplyWindowSize(ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel, area_);
  } else {
    area_.columns = pc::kTextColumns;
    area_.rows = pc::kTextRows;
    ioctlPixels_ = false;
  }
}

bool TerminalFrontend::TooSmall() const {
  return area_.columns < pc::kTextColumns || area_.rows < pc::kTextRows;
}

void TerminalFrontend::Ask(std::string& out, Query query) {
  out += QueryBytes(query);
  input_.Sent(query, NowMs());
}

void TerminalFrontend::QueryTerminal() {
  if (!queries_) return;
  std::string out;
  const bool small = TooSmall();
  if (small) {
    ownColumns_ = area_.columns;
    ownRows_ = area_.rows;
    askedColumns_ = std::max(area_.columns, pc::kTextColumns);
    askedRows_ = std::max(area_.rows, pc::kTextRows);
    out += ResizeRequest(askedColumns_, askedRows_);
  }
  // The cell size (16 t) and text area size (14 t) first: a terminal answers in order,
  // and nearly every terminal answers the device attributes query (c), so its answer
  // tells that the others, if any, have come.
  if (!ioctlPixels_) {
    Ask(out, Query::CellPixels);
    Ask(out, Query::TextAreaPixels);
  }
  Ask(out, Query::SixelGeometry);
  // The Linux console has no DCS strings: it would show the question.
  if (images_.Colours() != ColourMode::TrueColour && !linuxConsole_) Ask(out, Query::DirectColour);
  Ask(out, Query::DeviceAttributes);
  {
    SessionSignalBlock block;
    WriteAll(outFd_, out);
  }
  const long long start = NowMs();
  for (;;) {
    const long long now = NowMs();
    long long until = 0;
    if (input_.Waiting(Query::DeviceAttributes, now)) until = start + kQueryWaitMs;
    if (small && TooSmall()) until = std::max(until, start + kGrowWaitMs);
    if (until <= now) break;
    Pump(static_cast<int>(until - now));
  }
}

void TerminalFrontend::Redraw() {
  shown_ = Shown::Nothing;
  text_.Invalidate();
}

bool TerminalFrontend::Pump(int timeoutMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {SessionWakeDescriptor(), POLLIN, 0}};
  // The flags after draining the wake descriptor: a signal from now on wakes the poll.
  bool changed = false;
  if (TakeSessionResized()) {
    ReadSize();
    if (area_.columns == askedColumns_ && area_.rows == askedRows_) grew_ = true;
    if (queries_) {
      // The cell size may have changed with the window (a font change), and a
      // terminal may tie its sixel limit to the window.
      std::string out;
      if (!ioctlPixels_) Ask(out, Query::CellPixels);
      if (images_.Protocol() == ImageProtocol::Sixel) Ask(out, Query::SixelGeometry);
      if (!out.empty()) {
        Ask(out, Query::DeviceAttributes);
        SessionSignalBlock block;
        WriteAll(outFd_, out);
      }
    }
    changed = true;
  }
  if (TakeSessionResumed()) changed = true;
  if (changed) {
    Redraw();
    return true;  // the caller shows the screen again before it waits
  }
  // What was typed while a frame waited for the terminal comes first.
  std::string typed = TakeSessionInput();
  if (typed.empty()) {
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;

    char buffer[4096];
    const ssize_t n = read(inFd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n <= 0) throw pc::Halt{3, "input ended"};  // the terminal is gone
    typed.assign(buffer, static_cast<size_t>(n));
  }
  input_.Feed(typed, NowMs());
  TakeEvents();
  return true;
}

void TerminalFrontend::TakeEvents() {
  // One bell for the characters refused in one read: a paste full of them rings once.
  bool refused = false;
  while (input_.HasEvent()) {
    const InputEvent event = input_.TakeEvent();
    switch (event.kind) {
      case InputEventKind::Key:
        keys_.push_back(event.key);
        break;
      case InputEventKind::Interrupt:
        throw pc::Halt{130};
      case InputEventKind::Suspend:
        SuspendSession();
        Redraw();
        break;
      case InputEventKind::Refused:
        refused = true;
        break;
      case InputEventKind::DeviceAttributes: {
        const ImageProtocol before = images_.Protocol();
        images_.ApplyDeviceAttributes(event.sixel);
        if (images_.Protocol() != before && shown_ == Shown::Page) Redraw();
        break;
      }
      case InputEventKind::TextAreaPixels:
      case InputEventKind::CellPixels:
      case InputEventKind::SixelGeometry:
        if (ApplyAnswer(event, ioctlPixels_, area_) && shown_ == Shown::Page) Redraw();
        break;
      case InputEventKind::SgrReport: {
        const ColourMode colours = event.width == 2   ? ColourMode::TrueColour
                                   : event.width == 1 ? ColourMode::Palette256
                                                      : ColourMode::Standard;
        if (images_.RaiseColours(colours)) {
          text_.SetColours(images_.Colours());
          if (shown_ == Shown::Page) Redraw();
        }
        break;
      }
    }
  }
  if (refused) Bell();
}

void TerminalFrontend::ShowPage(const pc::GraphicsPage& page, std::string& out) {
  // A new page starts at its first part; the same page redrawn (a resize, a resume)
  // stays at the part it was at.
  if (shownPage_ == nullptr || *shownPage_ != page.packed) part_ = 0;
  const bool same = shown_ == Shown::Page && shownPage_ != nullptr && *shownPage_ == page.packed &&
                    SameArea(shownArea_, area_) && shownProtocol_ == images_.Protocol() &&
                    shownPart_ == part_;
  if (same) return;
  if (kittyImagesOnScreen_) out += seq::kKittyDeleteAll;
  // The page's black around the image, and no cursor over it.
  out += seq::kHideCursor;
  out += seq::kPageBackground;
  out += seq::kClearScreen;
  // A page just cleared is that black already: no image needed.
  const bool blank =
      std::all_of(page.packed.begin(), page.packed.end(), [](uint8_t pair) { return pair == 0; });
  parts_ = 1;
  if (!blank && images_.Protocol() == ImageProtocol::Symbols) {
    // Drawn here rather than by the image encoder, for the part to show.
    const ImageArea area = BoundedArea(area_);
    const ImageLayout layout = LayoutPage(ImageProtocol::Symbols, area);
    if (layout.width >= 1 && layout.height >= 1) {
      out += CharArtPage(page, layout.width, layout.height, area.columns, area.rows,
                         linuxConsole_ ? ArtGlyphs::HalfBlocks : ArtGlyphs::Braille,
                         images_.Colours(), part_, &parts_);
      part_ = std::min(part_, parts_ - 1);
    }
  } else if (!blank) {
    out += images_.Encode(page, BoundedArea(area_));
  }
  out += seq::kResetAttributes;
  if (shownPage_ == nullptr) {
    shownPage_ = std::make_unique<decltype(pc::GraphicsPage::packed)>();
  }
  *shownPage_ = page.packed;
  shown_ = Shown::Page;
  shownArea_ = area_;
  shownProtocol_ = images_.Protocol();
  shownPart_ = part_;
  kittyImagesOnScreen_ = !blank && shownProtocol_ == ImageProtocol::Kitty;
}

void TerminalFrontend::Show(const pc::Machine& machine) {
  // No signal cuts a frame short.
  SessionSignalBlock block;
  std::string out;
  // Character art needs the text screen's size for the page's texts; images shrink.
  const bool artTooSmall = TooSmall() && images_.Protocol() == ImageProtocol::Symbols;
  if (machine.mode == pc::ScreenMode::Graphics && !artTooSmall) {
    ShowPage(machine.page, out);
  } else if (TooSmall()) {
    if (shown_ != Shown::Notice || !SameArea(shownArea_, area_)) {
      if (kittyImagesOnScreen_) out += seq::kKittyDeleteAll;
      kittyImagesOnScreen_ = false;
      out += SmallTerminalNotice(area_.columns, area_.rows);
      shown_ = Shown::Notice;
      shownArea_ = area_;
    }
  } else {
    part_ = 0;  // the next page, even the same one again, from its first part
    if (shown_ != Shown::Text) {
      if (kittyImagesOnScreen_) out += seq::kKittyDeleteAll;
      kittyImagesOnScreen_ = false;
      text_.Invalidate();
      shown_ = Shown::Text;
    }
    text_.Encode(machine.text, out);
  }
  if (!out.empty()) WriteAll(outFd_, out);
}

void TerminalFrontend::ScreenModeChanged(const pc::Machine& machine) {
  Show(machine);
}

pc::Key TerminalFrontend::WaitKey(const pc::Machine& machine, pc::WaitReason) {
  for (;;) {
    Show(machine);
    // While the notice stands, keys are dropped: the screen they would answer is not
    // in sight. The program goes on waiting here until the terminal is large enough.
    if (shown_ == Shown::Notice) keys_.clear();
    if (!keys_.empty()) {
      const pc::Key key = keys_.front();
      keys_.pop_front();
      // A key on a part of the page's texts that others follow shows the next part.
      if (shown_ == Shown::Page && part_ + 1 < parts_) {
        ++part_;
        continue;
      }
      return key;
    }
    const int timeout = input_.PartialTimeoutMs(NowMs());
    if (timeout == 0) {
      input_.ExpireIfDue(NowMs());
      TakeEvents();
      continue;
    }
    Pump(timeout);
  }
}

void TerminalFrontend::Bell() {
  SessionSignalBlock block;
  const char bell = static_cast<char>(seq::kBell);
  WriteAll(outFd_, std::string_view(&bell, 1));
}

}  // namespace curvatel::terminal
