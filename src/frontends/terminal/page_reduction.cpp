// The page averaged, then its colours chosen and each pixel given the nearest of them.
#include "frontends/terminal/page_reduction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "frontends/picture/picture_scaling.h"

namespace curvatel::terminal {
namespace {

struct Shade {
  uint32_t rgb = 0;       // 0xRRGGBB
  uint32_t count = 0;     // pixels of this colour
  uint32_t nearest = 0;   // index into the palette
  uint64_t distance = 0;  // squared, to that palette colour
};

uint64_t Distance(uint32_t a, uint32_t b) {
  const int dr = static_cast<int>(a >> 16 & 0xFF) - static_cast<int>(b >> 16 & 0xFF);
  const int dg = static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF);
  const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return static_cast<uint64_t>(dr * dr + dg * dg + db * db);
}

uint32_t Packed(const pc::Rgb& c) {
  return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

bool IsPageColour(const pc::Rgb& c) {
  return std::any_of(pc::kPalette.begin(), pc::kPalette.end(),
                     [&](const pc::Rgb& p) { return p.r == c.r && p.g == c.g && p.b == c.b; });
}

// A few rounds of Lloyd's refinement: each palette colour that is not one of the page's
// own moves to the mean of the colours it serves (weighted by their pixels), then each
// colour is served by its nearest again. The page's colours stay exact, so that the
// page's plain areas keep them.
void Refine(std::vector<Shade>& shades, std::vector<pc::Rgb>& palette) {
  constexpr int kRounds = 3;
  std::vector<bool> pinned(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) pinned[i] = IsPageColour(palette[i]);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::array<uint64_t, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (const Shade& s : shades) {
      auto& sum = sums[s.nearest];
      sum[0] += uint64_t{s.rgb >> 16 & 0xFF} * s.count;
      sum[1] += uint64_t{s.rgb >> 8 & 0xFF} * s.count;
      sum[2] += uint64_t{s.rgb & 0xFF} * s.count;
      sum[3] += s.count;
    }
    bool moved = false;
    for (size_t i = 0; i < palette.size(); ++i) {
      if (pinned[i] || sums[i][3] == 0) continue;
      const auto mean = [&](int c) {
        return static_cast<uint8_t>((sums[i][c] + sums[i][3] / 2) / sums[i][3]);
      };
      const pc::Rgb next{mean(0), mean(1), mean(2)};
      moved = moved || Packed(next) != Packed(palette[i]);
      palette[i] = next;
    }
    if (!moved) return;
    for (Shade& s : shades) {
      s.distance = Distance(s.rgb, Packed(palette[0]));
      s.nearest = 0;
      for (uint32_t i = 1; i < palette.size(); ++i) {
        const uint64_t d = Distance(s.rgb, Packed(palette[i]));
        if (d < s.distance) {
          s.distance = d;
          s.nearest = i;
        }
      }
    }
  }
}

// Only the background itself is shown in the background's colour (the palette's first,
// the image's most common): a shade of anything drawn over it takes the nearest of the
// other colours, so that no line, dot or stroke of text thinner than an image pixel is
// lost in it.
void KeepOffTheBackground(std::vector<Shade>& shades, const std::vector<pc::Rgb>& palette) {
  const uint32_t background = Packed(palette[0]);
  for (Shade& s : shades) {
    if (s.nearest != 0 || s.rgb == background || palette.size() < 2) continue;
    s.distance = UINT64_MAX;
    for (uint32_t i = 1; i < palette.size(); ++i) {
      const uint64_t d = Distance(s.rgb, Packed(palette[i]));
      if (d < s.distance) {
        s.distance = d;
        s.nearest = i;
      }
    }
  }
}

}  // namespace

void ReducePage(const pc::GraphicsPage& page, int width, int height, int maxColours,
                ReducedPage& out) {
  const auto numbers = std::make_unique_for_overwrite<pc::PagePixels>();
  pc::UnpackPage(page, *numbers);
  std::vector<uint32_t> rgb(numbers->size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    const pc::Rgb& c = pc::kPalette[(*numbers)[i] & 0x0F];
    rgb[i] = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  }
  std::vector<uint32_t> averaged;
  picture::AverageArea(rgb.data(), pc::kPageWidth, pc::kPageHeight, width, height, averaged);

  // The image's colours and how many pixels have each.
  std::unordered_map<uint32_t, uint32_t> indexOf;
  std::vector<Shade> shades;
  std::vector<uint32_t> shadeOfPixel(averaged.size());
  for (size_t i = 0; i < averaged.size(); ++i) {
    // Most pixels are the one before them again (the background, a box's inside).
    if (i > 0 && averaged[i] == averaged[i - 1]) {
      shadeOfPixel[i] = shadeOfPixel[i - 1];
    } else {
      const auto [it, fresh] = indexOf.emplace(averaged[i], static_cast<uint32_t>(shades.size()));
      if (fresh) shades.push_back({averaged[i], 0, 0, 0});
      shadeOfPixel[i] = it->second;
    }
    ++shades[shadeOfPixel[i]].count;
  }
  out.palette.clear();
  out.colours.assign(averaged.size(), 0);
  if (shades.empty()) return;

  const auto add = [&](const Shade& chosen) {
    const uint32_t index = static_cast<uint32_t>(out.palette.size());
    out.palette.push_back({static_cast<uint8_t>(chosen.rgb >> 16),
                           static_cast<uint8_t>(chosen.rgb >> 8),
                           static_cast<uint8_t>(chosen.rgb)});
    const uint32_t value = chosen.rgb;
    for (Shade& s : shades) {
      const uint64_t d = Distance(s.rgb, value);
      if (index == 0 || d < s.distance) {
        s.distance = d;
        s.nearest = index;
      }
    }
  };
  // The page's own colours first, the most common first (the background), as far as
  // they fit: a text keeps its colour however few the shades beside it.
  const size_t limit = static_cast<size_t>(std::clamp(maxColours, 1, 256));
  std::array<uint32_t, 16> pageCount{};
  for (uint8_t n : *numbers) ++pageCount[n & 0x0F];
  std::array<int, 16> byCount{};
  for (int c = 0; c < 16; ++c) byCount[c] = c;
  std::stable_sort(byCount.begin(), byCount.end(),
                   [&](int a, int b) { return pageCount[a] > pageCount[b]; });
  for (int c : byCount) {
    if (pageCount[c] == 0 || out.palette.size() == limit) break;
    const pc::Rgb& colour = pc::kPalette[static_cast<size_t>(c)];
    add({Packed(colour), 0, 0, 0});
  }
  while (out.palette.size() < limit) {
    const Shade* worst = nullptr;
    uint64_t worstCost = 0;
    for (const Shade& s : shades) {
      const uint64_t cost = s.distance * s.count;
      if (cost > worstCost) {
        worstCost = cost;
        worst = &s;
      }
    }
    if (worst == nullptr) break;  // every colour has its own entry
    add(*worst);
  }
  Refine(shades, out.palette);
  KeepOffTheBackground(shades, out.palette);
  for (size_t i = 0; i < averaged.size(); ++i) {
    out.colours[i] = static_cast<uint8_t>(shades[shadeOfPixel[i]].nearest);
  }
}

}  // namespace curvatel::terminal
