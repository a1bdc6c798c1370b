// ProgramState: the shell's record of the program between menu entries. Zero in every
// field at program start, before any initialisation runs; passed explicitly to the
// shell's procedures, which hand each computation and drawing only what it reads and
// writes.
#pragma once

#include <cstdint>

#include "expr/real.h"
#include "expr/text.h"
#include "state/console_state.h"
#include "state/graphics_state.h"
#include "state/reference_frame.h"
#include "state/sample_table.h"
#include "state/saved_graph_image.h"

namespace curvatel {

struct ProgramState {
  // The console (the simulated PC the program runs on, set by RunProgram, and the rest
  // of the last line typed) and the graphics layer.
  ConsoleState Console;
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
  // A slot's table is sampled when it is first read (shell/function_entry.h), so that
  // a default function the run never draws costs nothing at start-up.
  SampleTable FunctionOneTable;
  SampleTable FunctionTwoTable;
  bool FunctionOneSampled = false;
  bool FunctionTwoSampled = false;
  SampleTable FirstDerivativeTable;
  SampleTable SecondDerivativeTable;
  SampleTable IntegralTable;

  // Reference frame.
  ReferenceFrame Reference;

  // Results page.
  SavedGraphImage SavedImage;
};

}  // namespace curvatel
