// The program's spine: start-up, the main loop that shows the menu and carries out
// exactly one entry a pass, and shut-down. Every pass begins and ends in text mode: a
// graphics pass leaves graphics mode through its results page.
//
// Each entry takes from the state what its computation reads and hands the drawing the
// page and what it draws; only what the program keeps between entries goes back into
// the state.
#include "shell/main_loop.h"

#include "analysis/analyses.h"
#include "curves/derived_curves.h"
#include "graphics/plot_curve.h"
#include "graphics/reference_drawing.h"
#include "graphics/reference_frame.h"
#include "graphics/results_page.h"
#include "pc/machine.h"
#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "shell/function_entry.h"
#include "shell/menu.h"
#include "shell/questions.h"
#include "shell/reference_dialog.h"
#include "shell/title_screen.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

pc::GraphicsPage& Page(ProgramState& s) {
  return s.Console.machine->page;
}

const SampleTable& TableOne(ProgramState& s) {
  return FunctionTable(s, FunctionSlot::FunctionOne);
}

const SampleTable& TableTwo(ProgramState& s) {
  return FunctionTable(s, FunctionSlot::FunctionTwo);
}

void PutBackSavedImage(ProgramState& s) {
  curvatel::PutImage(Page(s), kGraphAreaLeft, kGraphAreaTop, s.SavedImage.Pixels.data());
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
  PlotCurve(Page(s), s.Reference, table, colour, 1);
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
  SampleTable& table = first ? s.FirstDerivativeTable : s.SecondDerivativeTable;
  table = first ? ComputeFirstDerivative(TableOne(s), s.Reference)
                : ComputeSecondDerivative(TableOne(s), s.Reference);
  PlotCurve(Page(s), s.Reference, table, colour, first ? 2 : 3);
  s.GraphShown = true;
  ShowResultsPage(s);
}

void ShowIntegralFunction(ProgramState& s) {
  AskOverlayIfGraphShown(s);
  AskIntegrationConstant(s);
  AskCurveColour(s, s.IntegralColour);
  PrepareCurvePage(s);
  s.IntegralTable = ComputeIntegralFunction(TableOne(s), s.Reference, s.IntegrationConstant);
  // Column 300 of the integral holds no computed value, so the curve ends at 299.
  PlotCurveColumns(Page(s), s.Reference, s.IntegralTable, s.IntegralColour, 1, 299);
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
    EnterGraphicsMode(s.Console, s.Graphics);
    PutBackSavedImage(s);
    ShowResultsPage(s);
    return;
  }
  WriteText(s.Console, "Pagina grafica vuota");
  WriteLineEnd(s.Console);
  SkipLine(s.Console);  // the end of the menu line
  SkipLine(s.Console);  // waits for Enter
}

void ShowTitleAgain(ProgramState& s) {
  ClearScreen(s.Console);
  DrawTextBox(s.Console, 1, 1, 78, 16, 12, 0);
  ShowTitleScreen(s.Console);  // its SkipLine takes the end of the menu line
  SkipLine(s.Console);         // waits for Enter
}

}  // namespace

void PrepareGraphPage(ProgramState& s, bool putBack) {
  EnterGraphicsMode(s.Console, s.Graphics);
  DrawReference(Page(s), s.Reference);
  if (putBack) PutBackSavedImage(s);
}

void ShowResultsPage(ProgramState& s) {
  CaptureGraphArea(Page(s), s.SavedImage);
  DrawResultsPage(Page(s), s.Reference, s.FunctionOneText, s.FunctionTwoText);
  // TakeKey waits for the key press itself; the key is taken and reaches no later read.
  TakeKey(s.Console);
  ReturnToTextMode(*s.Console.machine);
}

void CarryOutEntry(ProgramState& s) {
  switch (s.MenuChoice) {
    case 1:
      ShowFunctionGraph(s, TableOne(s), s.FunctionOneColour);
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
    case 5: {
      // Entries 5, 6, 7 and 10: one analysis in a column of its own, from row 24.
      PrepareAnalysisPage(s);
      ResultsColumn column;
      ListExtrema(Page(s), column, FindExtrema(TableOne(s), s.Reference));
      ShowResultsPage(s);
      break;
    }
    case 6: {
      PrepareAnalysisPage(s);
      ResultsColumn column;
      ListInflectionPoints(Page(s), column, FindInflectionPoints(TableOne(s), s.Reference));
      ShowResultsPage(s);
      break;
    }
    case 7: {
      PrepareAnalysisPage(s);
      ResultsColumn column;
      ListZeros(Page(s), column, FindZeros(TableOne(s), s.Reference));
      ShowResultsPage(s);
      break;
    }
    case 8:
      EnterFunction(s, FunctionSlot::FunctionOne);
      break;
    case 9:
      ShowFunctionGraph(s, TableTwo(s), s.FunctionTwoColour);
      break;
    case 10: {
      PrepareAnalysisPage(s);
      ResultsColumn column;
      ListIntersections(Page(s), column, FindIntersections(TableOne(s), TableTwo(s), s.Reference));
      ShowResultsPage(s);
      break;
    }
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
      ListAll(Page(s), TableOne(s), TableTwo(s), s.Reference);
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
  InitGraph(*s.Console.machine, s.Graphics);
  s.Reference = DefaultReference();
  LoadDefaultFunctions(s);  // while the blank graphics page is shown
  ReturnToTextMode(*s.Console.machine);
  DrawTextBox(s.Console, 1, 1, 78, 17, 12, 0);
  ShowTitleScreen(s.Console);  // nothing is pending yet: waits for Enter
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
  CloseGraph(*s.Console.machine, s.Graphics);
  return 0;
}

}  // namespace curvatel
