// The choice of the character art's rows: the page's texts and the borders next to them
// as marks down the page, each mark's place in rows found in one pass from the top,
// and the spread of the rest searched for so that the page fills the rows.
#include "frontends/terminal/art_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontends/terminal/text_overlay.h"

namespace curvatel::terminal {

namespace {

constexpr int kGlyph = 8;  // the page's font is 8 x 8 pixels
// How far above and below a text the border of its box is looked for.
constexpr int kBorderReach = 64;
// A text or border at most this far below a text (or a text this far below a border)
// is close to it: a list's next line, the border right around a box's texts.
constexpr int kCloseReach = 4 * kGlyph;
constexpr int kPrefixWidth = pc::kPageWidth + 1;
// Places are searched for as real numbers: one this close below a whole row is on it.
constexpr double kSlack = 1e-6;

int WholeRow(double place) {
  return static_cast<int>(std::floor(place + kSlack));
}

// Something that needs a row of its own apart from what is above and below it in the
// same cells: a text (at the middle of its characters) or a border line.
struct Mark {
  int y = 0;
  int first = 0;  // cells
  int last = 0;
  bool text = false;
  int level = 0;   // index of its y among the marks' distinct ys, top first
  int above = -1;  // the nearest mark above in the same cells, or -1
  // Close below the mark above it, and a text or a border right after a text: on the
  // next row, as lines of a list, and a box's border right under its last line.
  bool close = false;
};

// Lit pixels of each page row, as prefix sums: row y from x0 to x1 - 1 has
// sums[y * kPrefixWidth + x1] - sums[y * kPrefixWidth + x0].
std::vector<uint16_t> LitSums(const pc::PagePixels& pixels) {
  std::vector<uint16_t> sums(static_cast<size_t>(kPrefixWidth) * pc::kPageHeight);
  for (int y = 0; y < pc::kPageHeight; ++y) {
    const uint8_t* line = pixels.data() + static_cast<size_t>(y) * pc::kPageWidth;
    uint16_t* out = sums.data() + static_cast<size_t>(y) * kPrefixWidth;
    uint16_t sum = 0;
    out[0] = 0;
    for (int x = 0; x < pc::kPageWidth; ++x) {
      sum = static_cast<uint16_t>(sum + ((line[x] & 0x0F) != 0));
      out[x + 1] = sum;
    }
  }
  return sums;
}

// A border across page pixels x0 to x1 - 1 of row y: at least half of them lit.
bool BorderAt(const std::vector<uint16_t>& sums, int y, int x0, int x1) {
  const size_t at = static_cast<size_t>(y) * kPrefixWidth;
  return 2 * (sums[at + static_cast<size_t>(x1)] - sums[at + static_cast<size_t>(x0)]) >= x1 - x0;
}

// Where the marks fall, in rows as real numbers (a mark's row is the whole part), when
// the page between marks takes `spread` rows a pixel; returns the rows the whole page
// takes. levels holds the distinct ys; u receives each level's place.
double Sweep(const std::vector<Mark>& marks, const std::vector<int>& levels, double spread,
             std::vector<double>& u) {
  u.assign(levels.size(), 0.0);
  size_t m = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    const double base =
        k == 0 ? levels[0] * spread : u[k - 1] + (levels[k] - levels[k - 1]) * spread;
    double lo = k == 0 ? 0.0 : u[k - 1];
    double hi = std::numeric_limits<double>::infinity();
    for (; m < marks.size() && marks[m].level == static_cast<int>(k); ++m) {
      const Mark& mark = marks[m];
      if (mark.above < 0) continue;
      const double next =
          WholeRow(u[static_cast<size_t>(marks[static_cast<size_t>(mark.above)].level)]) + 1;
      lo = std::max(lo, next);
      if (mark.close) hi = std::min(hi, next);
    }
    u[k] = std::max(lo, std::min(base, hi));
  }
  return u.back() + (pc::kPageHeight - levels.back()) * spread;
}

}  // namespace

int ArtRows::RowOf(int y) const {
  y = std::clamp(y, 0, pc::kPageHeight - 1);
  const auto after = std::upper_bound(top.begin(), top.end(), y);
  return std::clamp(static_cast<int>(after - top.begin()) - 1, 0, Count() - 1);
}

ArtRows EvenArtRows(int rows) {
  rows = std::max(rows, 1);
  ArtRows out;
  out.top.resize(static_cast<size_t>(rows) + 1);
  for (int r = 0; r <= rows; ++r) out.top[static_cast<size_t>(r)] = r * pc::kPageHeight / rows;
  return out;
}

