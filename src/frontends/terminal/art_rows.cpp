// The choice of the character art's rows: the boxes of the page's texts found from its
// pixels, then a weight for every page row, raised over the inside of each box that
// needs more rows than its share, until every box that can be given its rows has them.
#include "frontends/terminal/art_rows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "frontends/terminal/text_overlay.h"

namespace curvatel::terminal {

namespace {

constexpr int kGlyph = 8;  // the page's font is 8 x 8 pixels
constexpr int kPrefixWidth = pc::kPageWidth + 1;
// Rounds of raising the weights of the boxes short of rows; each round gives every
// such box about the share it lacks, so a few rounds settle it.
constexpr int kRounds = 24;
// What a box is given beyond its lines, in rows (GiveRows).
constexpr double kRowSpare = 1.05;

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

// Rows from weights: row r starts at the first page row where the weights before it
// reach r / rows of their sum.
ArtRows RowsFromWeights(const std::vector<double>& weights, int rows) {
  double total = 0;
  for (const double w : weights) total += w;
  ArtRows out;
  out.top.assign(static_cast<size_t>(rows) + 1, pc::kPageHeight);
  out.top[0] = 0;
  double sum = 0;
  int next = 1;
  for (int y = 0; y < pc::kPageHeight && next < rows; ++y) {
    // Page row y starts at sum; it begins every row whose start it has passed.
    while (next < rows && sum * rows >= next * total - 1e-9)
      out.top[static_cast<size_t>(next++)] = y;
    sum += weights[static_cast<size_t>(y)];
  }
  return out;
}

struct BoxNeed {
  TextBox box;
  int lines = 0;
};

// The rows strictly between a box's borders (the art's last row and beyond counting as
// the place of a border that is not there).
int RowsInside(const ArtRows& rows, const TextBox& box) {
  const int top = box.above < 0 ? -1 : rows.RowOf(box.above);
  const int bottom = box.below >= pc::kPageHeight ? rows.Count() : rows.RowOf(box.below);
  return bottom - top - 1;
}

// Weights that give each box of `needs` its rows, if some rounds find them. A box of n
// lines is given the weight of n + 1 rows inside its borders: an interval that long
// holds n whole rows wherever the rows begin.
bool GiveRows(const std::vector<BoxNeed>& needs, int rows, std::vector<double>& weights,
              ArtRows& out) {
  std::vector<double> extra(needs.size(), 0.0);
  for (int round = 0;; ++round) {
    weights.assign(pc::kPageHeight, 1.0);
    for (size_t i = 0; i < needs.size(); ++i) {
      const int from = std::max(0, needs[i].box.above + 1);
      const int to = std::min(pc::kPageHeight, needs[i].box.below);
      for (int y = from; y < to; ++y) weights[static_cast<size_t>(y)] += extra[i];
    }
    out = RowsFromWeights(weights, rows);
    double total = 0;
    for (const double w : weights) total += w;
    bool someShort = false;
    for (size_t i = 0; i < needs.size(); ++i) {
      if (RowsInside(out, needs[i].box) >= needs[i].lines) continue;
      someShort = true;
      const int from = std::max(0, needs[i].box.above + 1);
      const int to = std::min(pc::kPageHeight, needs[i].box.below);
      const double want = needs[i].lines + kRowSpare;
      if (to <= from || want >= rows) return false;
      double inside = 0;
      for (int y = from; y < to; ++y) inside += weights[static_cast<size_t>(y)];
      // The weight e added to each of its pixel rows that makes the box's share want
      // rows: (inside + e L) rows = want (total + e L).
      const double length = to - from;
      extra[i] += std::max(0.0, (want * total - inside * rows) / (length * (rows - want)));
    }
    if (!someShort) return true;
    if (round == kRounds) return false;
  }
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

std::vector<TextBox> FindTextBoxes(const pc::GraphicsPage& page, const pc::PagePixels& pixels) {
  std::vector<TextBox> boxes(page.texts.size());
  std::vector<uint16_t> sums;
  for (size_t t = 0; t < page.texts.size(); ++t) {
    const pc::DrawnText& text = page.texts[t];
    const VisibleRun run = VisibleCharacters(text);
    if (run.last < run.first) continue;
    if (sums.empty()) sums = LitSums(pixels);
    const int x0 = std::max(0, text.x + kGlyph * run.first);
    const int x1 = std::min(pc::kPageWidth, text.x + kGlyph * (run.last + 1));
    TextBox& box = boxes[t];
    for (int y = std::min(text.y - 1, pc::kPageHeight - 1); y >= 0; --y) {
      if (BorderAt(sums, y, x0, x1)) {
        box.above = y;
        break;
      }
    }
    for (int y = std::max(0, text.y + kGlyph); y < pc::kPageHeight; ++y) {
      if (BorderAt(sums, y, x0, x1)) {
        box.below = y;
        break;
      }
    }
  }
  return boxes;
}

int LinesInBox(const pc::GraphicsPage& page, const std::vector<TextBox>& boxes,
               const TextBox& box) {
  std::set<int> heights;
  for (size_t t = 0; t < page.texts.size() && t < boxes.size(); ++t) {
    if (boxes[t] == box && VisibleCharacters(page.texts[t]).last >= 0) {
      heights.insert(page.texts[t].y);
    }
  }
  return static_cast<int>(heights.size());
}

ArtRows ChooseArtRows(const pc::GraphicsPage& page, const std::vector<TextBox>& boxes, int rows) {
  rows = std::max(rows, 1);
  std::map<std::pair<int, int>, BoxNeed> found;
  for (size_t t = 0; t < page.texts.size() && t < boxes.size(); ++t) {
    if (VisibleCharacters(page.texts[t]).last < 0) continue;
    const TextBox& box = boxes[t];
    found[{box.above, box.below}] = {box, LinesInBox(page, boxes, box)};
  }
  // The boxes with the fewest lines first (the results panel before the long list):
  // each is given its rows if it can be together with those before it.
  std::vector<BoxNeed> all;
  for (const auto& [key, need] : found) all.push_back(need);
  std::stable_sort(all.begin(), all.end(),
                   [](const BoxNeed& a, const BoxNeed& b) { return a.lines < b.lines; });
  std::vector<BoxNeed> given;
  std::vector<double> weights;
  ArtRows best = EvenArtRows(rows);
  for (const BoxNeed& need : all) {
    given.push_back(need);
    ArtRows tried;
    if (GiveRows(given, rows, weights, tried)) {
      best = tried;
    } else {
      given.pop_back();
    }
  }
  return best;
}

}  // namespace curvatel::terminal
