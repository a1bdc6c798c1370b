// The two function slots: the x of each column, the sampling of a function text into
// its table, the default functions, and the input screen of menu entries 8 and 11.
//
// A table is filled only here; every graph and analysis reads the tables and never
// evaluates a text itself.
#include "curves/sampling.h"

#include <cstdint>

#include "expr/evaluate_at.h"
#include "graphics/reference_frame.h"
#include "shell/console.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace curvatel {

Real ColumnX(const ReferenceFrame& frame, int i) {
  // The numerator is whole and exact: 64 bits hold it for any 32-bit OriginX. The frame
  // in force always has a unit other than 0 (the reference dialog refuses the others).
  const int64_t numerator = int64_t{300} + i - frame.OriginX;
  return static_cast<Real>(numerator) / static_cast<Real>(frame.PixelsPerUnitX);
}

void SampleFunction(const ReferenceFrame& frame, const Text& text, SampleTable& table) {
  // The value is kept as the evaluator gives it; its error flag is not a reason to
  // leave a column out or to stop.
  for (int i = 1; i <= kSampleColumns; ++i) {
    table[i] = EvaluateAt(text, ColumnX(frame, i)).value;
  }
}

void LoadDefaultFunctions(ProgramState& s) {
  s.FunctionOneText = "sin(x)";
  s.FunctionOneColour = 11;
  SampleFunction(s.Reference, s.FunctionOneText, s.FunctionOneTable);
  s.FunctionTwoText = "x*x-2";
  s.FunctionTwoColour = 12;
  SampleFunction(s.Reference, s.FunctionTwoText, s.FunctionTwoTable);
}

namespace {

void WriteLine(ProgramState& s, std::string_view text) {
  WriteText(s, text);
  WriteLineEnd(s);
}

}  // namespace

void EnterFunction(ProgramState& s, FunctionSlot slot) {
  const bool one = slot == FunctionSlot::FunctionOne;
  Text& text = one ? s.FunctionOneText : s.FunctionTwoText;
  uint8_t& colour = one ? s.FunctionOneColour : s.FunctionTwoColour;
  SampleTable& table = one ? s.FunctionOneTable : s.FunctionTwoTable;

  ClearScreen(s);
  SkipLine(s);  // the line end left after the menu number

  SetTextColour(s, 10);
  MoveCursor(s, 3, 3);
  WriteLine(s, "Funzioni in memoria:");
  // Label and text are written one after the other, so a long text is shown whole.
  SetTextColour(s, 15);
  MoveCursor(s, 16, 4);
  WriteText(s, "Funzione uno y=");
  WriteLine(s, s.FunctionOneText.View());
  MoveCursor(s, 16, 5);
  WriteText(s, "Funzione due y=");
  WriteLine(s, s.FunctionTwoText.View());
  SetTextColour(s, 10);
  MoveCursor(s, 6, 7);
  WriteLine(s, "Simboli di alcune funzioni matematiche:");
  MoveCursor(s, 6, 8);
  WriteLine(s, "sin(); cos(); arctan(); esponenziale: b^()");
  MoveCursor(s, 6, 9);
  WriteLine(s, "ln(); sqr(); sqrt(); abs()");
  // The next two lines start where the previous line end leaves the cursor.
  WriteLine(s, "N.B. La var. x, se sola, deve essere posta tra parentesi. es.1/(x)");
  SetTextColour(s, 12);
  WriteText(s, one ? "Scrivi la 1^ funzione: y= " : "Scrivi la 2^ funzione: y= ");

  // Whatever is typed becomes the text, an empty line included.
  text = ReadText(s, Text::kCapacity);
  SkipLine(s);
  AskCurveColour(s, colour);
  SampleFunction(s.Reference, text, table);
}

}  // namespace curvatel