ArtRows ChooseArtRows(const pc::GraphicsPage& page, const pc::PagePixels& pixels, int columns,
                      int rows) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  std::vector<Mark> marks;
  std::vector<uint16_t> sums;
  for (const pc::DrawnText& text : page.texts) {
    const VisibleRun run = VisibleCharacters(text);
    if (run.last < run.first) continue;
    if (sums.empty()) sums = LitSums(pixels);
    const int x0 = std::max(0, text.x + kGlyph * run.first);
    const int x1 = std::min(pc::kPageWidth, text.x + kGlyph * (run.last + 1));
    const int middleX = std::clamp(text.x + kGlyph * run.first + kGlyph / 2, 0, pc::kPageWidth - 1);
    Mark mark;
    mark.first = middleX * columns / pc::kPageWidth;
    mark.last = std::min(columns - 1, mark.first + run.last - run.first);
    mark.y = std::clamp(text.y + kGlyph / 2, 0, pc::kPageHeight - 1);
    mark.text = true;
    marks.push_back(mark);
    Mark border = mark;
    border.text = false;
    for (int y = text.y - 1; y >= std::max(0, text.y - kBorderReach); --y) {
      if (y < pc::kPageHeight && BorderAt(sums, y, x0, x1)) {
        border.y = y;
        marks.push_back(border);
        break;
      }
    }
    for (int y = std::max(0, text.y + kGlyph);
         y < std::min(pc::kPageHeight, text.y + kGlyph + kBorderReach); ++y) {
      if (BorderAt(sums, y, x0, x1)) {
        border.y = y;
        marks.push_back(border);
        break;
      }
    }
  }
  if (marks.empty()) return EvenArtRows(rows);

  std::stable_sort(marks.begin(), marks.end(),
                   [](const Mark& a, const Mark& b) { return a.y < b.y; });
  std::vector<int> levels;
  for (Mark& mark : marks) {
    if (levels.empty() || levels.back() != mark.y) levels.push_back(mark.y);
    mark.level = static_cast<int>(levels.size()) - 1;
  }
  for (size_t i = 0; i < marks.size(); ++i) {
    Mark& mark = marks[i];
    for (size_t j = 0; j < i; ++j) {
      const Mark& other = marks[j];
      if (other.y >= mark.y || other.last < mark.first || mark.last < other.first) continue;
      // The nearest above; at the same height a text before a border.
      if (mark.above < 0 || other.y > marks[static_cast<size_t>(mark.above)].y ||
          (other.y == marks[static_cast<size_t>(mark.above)].y && other.text)) {
        mark.above = static_cast<int>(j);
      }
    }
    if (mark.above >= 0) {
      const Mark& above = marks[static_cast<size_t>(mark.above)];
      mark.close = (mark.text || above.text) && mark.y - above.y <= kCloseReach;
    }
  }

  // The largest spread with which the page fits the rows; none fits when the marks
  // alone need more rows than there are.
  const double fits = rows;
  std::vector<double> u;
  if (Sweep(marks, levels, 0.0, u) > fits) return EvenArtRows(rows);
  double low = 0.0;
  double high = 8.0 * rows / pc::kPageHeight;
  for (int i = 0; i < 40; ++i) {
    const double middle = (low + high) / 2;
    (Sweep(marks, levels, middle, u) <= fits ? low : high) = middle;
  }
  const double spread = low;
  Sweep(marks, levels, spread, u);

  // u at every page row, linear between the marks, and each row's first page row.
  ArtRows out;
  out.top.assign(static_cast<size_t>(rows) + 1, pc::kPageHeight);
  out.top[0] = 0;
  size_t k = 0;
  int next = 1;
  for (int y = 0; y < pc::kPageHeight && next < rows; ++y) {
    while (k < levels.size() && levels[k] <= y) ++k;
    double at = 0;
    if (k == 0) {
      at = y * spread;
    } else if (k == levels.size()) {
      at = u.back() + (y - levels.back()) * spread;
    } else {
      const double t = static_cast<double>(y - levels[k - 1]) / (levels[k] - levels[k - 1]);
      at = u[k - 1] + t * (u[k] - u[k - 1]);
    }
    if (k > 0 && levels[k - 1] == y) at = u[k - 1];
    while (next < rows && WholeRow(at) >= next) out.top[static_cast<size_t>(next++)] = y;
  }
  return out;
}

}  // namespace curvatel::terminal
