// Placement of the page's texts over the character art.
#include "frontends/terminal/text_overlay.h"

#include <algorithm>

#include "pc/fonts.h"

namespace curvatel::terminal {

namespace {

// Finds which characters of each drawn text the page shows, blacks out their pixels, and prints
// the same characters into canvas cells. VisibleCharacters serves both steps, so they agree on
// what is cut off. Placement follows the page's list order and reads the canvas itself to see
// which cells earlier texts hold. Texts that find no row are only counted, and the count becomes a
// notice on the last row.
constexpr int kGlyph = 8;  // the page's font is 8 x 8 pixels
constexpr uint8_t kNoticeColour = 7;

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

int PlaceTexts(const pc::GraphicsPage& page, int artColumns, const ArtRows& rows,
               ArtCanvas& canvas) {
  // The canvas needs at least one column here, as clamp requires its upper bound not to be below
  // the lower.
  artColumns = std::clamp(artColumns, 1, canvas.Columns());
  const int lastRow = canvas.Rows() - 1;
  int hidden = 0;
  int onLastRow = 0;
  for (const pc::DrawnText& text : page.texts) {
    const VisibleRun run = VisibleCharacters(text);
    if (run.last < run.first) continue;
    // The cell under the middle of the first character shown.
    const int middleX = std::clamp(text.x + kGlyph * run.first + kGlyph / 2, 0, pc::kPageWidth - 1);
    const int middleY = std::clamp(text.y + kGlyph / 2, 0, pc::kPageHeight - 1);
    // Half way across the page with 80 art columns gives column 40. As middleX stays below the
    // page width, the column is inside the canvas and the length below starts at 1 or more.
    const int column = middleX * artColumns / pc::kPageWidth;
    int row = std::min(rows.RowOf(middleY), lastRow);
    int length = std::min(run.last - run.first + 1, canvas.Columns() - column);
    while (row <= lastRow) {
      // The bottom-right cell stays empty: a character there makes some terminals scroll.
      if (row == lastRow) length = std::min(length, canvas.Columns() - 1 - column);
      if (length > 0 && RowFree(canvas, row, column, length)) break;
      ++row;
    }
    // Reached when every row from the wanted one down was taken, or the last had no cell to spare.
    if (row > lastRow) {
      ++hidden;
      continue;
    }
    // Counted in case the notice later takes this row: two texts without a row and one placed here
    // make a notice of three.
    if (row == lastRow) ++onLastRow;
    WriteText(canvas, row, column,
              std::string_view(text.text).substr(static_cast<size_t>(run.first),
                                                 static_cast<size_t>(length)),
              text.colour & 0x0F);
  }
  if (hidden == 0) return 0;
  // The notice takes the last row from the texts there.
  hidden += onLastRow;
  for (int c = 0; c < canvas.Columns(); ++c) canvas.At(c, lastRow) = {};
  const std::string notice = HiddenLinesNotice(hidden);
  // One cell short of the width, to keep the bottom-right cell empty for the notice too.
  const size_t length = std::min(notice.size(), static_cast<size_t>(canvas.Columns() - 1));
  WriteText(canvas, lastRow, 0, std::string_view(notice).substr(0, length), kNoticeColour);
  return hidden;
}

std::string HiddenLinesNotice(int hidden) {
  // "più" with ù as code page 437 has it.
  const std::string count = std::to_string(hidden);
  // The space after \x97 ends the escape; a hexadecimal digit there would be read as part of it.
  return hidden == 1 ? count + " riga non mostrata: una finestra pi\x97 alta la mostra"
                     : count + " righe non mostrate: una finestra pi\x97 alta le mostra";
}

}  // namespace curvatel::terminal
