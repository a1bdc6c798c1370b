// The page image encoder: layout, the choice of protocol, and the page's colour numbers
// enlarged, or the page averaged and put in a palette (page_reduction.h), to the image's
// size before they are written as an image.
#include "frontends/terminal/page_image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "frontends/terminal/char_art.h"
#include "frontends/terminal/direct_images.h"
#include "frontends/terminal/page_reduction.h"
#include "frontends/terminal/text_frame.h"

namespace curvatel::terminal {

// Turns a page into terminal bytes in two steps: LayoutPage fixes the size and whole scale from
// the protocol and the area, then Encode fills a buffer of colour numbers, enlarged or reduced,
// and hands it to the protocol's writer. The environment is read in the constructor for the
// protocol, sixel colour count, glyphs and colour mode. Later calls change only the protocol and
// the colour mode, so the same page and area can then encode differently.
ArtGlyphs ArtGlyphsFor(const char* const* envp) {
  for (; envp != nullptr && *envp != nullptr; ++envp) {
    const std::string_view entry = *envp;
    if (entry.starts_with("TERM=")) {
      const std::string_view term = entry.substr(5);
      // The dash keeps the match to "linux" and its variants such as linux-16color; a longer name
      // that merely begins with those letters gets braille.
      return term == "linux" || term.starts_with("linux-") ? ArtGlyphs::HalfBlocks
                                                           : ArtGlyphs::Braille;
    }
  }
  return ArtGlyphs::Braille;
}

int SixelColoursFor(const char* const* envp) {
  for (; envp != nullptr && *envp != nullptr; ++envp) {
    // The variable's presence decides; its value, even an empty one, is not looked at.
    if (std::string_view(*envp).starts_with("XTERM_VERSION=")) return kXtermSixelColours;
  }
  return kReducedPageColours;
}

bool TerminalCanShowPages(const char* term) {
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// Only the upper bounds are applied: zero or negative sizes pass through, and LayoutPage turns
// them down.
ImageArea BoundedArea(ImageArea area) {
  area.columns = std::min(area.columns, kMaxPageColumns);
  area.rows = std::min(area.rows, kMaxPageRows);
  return area;
}

ImageLayout LayoutPage(ImageProtocol protocol, const ImageArea& unbounded) {
  const ImageArea area = BoundedArea(unbounded);
  const int rows = area.rows - 1;
  if (area.columns < 1 || rows < 1) return {};
  if (protocol == ImageProtocol::Symbols) {
    return {CharArtColumns(area.columns), CharArtRows(area.rows), 0};
  }
  const int cellWidth = area.cellWidth > 0 ? area.cellWidth : kAssumedCellWidth;
  const int cellHeight = area.cellHeight > 0 ? area.cellHeight : kAssumedCellHeight;
  long pixelsWide = static_cast<long>(area.columns) * cellWidth;
  long pixelsHigh = static_cast<long>(rows) * cellHeight;
  if (protocol == ImageProtocol::Sixel) {
    // A larger sixel image is not shown at all (xterm shows a black page).
    pixelsWide = std::min<long>(pixelsWide, std::max(area.sixelLimitWidth, 1));
    pixelsHigh = std::min<long>(pixelsHigh, std::max(area.sixelLimitHeight, 1));
  }
  // Whole division, and the tighter side decides: 80 x 25 cells of 8 x 16 give 640 x 384 pixels,
  // so min(1, 0) is 0 and the page is reduced.
  const long scale = std::min(pixelsWide / pc::kPageWidth, pixelsHigh / pc::kPageHeight);
  if (scale >= 1) {
    const int s = static_cast<int>(std::min<long>(scale, kMaxScale));
    return {pc::kPageWidth * s, pc::kPageHeight * s, s};
  }
  // The same 640 x 384 gives width min(640, 512) = 512, then height 384. Rounding down keeps both
  // sides within the area, but can bring a very small height to 0, hence the check below.
  const long width = std::min(pixelsWide, pixelsHigh * pc::kPageWidth / pc::kPageHeight);
  const long height = width * pc::kPageHeight / pc::kPageWidth;
  if (width < 1 || height < 1) return {};
  return {static_cast<int>(width), static_cast<int>(height), 0};
}

PageImageEncoder::PageImageEncoder(const char* const* envp)
    : protocol_(ProtocolFromEnvironment(envp)),
      sixelColours_(SixelColoursFor(envp)),
      glyphs_(ArtGlyphsFor(envp)),
      colours_(ColourModeFor(envp)) {}

bool PageImageEncoder::RaiseColours(ColourMode colours) {
  // Relies on ColourMode being declared from fewest to most colours.
  if (colours <= colours_) return false;
  colours_ = colours;
  return true;
}

void PageImageEncoder::ApplyDeviceAttributes(bool sixel) {
  // Otherwise the answer works both ways: Symbols can become Sixel, and Sixel can fall back to
  // Symbols.
  if (protocol_ == ImageProtocol::Kitty || protocol_ == ImageProtocol::Iterm2) return;
  SetProtocol(sixel ? ImageProtocol::Sixel : ImageProtocol::Symbols);
}

void PageImageEncoder::SetProtocol(ImageProtocol protocol) {
  protocol_ = protocol;
}

std::string PageImageEncoder::Encode(const pc::GraphicsPage& page, const ImageArea& area) {
  const ImageLayout layout = LayoutPage(protocol_, area);
  if (layout.width < 1 || layout.height < 1) return {};
  if (protocol_ == ImageProtocol::Symbols) {
    return CharArtPage(page, layout.width, layout.height, area.columns, area.rows, glyphs_,
                       colours_);
  }
  // Points into imageColours_ or reduced_, whose contents the next Encode overwrites, so it must
  // not outlive this call.
  const uint8_t* colours = nullptr;
  std::span<const pc::Rgb> palette = pc::kPalette;
  if (layout.scale >= 1) {
    EnlargeColours(page, layout.scale, imageColours_);
    colours = imageColours_.data();
  } else {
    ReducePage(page, layout.width, layout.height,
               protocol_ == ImageProtocol::Sixel ? sixelColours_ : kReducedPageColours, reduced_);
    colours = reduced_.colours.data();
    palette = reduced_.palette;
  }
  std::string result;
  AppendCursorTo(result, 1, 1);
  switch (protocol_) {
    case ImageProtocol::Sixel:
      result += SixelImage(colours, layout.width, layout.height, palette);
      break;
    case ImageProtocol::Kitty:
      result += KittyImage(colours, layout.width, layout.height, palette);
      break;
    case ImageProtocol::Iterm2:
      result += Iterm2Image(colours, layout.width, layout.height, palette);
      break;
    case ImageProtocol::Symbols:
      // Already returned above; listed so that the switch names each protocol.
      break;
  }
  return result;
}

}  // namespace curvatel::terminal
