// The title screen, shown at start-up and at menu entry 15 inside the box its caller
// draws, and the colour legend at the bottom right of every menu screen.
#include "shell/title_screen.h"

#include <string_view>

#include "platform/console.h"
#include "state/console_state.h"

namespace curvatel {
namespace {

struct PlacedText {
  int colour;
  int column;
  int row;
  std::string_view text;  // code page 437
};

// "\x95" is the letter o with a grave accent in code page 437.
constexpr PlacedText kTitleLines[] = {
    {15, 30, 2, "Curvatel"},
    {15, 32, 3, "di Quorvel"},
    {10, 6, 5, "Il programma pu\x95 disegnare i grafici di due funzioni"},
    {10, 6, 6, "scritte da tastiera,"},
    {10, 6, 7, "le derivate 1^ e 2^ della prima funzione,"},
    {10, 6, 8, "la funzione integrale,"},
    {10, 6, 9, "le sue intersezioni con l'asse x,"},
    {10, 6, 10, "i suoi max, min e flessi."},
    {10, 6, 11, "Pu\x95 calcolare le intersezioni tra le due curve."},
    {10, 6, 13, "Simboli di alcune funzioni matematiche:"},
    {10, 6, 14, "sin(); cos(); arctan(); esponenziale: b^()"},
    {10, 6, 15, "ln(); sqr(); sqrt(); abs()"},
    {12, 1, 19, "Batti un tasto per continuare "},
};

// Columns 42 to 76 of rows 19 to 24; nothing on row 25 and no line end, so building
// the menu screen never scrolls it.
constexpr PlacedText kLegend[] = {
    {2, 42, 19, "CODICE"},       {2, 42, 20, "COLORI:"},     {3, 42, 21, "0: nero"},
    {3, 42, 22, "1: blu"},       {3, 42, 23, "2: verde"},    {3, 42, 24, "3: azzurro"},
    {3, 53, 19, "4: rosso"},     {3, 53, 20, "5: viola"},    {3, 53, 21, "6: marrone"},
    {3, 53, 22, "7: grigio"},    {3, 53, 23, "8: grig.sc."}, {3, 53, 24, "9: blu ch."},
    {3, 65, 19, "10:verde ch."}, {3, 65, 20, "11:azz.ch."},  {3, 65, 21, "12:ross.ch."},
    {3, 65, 22, "13:viola ch."}, {3, 65, 23, "14:giallo"},   {3, 65, 24, "15:bianco"},
};

void WritePlaced(ConsoleState& c, const PlacedText& line) {
  SetTextColour(c, line.colour);
  MoveCursor(c, line.column, line.row);
  WriteText(c, line.text);
}

}  // namespace

void ShowTitleScreen(ConsoleState& c) {
  for (const PlacedText& line : kTitleLines) {
    WritePlaced(c, line);
    WriteLineEnd(c);
  }
  // Nothing is pending at start-up, so this waits for Enter; at menu entry 15 it takes
  // the end of the menu line instead.
  SkipLine(c);
}

void ShowColourLegend(ConsoleState& c) {
  for (const PlacedText& line : kLegend) WritePlaced(c, line);
}

}  // namespace curvatel
