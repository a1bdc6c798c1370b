// The reading's messages and warnings, as UTF-8 text.
#include "study/report/reading_words.h"

#include "pc/cp437.h"

namespace curvatel::study {

// Turns the outcome of reading a typed function into Italian sentences. ProblemText says why a
// text cannot be studied, and WarningText phrases one warning at a time. The typed and advised
// texts are in code page 437 while the sentences are UTF-8, so a quoted fragment passes through
// Cp437ToUtf8 before it is joined to them. Both fall back to an empty string for a value that no
// case handles.
std::string ProblemText(const Reading& r, const Text& typed) {
  switch (r.problem) {
    case ReadingProblem::kNone:
      return "";
    case ReadingProblem::kUsesExp:
      return "il testo usa \"exp\": la x di EXP viene sostituita come ogni altra x, e il testo "
             "non si può leggere. Le esponenziali si scrivono con \"^\" e un numero come base: " +
             pc::Cp437ToUtf8(r.advised);
    case ReadingProblem::kStopsBeforeEnd:
      // stopsAt counts from 1, so the character sits at index stopsAt - 1. Outside 1 to Length()
      // there is nothing to quote: 0 would make substr throw and Length() + 1 would quote an empty
      // string, so the sentence ends without a character.
      if (r.stopsAt > 0 && r.stopsAt <= typed.Length()) {
        return "il testo non si legge fino in fondo: la lettura si ferma al carattere " +
               std::to_string(r.stopsAt) + " (\"" +
               pc::Cp437ToUtf8(typed.View().substr(static_cast<size_t>(r.stopsAt - 1), 1)) + "\")";
      }
      return "il testo non si legge fino in fondo";
  }
  return "";
}

std::string WarningText(ReadingWarning warning, const std::string& advised) {
  switch (warning) {
    case ReadingWarning::kBareXBeforePower:
      return "La x all'inizio del testo, sola e seguita da \"^\", per x negativa dà il segno meno "
             "a tutta la potenza: x^2 vale -(x^2) per x < 0. Per la potenza di x scrivi (x)^2.";
    case ReadingWarning::kBareXAfterName:
      return "Una x sola subito dopo il nome di una funzione si legge solo per x ≥ 0: scrivi "
             "l'argomento tra parentesi, per esempio sin(x).";
    case ReadingWarning::kNumberBeforeX:
      return "Un numero scritto subito prima della x si unisce a essa e non si legge come un "
             "prodotto (2x vale 0): scrivi 2*x.";
    case ReadingWarning::kMinusBeforeBareX:
      return "Un meno subito dopo \"(\", \"*\", \"/\" o \"^\" e seguito da una x sola, per x "
             "negativa non si legge come l'opposto di x (-x vale x per x < 0): scrivi -(x).";
    case ReadingWarning::kTooLongWithX:
      return "Con ogni x scritta come numero (17 caratteri) il testo supera i 255 caratteri: il "
             "programma ne legge solo i primi 255, e quel che segue va perso.";
    // The only case that uses advised; for the other warnings its content does not matter.
    case ReadingWarning::kAdvisedText:
      return "Il testo come consiglia la schermata di immissione: " + pc::Cp437ToUtf8(advised) +
             ". Lo studio che segue è quello del testo com'è scritto, letto come lo legge il "
             "programma.";
  }
  return "";
}

}  // namespace curvatel::study
