// The results page that ends every graph and calculation, and the capture of the
// GraphArea into the SavedGraphImage.
#pragma once

namespace curvatel {

struct ProgramState;

void CaptureGraphArea(ProgramState& s);
// Captures the GraphArea, draws the page's boxes and texts, waits for a key and returns
// in text mode.
void ShowResultsPage(ProgramState& s);

}  // namespace curvatel
