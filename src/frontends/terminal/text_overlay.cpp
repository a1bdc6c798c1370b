// Placement of the page's texts over the character art.
#include "frontends/terminal/text_overlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pc/fonts.h"

namespace curvatel::terminal {

namespace {

constexpr int kGlyph = 8;  // the page's font is 8 x 8 pixels
constexpr uint8_t kNoticeColour = 7;
// Lines of a list at most this far apart go on consecutive rows (a list's lines are 12
// pixels apart).
constexpr int kListStep = 2 * kGlyph;

// Expects columns within the canvas. A length of 0 or less counts as free, so PlaceTexts tests the
// length first.
bool RowFree(const ArtCanvas& canvas, int row, int column, int length) {
  for (int c = column; c < column + length; ++c) {
    if (canvas.At(c, row).kind == ArtCellKind::Text) return false;
  }
  return true;
}

void WriteText(ArtCanvas& canvas, int row, int column, std::string_view text, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    canvas.At(column + static_cast<int>(i), row) = {ArtCellKind::Text,
                                                    static_cast<uint8_t>(text[i]), colour};
  }
}

// A text on its way to a row: its place in page.texts, its box, where it goes.
struct Placing {
  size_t text = 0;
  TextBox box;
  int column = 0;
  int length = 0;
  int first = 0;  // its first character shown
  int row = 0;
  int bottom = 0;  // the lowest row it may be pushed down to
  bool shown = true;
};

bool Overlap(const Placing& a, const Placing& b) {
  return a.column < b.column + b.length && b.column < a.column + a.length;
}

// Rows for a box's texts (group: top first) between top and bottom: each on its own
// row, below the texts above it in the same cells, a list's next line on the next row,
// moved up where the last would pass the bottom. False when they do not fit.
bool LayOutBox(const pc::GraphicsPage& page, std::vector<Placing>& placing,
               const std::vector<size_t>& group, int top, int bottom) {
  if (bottom < top) return false;
  auto y = [&](size_t g) { return page.texts[placing[group[g]].text].y; };
  for (size_t g = 0; g < group.size(); ++g) {
    Placing& p = placing[group[g]];
    p.bottom = bottom;
    int lowest = top;  // below every text above it in the same cells
    int nearest = -1;  // the nearest of those
    for (size_t h = 0; h < g; ++h) {
      const Placing& q = placing[group[h]];
      if (!Overlap(p, q)) continue;
      lowest = std::max(lowest, q.row + 1);
      if (nearest < 0 || y(h) >= y(static_cast<size_t>(nearest))) nearest = static_cast<int>(h);
    }
    const bool nextLine = nearest >= 0 && y(g) - y(static_cast<size_t>(nearest)) <= kListStep;
    const int row = nextLine ? lowest : std::max(std::clamp(p.row, top, bottom), lowest);
    p.row = row;
  }
  for (size_t g = group.size(); g-- > 0;) {
    Placing& p = placing[group[g]];
    int limit = bottom;
    for (size_t h = g + 1; h < group.size(); ++h) {
      if (Overlap(p, placing[group[h]])) limit = std::min(limit, placing[group[h]].row - 1);
    }
    p.row = std::min(p.row, limit);
  }
  for (const size_t i : group) {
    if (placing[i].row < top) return false;
  }
  return true;
}

// The rows inside a box: between those of its borders, down to the canvas's last row
// where it has no border below.
void RowsInBox(const ArtRows& rows, int lastRow, const TextBox& box, int& top, int& bottom) {
  top = box.above < 0 ? 0 : std::min(rows.RowOf(box.above) + 1, lastRow);
  bottom = box.below >= pc::kPageHeight ? lastRow : std::min(rows.RowOf(box.below) - 1, lastRow);
}

}  // namespace

// With x = -12 and four characters, the left edges are -12, -4, 4 and 12: the first is wholly off
// the page, the second shows in part, so the run is 1 to 3.
VisibleRun VisibleCharacters(const pc::DrawnText& text) {
  VisibleRun run;
  if (text.y <= -kGlyph || text.y >= pc::kPageHeight) return run;
  const int count = static_cast<int>(text.text.size());
  for (int i = 0; i < count; ++i) {
    const int left = text.x + kGlyph * i;
    if (left >= pc::kPageWidth) break;
    if (left <= -kGlyph) continue;
    // The empty run (last before first) means that no character has been found yet, so first is
    // set just once.
    if (run.last < run.first) run.first = i;
    run.last = i;
  }
  return run;
}

void RemoveTextInk(const pc::GraphicsPage& page, pc::PagePixels& pixels) {
  for (const pc::DrawnText& text : page.texts) {
    const VisibleRun run = VisibleCharacters(text);
    const uint8_t colour = text.colour & 0x0F;
    for (int i = run.first; i <= run.last; ++i) {
      // Through uint8_t, since a plain char may be negative from 0x80 up and would index before
      // the table.
      const auto& glyph = pc::kFont8x8[static_cast<uint8_t>(text.text[static_cast<size_t>(i)])];
      const int left = text.x + kGlyph * i;
      for (int row = 0; row < kGlyph; ++row) {
        const int y = text.y + row;
        if (y < 0 || y >= pc::kPageHeight) continue;
        for (int bit = 0; bit < kGlyph; ++bit) {
          const int x = left + bit;
          // The top bit is the leftmost dot. Each pixel is checked against the page because a
          // glyph in the run may lie partly outside it.
          if (x < 0 || x >= pc::kPageWidth || (glyph[row] & (0x80 >> bit)) == 0) continue;
          uint8_t& pixel = pixels[static_cast<size_t>(y) * pc::kPageWidth + x];
          // Only a pixel still in the text's colour is cleared; one that something drawn later has
          // recoloured remains part of the art.
          if ((pixel & 0x0F) == colour) pixel = 0;
        }
      }
    }
  }
}

