// Which of the terminal's answers the front-end takes. An answer is taken only while
// the front-end waits for it: it sent the query (terminal_sequences.h) less than
// kAnswerTimeoutMs ago and has not had its answer yet. Its numbers must also be sane:
// a cell of kMinCellPixels to kMaxCellPixels each way, a text area or a sixel limit of
// at most kMaxWindowPixels each way. Everything else of an answer's form (typed,
// pasted, late, a second copy, absurd numbers) is dropped, as any unknown sequence is.
//
// The same bounds check the pixel size the kernel reports with the window size.
#pragma once

#include <array>
#include <cstdint>

#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/page_image.h"

namespace curvatel::terminal {

enum class Query : uint8_t {
  CellPixels,
  TextAreaPixels,
  SixelGeometry,
  DirectColour,
  DeviceAttributes
};

// How long after a query its answer is still taken.
inline constexpr int kAnswerTimeoutMs = 1000;
inline constexpr int kMinCellPixels = 1;
inline constexpr int kMaxCellPixels = 64;
inline constexpr int kMaxWindowPixels = 16384;

// The largest sixel image assumed until the terminal says (and where it answers the
// query with a failure): the window's pixels, which the layout never exceeds, for the
// terminals known to show sixel images as large as their windows (mlterm, foot,
// WezTerm, by TERM, TERM_PROGRAM or their own variables); 1000 x 1000, xterm's default
// limit, for every other. envp as for the front-end.
int AssumedSixelLimit(const char* const* envp);

bool SaneCellPixels(long width, long height);
bool SaneWindowPixels(long width, long height);

class QueryTracker {
 public:
  // The query was sent at nowMs (steady clock, milliseconds).
  void Sent(Query query, long long nowMs);
  bool Waiting(Query query, long long nowMs) const;
  // Whether this answer-form event (not a key) is taken. Any answer to an awaited
  // query ends the wait for it, taken or not; the device attributes answer, asked
  // last, ends every wait, since the terminal answers in the order asked.
  bool Take(const InputEvent& event, long long nowMs);

 private:
  // When the wait for each query ends; 0 when not waiting.
  std::array<long long, 5> deadlineMs_{};
};

// The window size the kernel reports: columns and rows (at least 1 each) into the area,
// and the cell size when the pixel size is sane. True when the cell size was taken.
bool ApplyWindowSize(int columns, int rows, int pixelsWide, int pixelsHigh, ImageArea& area);
// A taken answer into the area: the cell size (unless kernelCell: the kernel's is
// kept), from the cell report or from the text area over its cells when that is sane;
// the sixel limit. True when the area changed; device attributes change none.
bool ApplyAnswer(const InputEvent& answer, bool kernelCell, ImageArea& area);

}  // namespace curvatel::terminal
