// The full list of calculations (menu entry 14): the four analyses in a row, as one
// continuous column of text under a title.
#include "analysis/analyses.h"
#include "platform/graphics_screen.h"
#include "state/program_state.h"

namespace curvatel {

void ListAll(ProgramState& s) {
  s.FullListMode = true;
  s.ResultsCursor = {35, 24};
  // The title takes the drawing colour the reference drawing left on the page.
  OutTextXY(s, s.ResultsCursor.x, s.ResultsCursor.y, "Lista completa dei calcoli");
  ListExtrema(s);
  ListInflectionPoints(s);
  ListZeros(s);
  ListIntersections(s);
  s.FullListMode = false;
}

}  // namespace curvatel
