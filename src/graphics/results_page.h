// The results page that ends every graph and calculation: the capture of the GraphArea
// into a SavedGraphImage, and the page's title, boxes, intervals, function texts and
// prompt.
#pragma once

#include "expr/text.h"
#include "pc/graphics_page.h"

namespace curvatel {

struct ReferenceFrame;
struct SavedGraphImage;

// Copies the GraphArea of the page into the image.
void CaptureGraphArea(const pc::GraphicsPage& page, SavedGraphImage& image);
// Draws the page's boxes and texts: the frame's intervals, the two function texts and
// "Batti un tasto per continuare ".
void DrawResultsPage(pc::GraphicsPage& page, const ReferenceFrame& frame, const Text& functionOne,
                     const Text& functionTwo);

}  // namespace curvatel
