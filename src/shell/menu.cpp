// The menu screen: the double-line text boxes, the texts of the main menu and the
// reading of a choice from 1 to 16.
#include "shell/menu.h"

#include <string_view>

#include "graphics/reference_frame.h"
#include "platform/console.h"
#include "shell/function_entry.h"
#include "shell/replies.h"
#include "shell/title_screen.h"
#include "state/program_state.h"

namespace curvatel {
namespace {

// Code page 437 double-line box characters.
constexpr uint8_t kHorizontal = 205;
constexpr uint8_t kVertical = 186;
constexpr uint8_t kTopLeft = 201;
constexpr uint8_t kTopRight = 187;
constexpr uint8_t kBottomLeft = 200;
constexpr uint8_t kBottomRight = 188;

struct MenuEntryLabel {
  int column;
  int row;
  std::string_view text;
};

constexpr MenuEntryLabel kEntries[] = {
    {2, 8, " 1) Grafico funzione uno"},       {2, 9, " 2) Grafico derivata 1^"},
    {2, 10, " 3) Grafico derivata 2^"},       {2, 11, " 4) Grafico funzione integrale"},
    {2, 12, " 5) Massimi e minimi"},          {2, 13, " 6) Flessi"},
    {2, 14, " 7) Intersezioni con l'asse x"}, {2, 15, " 8) Cambio funzione uno"},
    {40, 8, " 9) Grafico funzione due"},      {40, 9, "10) Intersezioni tra le due curve"},
    {40, 10, "11) Cambio funzione due"},      {40, 12, "12) Mostra pagina grafica"},
    {40, 13, "13) Cambio riferimento"},       {40, 14, "14) lista completa dei calcoli"},
    {40, 16, "15) Quadro iniziale"},          {65, 16, "16) Uscita"},
};

void WriteCharAt(ConsoleState& c, int column, int row, uint8_t ch) {
  MoveCursor(c, column, row);
  WriteChar(c, ch);
}

// Every text of the menu from the interval line to the prompt; the cursor is left
// right after the prompt, the text colour at 12.
void WriteMenuTexts(ProgramState& s) {
  const ReferenceFrame& r = s.Reference;
  SetTextColour(s.Console, 13);
  MoveCursor(s.Console, 3, 2);
  WriteText(s.Console, "Intervallo assex: ");
  WriteText(s.Console, IntervalText(r.XMin, r.XMax).View());
  WriteText(s.Console, ";   Intervallo assey: ");
  WriteText(s.Console, IntervalText(r.YMin, r.YMax).View());
  WriteLineEnd(s.Console);

  WriteFunctionsInMemory(s);

  SetTextColour(s.Console, 14);
  for (const MenuEntryLabel& entry : kEntries) {
    MoveCursor(s.Console, entry.column, entry.row);
    WriteText(s.Console, entry.text);
    WriteLineEnd(s.Console);
  }

  SetTextColour(s.Console, 12);
  MoveCursor(s.Console, 1, 18);
  WriteBlanks(s.Console, 38);
  MoveCursor(s.Console, 1, 18);
  WriteText(s.Console, "scegli un programma  (1 - 16) ");
}

}  // namespace

void DrawTextBox(ConsoleState& console, int left, int top, int right, int bottom, int textColour,
                 int backgroundColour) {
  SetTextColour(console, textColour);
  SetBackgroundColour(console, backgroundColour);
  for (int c = left + 1; c <= right - 1; ++c) {
    WriteCharAt(console, c, top, kHorizontal);
    WriteCharAt(console, c, bottom, kHorizontal);
  }
  for (int r = top + 1; r <= bottom - 1; ++r) {
    WriteCharAt(console, left, r, kVertical);
    WriteCharAt(console, right, r, kVertical);
  }
  WriteCharAt(console, left, top, kTopLeft);
  WriteCharAt(console, right, top, kTopRight);
  WriteCharAt(console, left, bottom, kBottomLeft);
  WriteCharAt(console, right, bottom, kBottomRight);
}

void DrawMenuScreen(ProgramState& s) {
  ClearScreen(s.Console);
  DrawTextBox(s.Console, 1, 1, 78, 6, 7, 0);
  ShowColourLegend(s.Console);
  // Drawn after the legend; a box leaves its interior as it is.
  DrawTextBox(s.Console, 40, 18, 78, 25, 7, 0);
  DrawTextBox(s.Console, 1, 7, 78, 17, 14, 0);
}

void ShowMainMenu(ProgramState& s) {
  WriteMenuTexts(s);
  for (;;) {
    // No SkipLine: the end of the line, and any words after the number, stay pending.
    // A word that is not a number is answered on row 19, under the prompt.
    const int32_t choice = ReadWholeReply(s.Console, {.column = 2, .row = 19, .blanks = 34});
    if (choice >= 1 && choice <= 16) {
      s.MenuChoice = choice;
      return;
    }
    Bell(s.Console);
    WriteMenuTexts(s);
  }
}

}  // namespace curvatel
