// The answer checks: the wait for each query and the bounds of its numbers.
#include "frontends/terminal/terminal_queries.h"

#include <string_view>

namespace curvatel::terminal {

namespace {

// The value indexes deadlineMs_, which has five slots for the five queries; a new query needs
// another slot.
size_t Index(Query query) {
  return static_cast<size_t>(query);
}

}  // namespace

// The first matching entry decides. A TERM that matches nothing does not end the scan, so
// TERM=xterm followed by TERM_PROGRAM=WezTerm still gives kMaxWindowPixels. A null or empty envp
// gives kAssumedSixelLimit.
int AssumedSixelLimit(const char* const* envp) {
  for (; envp != nullptr && *envp != nullptr; ++envp) {
    const std::string_view entry = *envp;
    if (entry.starts_with("TERM=")) {
      const std::string_view term = entry.substr(5);
      if (term.starts_with("mlterm") || term.starts_with("foot") || term.starts_with("wezterm")) {
        return kMaxWindowPixels;
      }
    } else if (entry == "TERM_PROGRAM=WezTerm" || entry.starts_with("MLTERM=") ||
               entry.starts_with("WEZTERM_EXECUTABLE=")) {
      return kMaxWindowPixels;
    }
  }
  return kAssumedSixelLimit;
}

bool SaneCellPixels(long width, long height) {
  return width >= kMinCellPixels && width <= kMaxCellPixels && height >= kMinCellPixels &&
         height <= kMaxCellPixels;
}

bool SaneWindowPixels(long width, long height) {
  return width >= 1 && width <= kMaxWindowPixels && height >= 1 && height <= kMaxWindowPixels;
}

void QueryTracker::Sent(Query query, long long nowMs) {
  // Sending the same query again restarts its wait.
  deadlineMs_[Index(query)] = nowMs + kAnswerTimeoutMs;
}

bool QueryTracker::Waiting(Query query, long long nowMs) const {
  const long long deadline = deadlineMs_[Index(query)];
  // The deadline itself is already too late: for a query sent at 5000, an answer is taken up to
  // 5999.
  return deadline != 0 && nowMs < deadline;
}

// Maps the event to its query and checks its numbers first, but reports the result only after the
// wait has been ended.
bool QueryTracker::Take(const InputEvent& event, long long nowMs) {
  Query query = Query::DeviceAttributes;
  bool sane = true;
  switch (event.kind) {
    case InputEventKind::Key:
    case InputEventKind::Interrupt:
    case InputEventKind::Suspend:
    case InputEventKind::Refused:
      return false;
    case InputEventKind::DeviceAttributes:
      query = Query::DeviceAttributes;
      break;
    case InputEventKind::CellPixels:
      query = Query::CellPixels;
      sane = SaneCellPixels(event.width, event.height);
      break;
    case InputEventKind::TextAreaPixels:
      query = Query::TextAreaPixels;
      sane = SaneWindowPixels(event.width, event.height);
      break;
    case InputEventKind::SixelGeometry:
      query = Query::SixelGeometry;
      sane = SaneWindowPixels(event.width, event.height);
      break;
    case InputEventKind::SgrReport:
      query = Query::DirectColour;
      break;
  }
  // This must come before the waits are cleared: otherwise device attributes nobody asked for
  // would end the waits for all other answers.
  if (!Waiting(query, nowMs)) return false;
  if (query == Query::DeviceAttributes) {
    deadlineMs_.fill(0);
  } else {
    deadlineMs_[Index(query)] = 0;
  }
  return sane;
}

// Columns and rows are stored even when the result is false; the cell size then keeps its earlier
// value.
bool ApplyWindowSize(int columns, int rows, int pixelsWide, int pixelsHigh, ImageArea& area) {
  // Raising the counts to at least 1 also keeps the divisions below from dividing by zero.
  area.columns = columns < 1 ? 1 : columns;
  area.rows = rows < 1 ? 1 : rows;
  if (!SaneWindowPixels(pixelsWide, pixelsHigh) ||
      !SaneCellPixels(pixelsWide / area.columns, pixelsHigh / area.rows)) {
    return false;
  }
  // The division rounds down: 805 x 400 pixels over 80 x 25 cells gives cells of 10 x 16, with 5
  // pixels of width left over.
  area.cellWidth = pixelsWide / area.columns;
  area.cellHeight = pixelsHigh / area.rows;
  return true;
}

// Changes are made on a copy, so a refused answer leaves the area as it was.
bool ApplyAnswer(const InputEvent& answer, bool kernelCell, ImageArea& area) {
  ImageArea next = area;
  switch (answer.kind) {
    case InputEventKind::CellPixels:
      if (kernelCell || !SaneCellPixels(answer.width, answer.height)) return false;
      next.cellWidth = answer.width;
      next.cellHeight = answer.height;
      break;
    case InputEventKind::TextAreaPixels: {
      const int columns = area.columns < 1 ? 1 : area.columns;
      const int rows = area.rows < 1 ? 1 : area.rows;
      // The quotient is checked as well as the window, since a plausible window can still give an
      // impossible cell: 400 pixels over 500 columns is 0, below kMinCellPixels.
      if (kernelCell || !SaneWindowPixels(answer.width, answer.height) ||
          !SaneCellPixels(answer.width / columns, answer.height / rows)) {
        return false;
      }
      next.cellWidth = answer.width / columns;
      next.cellHeight = answer.height / rows;
      break;
    }
    case InputEventKind::SixelGeometry:
      if (!SaneWindowPixels(answer.width, answer.height)) return false;
      next.sixelLimitWidth = answer.width;
      next.sixelLimitHeight = answer.height;
      break;
    default:
      return false;
  }
  // Columns and rows are not compared because no answer alters them. An answer that repeats the
  // known values returns false.
  const bool changed = next.cellWidth != area.cellWidth || next.cellHeight != area.cellHeight ||
                       next.sixelLimitWidth != area.sixelLimitWidth ||
                       next.sixelLimitHeight != area.sixelLimitHeight;
  area = next;
  return changed;
}

}  // namespace curvatel::terminal
