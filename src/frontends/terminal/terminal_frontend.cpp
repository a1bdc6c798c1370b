// The terminal front-end's I/O layer: waits on the terminal and the session's wake
// descriptor, feeds the key decoder, and writes each frame in one go.
#include "frontends/terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "frontends/terminal/terminal_session.h"
#include "pc/machine.h"

namespace curvatel::terminal {

namespace {

constexpr const char* kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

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
         a.cellHeight == b.cellHeight;
}

}  // namespace

TerminalFrontend::TerminalFrontend(int inFd, int outFd, const char* const* envp)
    : inFd_(inFd),
      outFd_(outFd),
      canShowGraphics_(TerminalCanShowPages(FindTerm(envp))),
      queries_(canShowGraphics_),
      images_(envp) {
  ReadSize();
  if (images_.Protocol() == ImageProtocol::Kitty) SetSessionLeaveExtra(kKittyDeleteAll);
}

void TerminalFrontend::ReadSize() {
  winsize ws{};
  if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    area_.columns = ws.ws_col;
    area_.rows = ws.ws_row;
    ioctlPixels_ = ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row;
    if (ioctlPixels_) {
      area_.cellWidth = ws.ws_xpixel / ws.ws_col;
      area_.cellHeight = ws.ws_ypixel / ws.ws_row;
    }
  } else {
    area_.columns = pc::kTextColumns;
    area_.rows = pc::kTextRows;
    ioctlPixels_ = false;
  }
}

void TerminalFrontend::QueryTerminal() {
  if (!queries_) return;
  // The cell size (16 t) and text area size (14 t) first: a terminal answers in order,
  // and nearly every terminal answers the device attributes query (c), so its answer
  // tells that the others, if any, have come.
  std::string query = ioctlPixels_ ? "" : "\x1b[16t\x1b[14t";
  query += "\x1b[c";
  {
    SessionSignalBlock block;
    WriteAll(outFd_, query);
  }
  const long long deadline = NowMs() + kQueryTimeoutMs;
  while (!deviceAttributesSeen_) {
    const long long left = deadline - NowMs();
    if (left <= 0) break;
    Pump(static_cast<int>(left));
  }
}

void TerminalFrontend::Redraw() {
  shown_ = Shown::Nothing;
  text_.Invalidate();
}

int TerminalFrontend::PartialTimeoutMs() const {
  if (!decoder_.Partial()) return -1;
  const int limit = decoder_.LoneEscapePending() ? kEscapeTimeoutMs : kSequenceTimeoutMs;
  const long long left = partialSinceMs_ + limit - NowMs();
  return left <= 0 ? 0 : static_cast<int>(left);
}

bool TerminalFrontend::Pump(int timeoutMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {SessionWakeDescriptor(), POLLIN, 0}};
  // The flags after draining the wake descriptor: a signal from now on wakes the poll.
  bool changed = false;
  if (TakeSessionResized()) {
    ReadSize();
    if (queries_ && !ioctlPixels_) {
      SessionSignalBlock block;
      WriteAll(outFd_, "\x1b[16t");
    }
    changed = true;
  }
  if (TakeSessionResumed()) changed = true;
  if (changed) {
    Redraw();
    return true;  // the caller shows the screen again before it waits
  }
  const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;

  char buffer[4096];
  const ssize_t n = read(inFd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) throw pc::Halt{3, "input ended"};  // the terminal is gone
  const bool wasPartial = decoder_.Partial();
  decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  if (!decoder_.Partial()) {
    partialSinceMs_ = 0;
  } else if (!wasPartial || partialSinceMs_ == 0) {
    partialSinceMs_ = NowMs();
  }
  TakeEvents();
  return true;
}

void TerminalFrontend::TakeEvents() {
  while (decoder_.HasEvent()) {
    const InputEvent event = decoder_.TakeEvent();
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
      case InputEventKind::DeviceAttributes: {
        deviceAttributesSeen_ = true;
        const ImageProtocol before = images_.Protocol();
        images_.ApplyDeviceAttributes(event.sixel);
        if (images_.Protocol() != before && shown_ == Shown::Page) Redraw();
        break;
      }
      case InputEventKind::TextAreaPixels:
      case InputEventKind::CellPixels: {
        if (ioctlPixels_) break;
        ImageArea area = area_;
        if (event.kind == InputEventKind::CellPixels) {
          area.cellWidth = event.width;
          area.cellHeight = event.height;
        } else if (event.width >= area.columns && event.height >= area.rows) {
          area.cellWidth = event.width / area.columns;
          area.cellHeight = event.height / area.rows;
        }
        if (!SameArea(area, area_)) {
          area_ = area;
          if (shown_ == Shown::Page) Redraw();
        }
        break;
      }
    }
  }
}

void TerminalFrontend::ShowPage(const pc::GraphicsPage& page, std::string& out) {
  const bool same = shown_ == Shown::Page && shownPage_ != nullptr && *shownPage_ == page.pixels &&
                    SameArea(shownArea_, area_) && shownProtocol_ == images_.Protocol();
  if (same) return;
  if (kittyImagesOnScreen_) out += kKittyDeleteAll;
  // The page's black around the image, and no cursor over it.
  out += "\x1b[?25l\x1b[0;40m\x1b[2J";
  // A page just cleared is that black already: no image needed.
  const bool blank = std::all_of(page.pixels.begin(), page.pixels.end(),
                                 [](uint8_t colour) { return colour == 0; });
  if (!blank) out += images_.Encode(page, area_);
  out += "\x1b[0m";
  if (shownPage_ == nullptr) {
    shownPage_ = std::make_unique<std::array<uint8_t, pc::kPageWidth * pc::kPageHeight>>();
  }
  *shownPage_ = page.pixels;
  shown_ = Shown::Page;
  shownArea_ = area_;
  shownProtocol_ = images_.Protocol();
  kittyImagesOnScreen_ = !blank && shownProtocol_ == ImageProtocol::Kitty;
}

void TerminalFrontend::Show(const pc::Machine& machine) {
  // No signal cuts a frame short, and chafa's threads start with these blocked.
  SessionSignalBlock block;
  std::string out;
  if (machine.mode == pc::ScreenMode::Graphics) {
    ShowPage(machine.page, out);
  } else if (area_.columns < pc::kTextColumns || area_.rows < pc::kTextRows) {
    if (shown_ != Shown::Notice || !SameArea(shownArea_, area_)) {
      if (kittyImagesOnScreen_) out += kKittyDeleteAll;
      kittyImagesOnScreen_ = false;
      out += SmallTerminalNotice(area_.columns, area_.rows);
      shown_ = Shown::Notice;
      shownArea_ = area_;
    }
  } else {
    if (shown_ != Shown::Text) {
      if (kittyImagesOnScreen_) out += kKittyDeleteAll;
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
    if (!keys_.empty()) {
      const pc::Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    const int timeout = PartialTimeoutMs();
    if (timeout == 0) {
      decoder_.Expire();
      partialSinceMs_ = 0;
      TakeEvents();
      continue;
    }
    Pump(timeout);
  }
}

void TerminalFrontend::Bell() {
  SessionSignalBlock block;
  WriteAll(outFd_, "\x07");
}

}  // namespace curvatel::terminal
