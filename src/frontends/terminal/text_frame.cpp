// The text frame encoder: SGR and UTF-8 output of the text screen model, and the
// difference between two frames.
#include "frontends/terminal/text_frame.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_sequences.h"
#include "pc/cp437.h"

namespace curvatel::terminal {

namespace {

// Unchanged cells between two changes cost less to send again than a cursor movement
// (at least 6 bytes) when the gap is this short.
constexpr int kMergeGap = 4;

// The colours the terminal was last told to use, so that neighbouring cells of the same colours
// share one SGR. The -1 values match no masked cell colour, so the first cell written with a new
// pen states its colours.
struct Pen {
  int colour = -1;
  int background = -1;
};

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

void AppendCells(std::string& out, const std::array<pc::TextCell, pc::kTextColumns>& row, int first,
                 int last, ColourMode colours, Pen& pen) {
  for (int c = first; c <= last; ++c) {
    const pc::TextCell& cell = row[static_cast<size_t>(c)];
    const int colour = cell.colour & 0x0F;
    const int background = cell.background & 0x07;
    if (colour != pen.colour || background != pen.background) {
      AppendTextColours(out, static_cast<uint8_t>(colour), static_cast<uint8_t>(background),
                        colours);
      pen = {colour, background};
    }
    AppendCellCharacter(out, cell.ch);
  }
}

// The C0 codes, DEL and the C1 codes. C1 counts because a terminal may take U+009B as the start of
// a control sequence.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

// The two orders differ by swapping bits 0 and 2: blue 1 becomes 4, cyan 3 becomes 6, while 0, 2,
// 5 and 7 stay. The mask drops the brightness bit, which AppendSgr expresses by its base of 30 or
// 90.
int AnsiColourOf(int pcColour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7];
}

// Colour 12 on background 1 gives the parameters 0;91;44: 12 is bright, so 90 + 1, and the
// background is 40 + 4. The leading 0 resets first, so it has to come before the colours.
void AppendSgr(std::string& out, uint8_t colour, uint8_t background) {
  const int fg = colour & 0x0F;
  out += seq::kCsi;
  out += "0;";
  AppendNumber(out, (fg < 8 ? 30 : 90) + AnsiColourOf(fg));
  out += ';';
  AppendNumber(out, 40 + AnsiColourOf(background & 7));
  out += static_cast<char>(seq::kSgrFinal);
}

void AppendCellCharacter(std::string& out, uint8_t cp437) {
  const char32_t c = pc::Cp437ToUnicode(cp437);
  if (cp437 == 0 || c == 0) {
    // A blank still takes up its column; writing nothing would shift the rest of the run to the
    // left.
    out += ' ';
  } else if (IsControl(c) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    out += '?';
  } else {
    pc::AppendUtf8(out, c);
  }
}

// The sequence wants the row before the column, the reverse of the parameters here.
void AppendCursorTo(std::string& out, int column, int row) {
  out += seq::kCsi;
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += static_cast<char>(seq::kCursorPositionFinal);
}

void TextFrameEncoder::Encode(const pc::TextScreen& screen, std::string& out) {
  Pen pen;
  const bool full = !valid_;
  bool wrote = false;
  if (full) {
    out += seq::kPageBackground;
    out += seq::kClearScreen;
    wrote = true;
  }
  for (int r = 0; r < pc::kTextRows; ++r) {
    const auto& row = screen.cells[static_cast<size_t>(r)];
    const auto& shown = shown_[static_cast<size_t>(r)];
    int c = 0;
    while (c < pc::kTextColumns) {
      if (!full && row[static_cast<size_t>(c)] == shown[static_cast<size_t>(c)]) {
        ++c;
        continue;
      }
      // A run of changes, swallowing short stretches of unchanged cells.
      int last = c;
      int scan = c + 1;
      while (scan < pc::kTextColumns) {
        if (full || !(row[static_cast<size_t>(scan)] == shown[static_cast<size_t>(scan)])) {
          last = scan;
        } else if (scan - last > kMergeGap) {
          break;
        }
        ++scan;
      }
      AppendCursorTo(out, c + 1, r + 1);
      AppendCells(out, row, c, last, colours_, pen);
      wrote = true;
      c = last + 1;
    }
  }
  const int column =
      screen.cursorColumn < 1 || screen.cursorColumn > pc::kTextColumns ? 1 : screen.cursorColumn;
  const int row = screen.cursorRow < 1 || screen.cursorRow > pc::kTextRows ? 1 : screen.cursorRow;
  if (wrote || column != cursorColumn_ || row != cursorRow_) {
    AppendCursorTo(out, column, row);
    if (full) out += seq::kShowCursor;
  }
  shown_ = screen.cells;
  cursorColumn_ = column;
  cursorRow_ = row;
  valid_ = true;
}

std::string SmallTerminalNotice(int columns, int rows) {
  // kGlue holds a size or a command together on one line; it is shown as a blank. Each
  // '\n' starts a paragraph; the first says what is needed, so that it is the one seen
  // in a very small window.
  constexpr char kGlue = '\x1f';
  std::ostringstream text;
  text << "Curvatel ha bisogno di un terminale di almeno " << pc::kTextColumns << kGlue << "x"
       << kGlue << pc::kTextRows << " caratteri; questo ne ha " << columns << kGlue << "x" << kGlue
       << rows
       << ". Ingrandisci la finestra (trascinandone un bordo o massimizzandola) oppure "
          "rimpicciolisci il carattere del terminale: il programma riprende da dove era.\n"
          "xterm: avvialo con xterm\x1f-geometry\x1f"
          "80x25, oppure permettigli di ingrandirsi da solo: "
          "xterm\x1f-xrm\x1f'XTerm*allowWindowOps:\x1ftrue' (o quella riga in ~/.Xresources).\n"
          "kitty: avvialo con kitty\x1f-o\x1fremember_window_size=no "
          "-o\x1finitial_window_width=80c -o\x1finitial_window_height=25c.\n"
          "tmux: la sua barra di stato prende una riga; toglila con tmux\x1fset\x1fstatus\x1foff "
          "oppure ingrandisci di una riga il terminale che contiene tmux.";
  // Word-wrapped into the terminal, paragraph by paragraph, as many lines as fit.
  std::vector<std::string> lines;
  std::string line;
  std::istringstream paragraphs(text.str());
  std::string paragraph;
  const size_t width = columns < 1 ? 1 : static_cast<size_t>(columns);
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word;
    while (words >> word) {
      while (word.size() > width) {
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        lines.push_back(word.substr(0, width));
        word.erase(0, width);
      }
      if (word.empty()) continue;
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(std::move(line));
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
  }

  // Light grey on the screen's black, the whole window cleared to it.
  std::string out;
  AppendSgr(out, 7, 0);
  out += seq::kClearScreen;
  out += seq::kHideCursor;
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i) {
    AppendCursorTo(out, 1, static_cast<int>(i) + 1);
    for (const char c : lines[i]) out += c == kGlue ? ' ' : c;
  }
  return out;
}

}  // namespace curvatel::terminal
