// The character-art page: the art without the page's text ink, then the texts.
#include "frontends/terminal/char_art.h"

#include <algorithm>
#include <memory>

#include "frontends/terminal/text_overlay.h"

namespace curvatel::terminal {

namespace {

std::unique_ptr<pc::PagePixels> PixelsWithoutText(const pc::GraphicsPage& page) {
  // The buffer starts uninitialised, so UnpackPage has to fill it before RemoveTextInk edits the
  // pixels in place.
  auto pixels = std::make_unique_for_overwrite<pc::PagePixels>();
  pc::UnpackPage(page, *pixels);
  RemoveTextInk(page, *pixels);
  return pixels;
}

}  // namespace

int CharArtColumns(int columns) {
  return std::clamp(columns, 1, kMaxArtColumns);
}

// A terminal of 24 rows gives 23; one of a single row still gives 1, so the art then takes the row
// otherwise kept free.
int CharArtRows(int rows) {
  return std::clamp(rows - 1, 1, kMaxArtRows);
}

// Takes the same steps as DrawCharArtPage, so both choose the same rows as long as the canvas
// there has at least artRows rows.
ArtRows CharArtRowsOf(const pc::GraphicsPage& page, int /*artColumns*/, int artRows) {
  const auto pixels = PixelsWithoutText(page);
  return ChooseArtRows(page, FindTextBoxes(page, *pixels), std::clamp(artRows, 1, kMaxArtRows));
}

PlacedTexts DrawCharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows,
                            ArtCanvas& canvas, int part) {
  // Beyond one dot a page pixel the art only grows: it is kept at that size.
  artColumns = std::min(CharArtColumns(artColumns), canvas.Columns());
  // artRows already leaves out the kept row: passing it through CharArtRows again would turn 23
  // into 22.
  artRows = std::min(std::clamp(artRows, 1, kMaxArtRows), canvas.Rows());
  const auto pixels = PixelsWithoutText(page);
  const std::vector<TextBox> boxes = FindTextBoxes(page, *pixels);
  const ArtRows rows = ChooseArtRows(page, boxes, artRows);
  // The art goes first, since the texts are printed over its cells.
  DrawBrailleArt(*pixels, artColumns, rows, canvas);
  return PlaceTexts(page, boxes, artColumns, rows, canvas, part);
}

std::string CharArtPage(const pc::GraphicsPage& page, int artColumns, int artRows, int columns,
                        int rows, ArtGlyphs glyphs, ColourMode colours, int part, int* parts) {
  ArtCanvas canvas(columns, rows);
  const PlacedTexts placed = DrawCharArtPage(page, artColumns, artRows, canvas, part);
  if (parts != nullptr) *parts = placed.parts;
  std::string out;
  AppendCanvas(canvas, out, glyphs, colours);
  return out;
}

}  // namespace curvatel::terminal