PlacedTexts PlaceTexts(const pc::GraphicsPage& page, const std::vector<TextBox>& boxes,
                       int artColumns, const ArtRows& rows, ArtCanvas& canvas, int part) {
  artColumns = std::clamp(artColumns, 1, canvas.Columns());
  const int lastRow = canvas.Rows() - 1;
  std::vector<Placing> placing;
  for (size_t t = 0; t < page.texts.size(); ++t) {
    const pc::DrawnText& text = page.texts[t];
    const VisibleRun run = VisibleCharacters(text);
    if (run.last < run.first) continue;
    // The cell under the middle of the first character shown.
    const int middleX = std::clamp(text.x + kGlyph * run.first + kGlyph / 2, 0, pc::kPageWidth - 1);
    const int middleY = std::clamp(text.y + kGlyph / 2, 0, pc::kPageHeight - 1);
    Placing p;
    p.text = t;
    p.box = t < boxes.size() ? boxes[t] : TextBox{};
    p.column = middleX * artColumns / pc::kPageWidth;
    p.length = std::min(run.last - run.first + 1, canvas.Columns() - p.column);
    p.first = run.first;
    p.row = std::min(rows.RowOf(middleY), lastRow);
    placing.push_back(p);
  }

  // Each box's texts, top first, on rows inside it.
  PlacedTexts placed;
  std::vector<bool> done(placing.size(), false);
  for (size_t start = 0; start < placing.size(); ++start) {
    if (done[start]) continue;
    std::vector<size_t> group;
    for (size_t i = start; i < placing.size(); ++i) {
      if (!done[i] && placing[i].box == placing[start].box) {
        group.push_back(i);
        done[i] = true;
      }
    }
    std::stable_sort(group.begin(), group.end(), [&](size_t a, size_t b) {
      return page.texts[placing[a].text].y < page.texts[placing[b].text].y;
    });
    int top = 0;
    int bottom = 0;
    RowsInBox(rows, lastRow, placing[start].box, top, bottom);
    if (LayOutBox(page, placing, group, top, bottom)) continue;
    // In parts: the box's lines (its texts' distinct heights) as many at a time as it has
    // rows, the canvas's last row kept for the notice.
    if (bottom == lastRow) --bottom;
    const int room = std::max(bottom - top + 1, 1);
    std::vector<int> line(group.size(), 0);
    for (size_t g = 1; g < group.size(); ++g) {
      const bool same =
          page.texts[placing[group[g]].text].y == page.texts[placing[group[g - 1]].text].y;
      line[g] = line[g - 1] + (same ? 0 : 1);
    }
    const int parts = line.back() / room + 1;
    placed.parts = std::max(placed.parts, parts);
    const int shown = std::clamp(part, 0, parts - 1);
    for (size_t g = 0; g < group.size(); ++g) {
      Placing& p = placing[group[g]];
      p.shown = line[g] / room == shown;
      p.row = top + line[g] % room;
      p.bottom = bottom;
    }
  }

  int onLastRow = 0;
  for (const Placing& p : placing) {
    if (!p.shown) continue;
    const pc::DrawnText& text = page.texts[p.text];
    int row = p.row;
    int length = p.length;
    const int last = std::max(p.bottom, row);
    while (row <= last) {
      // The bottom-right cell stays empty: a character there makes some terminals scroll.
      if (row == lastRow) length = std::min(length, canvas.Columns() - 1 - p.column);
      if (length > 0 && RowFree(canvas, row, p.column, length)) break;
      ++row;
    }
    if (row > last) {
      ++placed.hidden;
      continue;
    }
    if (row == lastRow) ++onLastRow;
    WriteText(canvas, row, p.column,
              std::string_view(text.text).substr(static_cast<size_t>(p.first),
                                                 static_cast<size_t>(length)),
              text.colour & 0x0F);
  }
  std::string notice;
  if (placed.parts > 1 && part < placed.parts - 1) {
    notice = NextPartNotice(part, placed.parts);
  } else if (placed.hidden > 0) {
    // The notice takes the last row from the texts there.
    placed.hidden += onLastRow;
    notice = HiddenLinesNotice(placed.hidden);
  }
  if (notice.empty()) return placed;
  for (int c = 0; c < canvas.Columns(); ++c) canvas.At(c, lastRow) = {};
  const size_t length = std::min(notice.size(), static_cast<size_t>(canvas.Columns() - 1));
  WriteText(canvas, lastRow, 0, std::string_view(notice).substr(0, length), kNoticeColour);
  return placed;
}

std::string NextPartNotice(int part, int parts) {
  return "Batti un tasto per il seguito (" + std::to_string(part + 1) + " di " +
         std::to_string(parts) + ")";
}

std::string HiddenLinesNotice(int hidden) {
  // "più" with ù as code page 437 has it.
  const std::string count = std::to_string(hidden);
  // The space after \x97 ends the escape; a hexadecimal digit there would be read as part of it.
  return hidden == 1 ? count + " riga non mostrata: una finestra pi\x97 alta la mostra"
                     : count + " righe non mostrate: una finestra pi\x97 alta le mostra";
}

}  // namespace curvatel::terminal
