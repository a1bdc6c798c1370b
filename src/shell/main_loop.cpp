// The program's spine: start-up, the main loop that shows the menu and carries out
// exactly one entry a pass, and shut-down. Every pass begins and ends in text mode: a
// graphics pass leaves graphics mode through its results page.
#include "shell/main_loop.h"

#include <memory>

#include "analysis/analyses.h"
#include "curves/derived_curves.h"
#include "curves/sampling.h"
#include "graphics/plot_curve.h"
#include "graphics/reference_drawing.h"
#include "graphics/reference_frame.h"
#include "graphics/results_page.h"
#include "pc/machine.h"
#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "shell/function_entry.h"
#include "shell/main_loop_steps.h"
#include "shell/reference_dialog.h"
#include "shell/run_program.h"
#include "shell/title_screen.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

void PutBackSavedImage(ProgramState& s) {
  PutImage(s, kGraphAreaLeft, kGraphAreaTop, s.SavedImage.Pixels.data());
}

// Before the first graph there is nothing to draw over, and the question is not asked;
// at entries 2, 3 and 4 it comes before the colour and constant questions.
void AskOverlayIfGraphShown(ProgramState& s) {
  if (s.GraphShown) AskOverlay(s);
}

// OverlayRequested counts only in the pass in which AskOverlay has just set it.
void PrepareCurvePage(ProgramState& s) {
  PrepareGraphPage(s, s.GraphShown && s.OverlayRequested);
}

void ShowFunctionGraph(ProgramState& s, const SampleTable& table, uint8_t colour) {
  AskOverlayIfGraphShown(s);
  PrepareCurvePage(s);
  PlotCurve(s, table, colour, 1);
  s.GraphShown = true;
  ShowResultsPage(s);
}

// Entries 2 and 3: the first or the second derivative; each curve starts at the column
// after the last one its difference quotients need.
void ShowDerivative(ProgramState& s, int order) {
  const bool first = order == 1;
  uint8_t& colour = first ? s.FirstDerivativeColour : s.SecondDerivativeColour;
  AskOverlayIfGraphShown(s);
  AskCurveColour(s, colour);
  PrepareCurvePage(s);
  if (first) {
    ComputeFirstDerivative(s);
  } else {
    ComputeSecondDerivative(s);
  }
  PlotCurve(s, first ? s.FirstDerivativeTable : s.SecondDerivativeTable, colour, first ? 2 : 3);
  s.GraphShown = true;
  ShowResultsPage(s);
}

void ShowIntegralFunction(ProgramState& s) {
  AskOverlayIfGraphShown(s);
  AskIntegrationConstant(s);
  AskCurveColour(s, s.IntegralColour);
  PrepareCurvePage(s);
  ComputeIntegralFunction(s, s.IntegrationConstant);
  // Column 300 of the integral holds no computed value, so the curve ends at 299.
  PlotCurveColumns(s, s.IntegralTable, s.IntegralColour, 1, 299);
  ShowResultsPage(s);
  s.GraphShown = true;
}

// The analyses come over the last graph, when there is one, without a question; the
// caller then lists its results and shows the results page.
void PrepareAnalysisPage(ProgramState& s) {
  PrepareGraphPage(s, s.GraphShown);
}

void ShowLastGraphPage(ProgramState& s) {
  if (s.GraphShown) {
    EnterGraphicsMode(s);
    PutBackSavedImage(s);
    ShowResultsPage(s);
    return;
  }
  WriteText(s, "Pagina grafica vuota");
  WriteLineEnd(s);
  SkipLine(s);  // the end of the menu line
  SkipLine(s);  // waits for Enter
}

void ShowTitleAgain(ProgramState& s) {
  ClearScreen(s);
  DrawTextBox(s, 1, 1, 78, 16, 12, 0);
  ShowTitleScreen(s);  // its SkipLine takes the end of the menu line
  SkipLine(s);         // waits for Enter
}

}  // namespace

void PrepareGraphPage(ProgramState& s, bool putBack) {
  EnterGraphicsMode(s);
  DrawReference(s);
  if (putBack) PutBackSavedImage(s);
}

void CarryOutEntry(ProgramState& s) {
  switch (s.MenuChoice) {
    case 1:
      ShowFunctionGraph(s, s.FunctionOneTable, s.FunctionOneColour);
      break;
    case 2:
      ShowDerivative(s, 1);
      break;
    case 3:
      ShowDerivative(s, 2);
      break;
    case 4:
      ShowIntegralFunction(s);
      break;
    case 5:
      PrepareAnalysisPage(s);
      ListExtrema(s);
      ShowResultsPage(s);
      break;
    case 6:
      PrepareAnalysisPage(s);
      ListInflectionPoints(s);
      ShowResultsPage(s);
      break;
    case 7:
      PrepareAnalysisPage(s);
      ListZeros(s);
      ShowResultsPage(s);
      break;
    case 8:
      EnterFunction(s, FunctionSlot::FunctionOne);
      break;
    case 9:
      ShowFunctionGraph(s, s.FunctionTwoTable, s.FunctionTwoColour);
      break;
    case 10:
      PrepareAnalysisPage(s);
      ListIntersections(s);
      ShowResultsPage(s);
      break;
    case 11:
      EnterFunction(s, FunctionSlot::FunctionTwo);
      break;
    case 12:
      ShowLastGraphPage(s);
      break;
    case 13:
      ChangeReference(s);
      // Both functions go back to the defaults, sampled over the new reference.
      LoadDefaultFunctions(s);
      break;
    case 14:
      PrepareAnalysisPage(s);
      ListAll(s);
      ShowResultsPage(s);
      break;
    case 15:
      ShowTitleAgain(s);
      break;
    case 16:
      s.ExitRequested = true;
      break;
    default:
      break;
  }
}

void StartUp(ProgramState& s) {
  // The outcome is not tested here: a failure shows at the first graph page.
  InitGraph(s);
  SetDefaultReference(s);
  LoadDefaultFunctions(s);  // sampled while the blank graphics page is shown
  ReturnToTextMode(s);
  DrawTextBox(s, 1, 1, 78, 17, 12, 0);
  ShowTitleScreen(s);  // nothing is pending yet: waits for Enter
}

void RunMainLoopPass(ProgramState& s) {
  DrawMenuScreen(s);
  ShowMainMenu(s);
  CarryOutEntry(s);
}

int RunMainLoop(ProgramState& s) {
  StartUp(s);
  do {
    RunMainLoopPass(s);
  } while (!s.ExitRequested);
  CloseGraph(s);
  return 0;
}

ProgramEnd RunProgram(pc::Machine& machine, ProgramState& state) {
  state.machine = &machine;
  try {
    return {RunMainLoop(state), ""};
  } catch (const pc::Halt& halt) {
    return {halt.status, halt.message};
  }
}

ProgramEnd RunProgram(pc::Machine& machine) {
  // The record is large (the saved image, five tables); it lives on the heap.
  const HeldProgramState state = MakeProgramState();
  return RunProgram(machine, *state);
}

void ProgramStateDeleter::operator()(ProgramState* state) const {
  delete state;
}

HeldProgramState MakeProgramState() {
  return HeldProgramState(new ProgramState());
}

std::string_view FunctionTextInMemory(const ProgramState& state, int which) {
  return (which == 1 ? state.FunctionOneText : state.FunctionTwoText).View();
}

double FrameXInForce(const ProgramState& state, int end) {
  return end == 0 ? state.Reference.XMin : state.Reference.XMax;
}

}  // namespace curvatel
