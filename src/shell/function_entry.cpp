// The two function slots: the input screen of menu entries 8 and 11 (the functions in
// memory, the advice on the language, the new text and its colour; the slot is sampled
// anew afterwards) and the default functions.
#include "shell/function_entry.h"

#include <cstdint>
#include <string_view>

#include "curves/sampling.h"
#include "platform/console.h"
#include "shell/questions.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

void WriteLine(ProgramState& s, std::string_view text) {
  WriteText(s.Console, text);
  WriteLineEnd(s.Console);
}

}  // namespace

void WriteFunctionsInMemory(ProgramState& s) {
  SetTextColour(s.Console, 10);
  MoveCursor(s.Console, 3, 3);
  WriteLine(s, "Funzioni in memoria:");
  // Label and text are written one after the other, so a long text is shown whole.
  SetTextColour(s.Console, 15);
  MoveCursor(s.Console, 16, 4);
  WriteText(s.Console, "Funzione uno y=");
  WriteLine(s, s.FunctionOneText.View());
  MoveCursor(s.Console, 16, 5);
  WriteText(s.Console, "Funzione due y=");
  WriteLine(s, s.FunctionTwoText.View());
}

void EnterFunction(ProgramState& s, FunctionSlot slot) {
  const bool one = slot == FunctionSlot::FunctionOne;
  Text& text = one ? s.FunctionOneText : s.FunctionTwoText;
  uint8_t& colour = one ? s.FunctionOneColour : s.FunctionTwoColour;
  SampleTable& table = one ? s.FunctionOneTable : s.FunctionTwoTable;
  bool& sampled = one ? s.FunctionOneSampled : s.FunctionTwoSampled;

  ClearScreen(s.Console);
  SkipLine(s.Console);  // the line end left after the menu number

  WriteFunctionsInMemory(s);
  SetTextColour(s.Console, 10);
  MoveCursor(s.Console, 6, 7);
  WriteLine(s, "Simboli di alcune funzioni matematiche:");
  MoveCursor(s.Console, 6, 8);
  WriteLine(s, "sin(); cos(); arctan(); esponenziale: b^()");
  MoveCursor(s.Console, 6, 9);
  WriteLine(s, "ln(); sqr(); sqrt(); abs()");
  // The next two lines start where the previous line end leaves the cursor.
  WriteLine(s, "N.B. La var. x, se sola, deve essere posta tra parentesi. es.1/(x)");
  SetTextColour(s.Console, 12);
  WriteText(s.Console, one ? "Scrivi la 1^ funzione: y= " : "Scrivi la 2^ funzione: y= ");

  // Whatever is typed becomes the text, an empty line included.
  text = ReadText(s.Console, Text::kCapacity);
  SkipLine(s.Console);
  AskCurveColour(s, colour);
  table = SampleFunction(text, s.Reference);
  sampled = true;
}

void LoadDefaultFunctions(ProgramState& s) {
  s.FunctionOneText = "sin(x)";
  s.FunctionOneColour = 11;
  s.FunctionOneSampled = false;
  s.FunctionTwoText = "x*x-2";
  s.FunctionTwoColour = 12;
  s.FunctionTwoSampled = false;
}

const SampleTable& FunctionTable(ProgramState& s, FunctionSlot slot) {
  const bool one = slot == FunctionSlot::FunctionOne;
  SampleTable& table = one ? s.FunctionOneTable : s.FunctionTwoTable;
  bool& sampled = one ? s.FunctionOneSampled : s.FunctionTwoSampled;
  if (!sampled) {
    table = SampleFunction(one ? s.FunctionOneText : s.FunctionTwoText, s.Reference);
    sampled = true;
  }
  return table;
}

}  // namespace curvatel
