// The input screen of menu entries 8 and 11: the functions in memory, the advice on
// the language, the new text and its colour; the slot is sampled anew afterwards.
#include "shell/function_entry.h"

#include <cstdint>
#include <string_view>

#include "curves/sampling.h"
#include "platform/console.h"
#include "shell/main_loop.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

void WriteLine(ProgramState& s, std::string_view text) {
  WriteText(s, text);
  WriteLineEnd(s);
}

}  // namespace

void WriteFunctionsInMemory(ProgramState& s) {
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
}

void EnterFunction(ProgramState& s, FunctionSlot slot) {
  const bool one = slot == FunctionSlot::FunctionOne;
  Text& text = one ? s.FunctionOneText : s.FunctionTwoText;
  uint8_t& colour = one ? s.FunctionOneColour : s.FunctionTwoColour;
  SampleTable& table = one ? s.FunctionOneTable : s.FunctionTwoTable;

  ClearScreen(s);
  SkipLine(s);  // the line end left after the menu number

  WriteFunctionsInMemory(s);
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
