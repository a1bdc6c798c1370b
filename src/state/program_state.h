// ProgramState: the one program-wide record. Zero in every field at program start,
// before any initialisation runs; passed explicitly to every procedure of the program.
#pragma once

#include <cstdint>

#include "expr/real.h"
#include "expr/text.h"
#include "state/graphics_state.h"
#include "state/pending_input.h"
#include "state/reference_frame.h"
#include "state/sample_table.h"
#include "state/saved_graph_image.h"

namespace pc {
struct Machine;
}

namespace curvatel {

struct ResultsCursorPosition {
  int16_t x = 0;
  int16_t y = 0;
};

struct ProgramState {
  // The simulated PC the program runs on; set by the executable before the run.
  pc::Machine* machine = nullptr;

  // Console and graphics layer.
  PendingInput Pending;
  GraphicsState Graphics;

  // Main loop and menu.
  int32_t MenuChoice = 0;
  bool GraphShown = false;
  bool OverlayRequested = false;
  bool ExitRequested = false;
  uint8_t FunctionOneColour = 0;
  uint8_t FunctionTwoColour = 0;
  uint8_t FirstDerivativeColour = 0;
  uint8_t SecondDerivativeColour = 0;
  uint8_t IntegralColour = 0;
  Real IntegrationConstant = 0;

  // Function slots and sampled curves.
  Text FunctionOneText;
  Text FunctionTwoText;
  SampleTable FunctionOneTable;
  SampleTable FunctionTwoTable;
  SampleTable FirstDerivativeTable;
  SampleTable SecondDerivativeTable;
  SampleTable IntegralTable;

  // Reference frame.
  ReferenceFrame Reference;

  // Curve analysis.
  ResultsCursorPosition ResultsCursor;
  bool FullListMode = false;

  // Results page.
  SavedGraphImage SavedImage;
};

}  // namespace curvatel
