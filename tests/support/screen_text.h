// Reading the text screen in tests: rows and cells as UTF-8 through the code page 437
// table, and their colours as hex digits. Rows and columns count from 1, as the
// console does.
#pragma once

#include <string>

#include "pc/cp437.h"
#include "pc/text_screen.h"

namespace curvatel::test {

// `length` cells from (column, row) in UTF-8, blanks kept; a cell never written (code
// 0) reads as a blank.
inline std::string CellsText(const pc::TextScreen& screen, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length && c <= pc::kTextColumns; ++c) {
    const uint8_t code = screen.cells[row - 1][c - 1].ch;
    pc::AppendUtf8(out, code == 0 ? U' ' : pc::Cp437ToUnicode(code));
  }
  return out;
}

// Row `row` in UTF-8, trailing blanks removed.
inline std::string RowText(const pc::TextScreen& screen, int row) {
  std::string out = CellsText(screen, row, 1, pc::kTextColumns);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text colours of columns from..to (inclusive) of a row, as hex digits.
inline std::string RowColours(const pc::TextScreen& screen, int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c)
    out += "0123456789abcdef"[screen.cells[row - 1][c - 1].colour & 15];
  return out;
}

}  // namespace curvatel::test
