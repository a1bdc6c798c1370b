// The graphics page as braille character art: every cell shows 2 x 4 dots in one colour,
// so that a line one page pixel wide still lights one dot wherever it passes.
//
// Each dot stands for a rectangle of page pixels and each cell for the 2 x 4 of them.
// A cell takes one colour: of the colours lit in it, the one with the largest share of
// all the page's pixels of that colour, so that a curve, drawn in few pixels, wins over
// the axes and the frame, and those over the dense grid they cross. The cell lights
// the dots that hold a pixel of that colour.
//
// Where lines of like weight share cells (two or three curves close together, a curve
// along an axis), the colours whose share is at least three quarters of the largest take the cells
// by turns, column by column: along the curves each keeps its own dots in its own
// colour every second (third) cell, so that each can be followed instead of one band
// of one colour.
#pragma once

#include <array>
#include <cstdint>

#include "frontends/terminal/art_canvas.h"
#include "frontends/terminal/art_rows.h"
#include "pc/graphics_page.h"

namespace curvatel::terminal {

// The largest art, in cells: one dot for each page pixel. Larger art shows nothing more.
inline constexpr int kMaxArtColumns = pc::kPageWidth / 2;
inline constexpr int kMaxArtRows = pc::kPageHeight / 4;

// Draws the page's pixels (row-major colour numbers, 0 black) as braille art into the
// top-left cells of the canvas: columns across, evenly, and the rows given (each row's
// page rows shared evenly among its four dot rows), clamped to the canvas and to the
// largest art. Cells with no lit dot stay as they were.
void DrawBrailleArt(const pc::PagePixels& pixels, int columns, const ArtRows& rows,
                    ArtCanvas& canvas);

}  // namespace curvatel::terminal
