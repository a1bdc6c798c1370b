// The full list of calculations (menu entry 14): the four analyses in a row, as one
// continuous column of text under a title.
#include "analysis/analyses.h"
#include "platform/graphics_screen.h"

namespace curvatel {

void ListAll(pc::GraphicsPage& page, const SampleTable& f, const SampleTable& g,
             const ReferenceFrame& frame) {
  ResultsColumn column{35, 24, true};
  // The title takes the drawing colour the reference drawing left on the page.
  OutTextXY(page, column.x, column.y, "Lista completa dei calcoli");
  ListExtrema(page, column, FindExtrema(f, frame));
  ListInflectionPoints(page, column, FindInflectionPoints(f, frame));
  ListZeros(page, column, FindZeros(f, frame));
  ListIntersections(page, column, FindIntersections(f, g, frame));
}

}  // namespace curvatel
