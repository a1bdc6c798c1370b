// The page image encoder over libchafa (1.12): terminal detection, layout, and the
// conversion of the page's colour numbers into chafa's RGBA input. Sixel and kitty
// images of a page at a whole scale are written directly (direct_images.h).
#include "frontends/terminal/page_image.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "frontends/terminal/char_art.h"
#include "frontends/terminal/direct_images.h"
#include "frontends/terminal/image_payloads.h"
#include "frontends/terminal/terminal_sequences.h"
#include "frontends/terminal/text_frame.h"
#include "pc/palette.h"

namespace curvatel::terminal {

namespace {

void SetSeq(ChafaTermInfo* info, ChafaTermSeq seq, const char* text) {
  GError* error = nullptr;
  chafa_term_info_set_seq(info, seq, text, &error);
  if (error != nullptr) g_error_free(error);
}

ChafaPixelMode PixelModeOf(ImageProtocol protocol) {
  switch (protocol) {
    case ImageProtocol::Sixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case ImageProtocol::Kitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case ImageProtocol::Iterm2:
      return CHAFA_PIXEL_MODE_ITERM2;
    case ImageProtocol::Symbols:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The page as RGBA, each pixel repeated s x s times.
void EnlargePage(const pc::GraphicsPage& page, int s, std::vector<uint8_t>& rgb) {
  const size_t rowBytes = static_cast<size_t>(pc::kPageWidth) * s * 4;
  rgb.resize(rowBytes * pc::kPageHeight * s);
  uint8_t* out = rgb.data();
  for (int y = 0; y < pc::kPageHeight; ++y) {
    uint8_t* rowStart = out;
    for (int x = 0; x < pc::kPageWidth; ++x) {
      const pc::Rgb colour = pc::kPalette[page.Pixel(x, y) & 0x0F];
      for (int i = 0; i < s; ++i) {
        *out++ = colour.r;
        *out++ = colour.g;
        *out++ = colour.b;
        *out++ = 0xFF;
      }
    }
    for (int i = 1; i < s; ++i) {
      std::memcpy(out, rowStart, rowBytes);
      out += rowBytes;
    }
  }
}

}  // namespace

struct PageImageEncoder::Chafa {
  ChafaTermInfo* info = nullptr;
  ImageProtocol detected = ImageProtocol::Symbols;
  // The canvas of the last image, kept while the layout stays the same.
  ChafaCanvas* canvas = nullptr;
  ImageProtocol canvasProtocol = ImageProtocol::Symbols;
  ImageLayout canvasLayout{};
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> colours;  // the enlarged page, for the images written directly

  ~Chafa() {
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    if (info != nullptr) chafa_term_info_unref(info);
  }
};

const char* ImageProtocolName(ImageProtocol protocol) {
  switch (protocol) {
    case ImageProtocol::Sixel:
      return "sixel";
    case ImageProtocol::Kitty:
      return "kitty";
    case ImageProtocol::Iterm2:
      return "iterm2";
    case ImageProtocol::Symbols:
      break;
  }
  return "symbols";
}

ArtGlyphs ArtGlyphsFor(const char* const* envp) {
  for (; envp != nullptr && *envp != nullptr; ++envp) {
    const std::string_view entry = *envp;
    if (entry.starts_with("TERM=")) {
      const std::string_view term = entry.substr(5);
      return term == "linux" || term.starts_with("linux-") ? ArtGlyphs::HalfBlocks
                                                           : ArtGlyphs::Braille;
    }
  }
  return ArtGlyphs::Braille;
}

bool TerminalCanShowPages(const char* term) {
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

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
  const long scale = std::min(pixelsWide / pc::kPageWidth, pixelsHigh / pc::kPageHeight);
  if (scale >= 1) {
    const int s = static_cast<int>(std::min<long>(scale, kMaxScale));
    return {pc::kPageWidth * s, pc::kPageHeight * s, s};
  }
  const long width = std::min(pixelsWide, pixelsHigh * pc::kPageWidth / pc::kPageHeight);
  const long height = width * pc::kPageHeight / pc::kPageWidth;
  if (width < 1 || height < 1) return {};
  return {static_cast<int>(width), static_cast<int>(height), 0};
}

PageImageEncoder::PageImageEncoder(const char* const* envp) : chafa_(std::make_unique<Chafa>()) {
  chafa_->info = chafa_term_db_detect(chafa_term_db_get_default(), const_cast<gchar**>(envp));
  ChafaTermInfo* info = chafa_->info;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    chafa_->detected = ImageProtocol::Kitty;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    chafa_->detected = ImageProtocol::Iterm2;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    chafa_->detected = ImageProtocol::Sixel;
  }
  SetProtocol(chafa_->detected);
  glyphs_ = ArtGlyphsFor(envp);
  colours_ = ColourModeFor(envp);
}

PageImageEncoder::~PageImageEncoder() = default;

bool PageImageEncoder::RaiseColours(ColourMode colours) {
  if (colours <= colours_) return false;
  colours_ = colours;
  return true;
}

void PageImageEncoder::ApplyDeviceAttributes(bool sixel) {
  if (protocol_ == ImageProtocol::Kitty || protocol_ == ImageProtocol::Iterm2) return;
  SetProtocol(sixel ? ImageProtocol::Sixel : ImageProtocol::Symbols);
}

// The sequences chafa is given for each image protocol (terminal_sequences.h). The
// canvas is set up with one "cell" a pixel, so the sizes chafa fills in as cells are
// pixels: kitty gets them as the part of the image to show (all of it) instead of a box
// of cells to stretch it over, iTerm2 as sizes in pixels, and both terminals show the
// image at its own size. Every argument chafa passes has its place (an unused one would
// be printed as text). Kitty is also told not to move the cursor and not to answer.
void PageImageEncoder::SetProtocol(ImageProtocol protocol) {
  ChafaTermInfo* info = chafa_->info;
  switch (protocol) {
    case ImageProtocol::Sixel:
      SetSeq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS, seq::kChafaSixelBegin);
      SetSeq(info, CHAFA_TERM_SEQ_END_SIXELS, seq::kChafaSixelEnd);
      break;
    case ImageProtocol::Kitty:
      SetSeq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, seq::kChafaKittyBegin);
      SetSeq(info, CHAFA_TERM_SEQ_END_KITTY_IMAGE, seq::kChafaKittyEnd);
      SetSeq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, seq::kChafaKittyChunkBegin);
      SetSeq(info, CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, seq::kChafaKittyChunkEnd);
      break;
    case ImageProtocol::Iterm2:
      SetSeq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE, seq::kChafaIterm2Begin);
      SetSeq(info, CHAFA_TERM_SEQ_END_ITERM2_IMAGE, seq::kChafaIterm2End);
      break;
    case ImageProtocol::Symbols:
      break;
  }
  protocol_ = protocol;
}

