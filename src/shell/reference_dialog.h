// The text-mode dialog of menu entry "13) Cambio riferimento": keep or choose the
// intervals, then the drawing style.
#pragma once

namespace curvatel {

struct ProgramState;

void ChangeReference(ProgramState& s);

}  // namespace curvatel
