// Turns the 640 x 480 graphics page into what the terminal can show: a kitty, sixel or
// iTerm2 image where the terminal takes one (direct_images.h), braille character art
// with the page's texts as characters otherwise (char_art.h). What the terminal takes is
// read from the environment through chafa's terminal database (terminal_database.h)
// and refined by the terminal's answer to a device attributes query.
//
// Images are sized at the largest whole scale of the page that fits (up to kMaxScale),
// so that one page pixel is exactly s x s screen pixels. A terminal too small for even
// one page pixel per screen pixel gets the page averaged over each image pixel's area,
// in a palette chosen for it (page_reduction.h), so that its texts stay legible; an
// image at a whole scale is in the page's 16 colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/art_canvas.h"
#include "frontends/terminal/page_reduction.h"
#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_database.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// The largest sixel image assumed where the terminal does not say (xterm's default).
inline constexpr int kAssumedSixelLimit = 1000;

// Where the image may go: the terminal's size in cells and, when known, the size of
// one cell in pixels (0 when the terminal did not say); for sixel images also the
// largest image the terminal shows.
struct ImageArea {
  int columns = 80;
  int rows = 25;
  int cellWidth = 0;
  int cellHeight = 0;
  int sixelLimitWidth = kAssumedSixelLimit;
  int sixelLimitHeight = kAssumedSixelLimit;
};

// The most of a terminal a page uses: one cell for each page pixel, and a page at most
// kMaxScale times its size. A larger terminal shows the page at its top left. With
// these, every image and character-art buffer is bounded in advance: at most
// 640 x 480 x kMaxScale^2 pixels (19.7 million) or kMaxPageColumns x kMaxPageRows cells.
inline constexpr int kMaxPageColumns = 640;
inline constexpr int kMaxPageRows = 480;
inline constexpr int kMaxScale = 8;

// The area with its columns and rows held to the limits above.
ImageArea BoundedArea(ImageArea area);

// The size of the image: in pixels for the image protocols, in cells for character
// art; scale is the whole enlargement (0 when the page had to be reduced).
struct ImageLayout {
  int width = 0;
  int height = 0;
  int scale = 0;
};

// The cell size assumed when a terminal that takes images does not report its own.
inline constexpr int kAssumedCellWidth = 8;
inline constexpr int kAssumedCellHeight = 16;

// Lays the page out in the area (held to the limits above), leaving the last row free
// so that nothing scrolls. An image is never larger than the area's pixels, nor than
// the sixel limit for a sixel image. Character art takes the terminal's whole width
// (char_art.h).
ImageLayout LayoutPage(ImageProtocol protocol, const ImageArea& area);

// Braille art, except on the Linux console (TERM linux), whose fonts have no braille.
ArtGlyphs ArtGlyphsFor(const char* const* envp);

// How many colours a reduced page's sixel image may have: kXtermSixelColours in xterm
// (XTERM_VERSION set), kReducedPageColours elsewhere.
int SixelColoursFor(const char* const* envp);

// False where no page can be shown at all: TERM dumb or unset.
bool TerminalCanShowPages(const char* term);

class PageImageEncoder {
 public:
  // envp: a null-terminated environment such as environ, read once here.
  explicit PageImageEncoder(const char* const* envp);

  ImageProtocol Protocol() const { return protocol_; }
  // The terminal's answer to CSI c: 4 among its features means sixel images. A
  // terminal that answers without 4 is not sent sixels, whatever its name says; one
  // known for kitty or iTerm2 images keeps them.
  void ApplyDeviceAttributes(bool sixel);
  // Forces a protocol (tests, and terminals known better than their environment).
  void SetProtocol(ImageProtocol protocol);
  // The colours of the character art: from the environment, raised by what the
  // terminal answers (never lowered). True when they changed.
  ColourMode Colours() const { return colours_; }
  bool RaiseColours(ColourMode colours);

  // The bytes that draw the page with its top-left corner at the cursor; empty when
  // the area has no room for it.
  std::string Encode(const pc::GraphicsPage& page, const ImageArea& area);

 private:
  std::vector<uint8_t> imageColours_;  // the image's colour numbers, kept from page to page
  ReducedPage reduced_;                // the same for a reduced page, with its palette
  ImageProtocol protocol_ = ImageProtocol::Symbols;
  int sixelColours_ = kReducedPageColours;
  ArtGlyphs glyphs_ = ArtGlyphs::Braille;
  ColourMode colours_ = ColourMode::Standard;
};

}  // namespace curvatel::terminal