std::string PageImageEncoder::Encode(const pc::GraphicsPage& page, const ImageArea& area) {
  const ImageLayout layout = LayoutPage(protocol_, area);
  if (layout.width < 1 || layout.height < 1) return {};
  if (protocol_ == ImageProtocol::Symbols) {
    return CharArtPage(page, layout.width, layout.height, area.columns, area.rows, glyphs_,
                       colours_);
  }
  Chafa& c = *chafa_;

  if (layout.scale >= 1 &&
      (protocol_ == ImageProtocol::Sixel || protocol_ == ImageProtocol::Kitty)) {
    EnlargeColours(page, layout.scale, c.colours);
    std::string result;
    AppendCursorTo(result, 1, 1);
    result += protocol_ == ImageProtocol::Sixel
                  ? SixelImage(c.colours.data(), layout.width, layout.height)
                  : KittyImage(c.colours.data(), layout.width, layout.height);
    return result;
  }

  // What is left for chafa: iTerm2 images, and sixel or kitty pages reduced for a
  // terminal too small for the page at its own size.
  const int s = layout.scale >= 1 ? layout.scale : 1;
  const int sourceWidth = pc::kPageWidth * s;
  const int sourceHeight = pc::kPageHeight * s;
  EnlargePage(page, s, c.rgb);

  const bool sameCanvas = c.canvas != nullptr && c.canvasProtocol == protocol_ &&
                          c.canvasLayout.width == layout.width &&
                          c.canvasLayout.height == layout.height;
  if (!sameCanvas) {
    if (c.canvas != nullptr) chafa_canvas_unref(c.canvas);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_pixel_mode(config, PixelModeOf(protocol_));
    chafa_canvas_config_set_geometry(config, layout.width, layout.height);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    // Sixels get the fixed 256-colour palette, in which the 16 page colours have 16
    // distinct nearest colours; chafa's palette made for the image merges colours that
    // cover few pixels (a short red text would come out yellow).
    chafa_canvas_config_set_canvas_mode(config, protocol_ == ImageProtocol::Sixel
                                                    ? CHAFA_CANVAS_MODE_INDEXED_256
                                                    : CHAFA_CANVAS_MODE_TRUECOLOR);
    // One cell per pixel: the canvas is exactly layout.width x layout.height pixels.
    chafa_canvas_config_set_cell_geometry(config, 1, 1);
    c.canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    c.canvasProtocol = protocol_;
    c.canvasLayout = layout;
  }

  chafa_canvas_draw_all_pixels(c.canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, c.rgb.data(), sourceWidth,
                               sourceHeight, sourceWidth * 4);
  GString* printed = chafa_canvas_print(c.canvas, c.info);
  std::string result;
  result.reserve(printed->len + 256);
  AppendCursorTo(result, 1, 1);
  if (protocol_ == ImageProtocol::Kitty) {
    result += RepackKittyImage(std::string_view(printed->str, printed->len));
  } else if (protocol_ == ImageProtocol::Iterm2) {
    result += RepackIterm2Image(std::string_view(printed->str, printed->len));
  } else {
    result.append(printed->str, printed->len);
  }
  g_string_free(printed, TRUE);
  return result;
}

}  // namespace curvatel::terminal
