// The reading's messages and warnings, as UTF-8 text.
#include "study/report/reading_words.h"

#include "pc/cp437.h"

namespace curvatel::study {

namespace {

// Chooses the Italian sentences shown to the user about how a typed text was read. ProblemText
// explains why a reading failed, joining the place where it stopped with a hint for each
// unsupported spelling; WarningText gives the sentence for a single warning. The source's own
// words are already UTF-8, while the typed and advised texts pass through Cp437ToUtf8 before they
// are joined to them.
std::string SpellingText(ReadingSpelling spelling) {
  // These are fragments, with a small initial and no final stop, because ProblemText chains them
  // with semicolons after the sentence on where the reading stopped.
  switch (spelling) {
    case ReadingSpelling::kSen:
      return "il seno si scrive sin, non sen";
    case ReadingSpelling::kTangent:
      return "la tangente si scrive come rapporto, sin(x)/cos(x): tg e tan non ci sono";
    case ReadingSpelling::kLog:
      return "il logaritmo naturale si scrive ln, non log (in base 10: ln(x)/ln(10))";
    case ReadingSpelling::kDecimalComma:
      return "i decimali si scrivono con il punto, non con la virgola: 0.5";
    case ReadingSpelling::kNumberE:
      return "il numero e si scrive 2.718281828, e l'esponenziale 2.718281828^(x)";
    case ReadingSpelling::kAbsoluteBars:
      return "il valore assoluto si scrive abs(x), non tra barre";
    case ReadingSpelling::kPi:
      return "pi greco si scrive 3.14159265";
  }
  return "";
}

std::string StopText(const Reading& r, const Text& typed) {
  // The position counts from 1, so the last valid one equals the length. Anything outside that
  // range gets the sentence without a position, which also keeps substr within the text.
  if (r.stopsAt > 0 && r.stopsAt <= typed.Length()) {
    // Exactly one CP437 character is quoted, at index stopsAt - 1: with stopsAt 3 in "2+?" it is
    // the question mark. It is converted because it may take several bytes in UTF-8.
    return "il testo non si legge fino in fondo: la lettura si ferma al carattere " +
           std::to_string(r.stopsAt) + " (\"" +
           pc::Cp437ToUtf8(typed.View().substr(static_cast<size_t>(r.stopsAt - 1), 1)) + "\")";
  }
  return "il testo non si legge fino in fondo";
}

}  // namespace

std::string ProblemText(const Reading& r, const Text& typed) {
  // The spellings count only when the reading stopped early; with any other problem they are
  // ignored and the switch below decides.
  if (r.problem == ReadingProblem::kStopsBeforeEnd && !r.spellings.empty()) {
    // Each spelling the language does not have, and the text in its own spellings.
    std::string text = StopText(r, typed);
    for (const ReadingSpelling spelling : r.spellings) text += "; " + SpellingText(spelling);
    // Without an advised text the message ends after the last hint, so that no introduction is
    // left with nothing after it.
    if (!r.advised.empty()) text += ". Si scrive così: " + pc::Cp437ToUtf8(r.advised);
    return text;
  }
  switch (r.problem) {
    case ReadingProblem::kNone:
      return "";
    // Here the advised text closes the sentence without a test for emptiness, so it has to be
    // filled in for this problem.
    case ReadingProblem::kUsesExp:
      return "il testo usa \"exp\": la x di EXP viene sostituita come ogni altra x, e il testo "
             "non si può leggere. Le esponenziali si scrivono con \"^\" e un numero come base: " +
             pc::Cp437ToUtf8(r.advised);
    case ReadingProblem::kStopsBeforeEnd:
      return StopText(r, typed);
  }
  return "";
}

// The advised text matters to kAdvisedText alone; the other warnings are fixed sentences and
// ignore it.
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
      // By the message's figures, fifteen x and nothing else make 15 × 17 = 255 characters and
      // still fit; one more character of any sort goes past the limit.
      return "Con ogni x scritta come numero (17 caratteri) il testo supera i 255 caratteri: il "
             "programma ne legge solo i primi 255, e quel che segue va perso.";
    case ReadingWarning::kDigitAfterX:
      return "Una cifra o un punto subito dopo la x si unisce al numero scritto per x e non si "
             "legge come una potenza o un prodotto (x2 non vale x²): scrivi (x)^2 o x*2.";
    case ReadingWarning::kUnclosedParenthesis:
      return "Il testo non chiude tutte le parentesi che apre: il programma lo legge come se si "
             "chiudessero alla fine.";
    // This one reports no misreading: it shows the advised form and makes clear that the study
    // follows the text as typed.
    case ReadingWarning::kAdvisedText:
      return "Il testo come consiglia la schermata di immissione: " + pc::Cp437ToUtf8(advised) +
             ". Lo studio che segue è quello del testo com'è scritto, letto come lo legge il "
             "programma.";
  }
  return "";
}

}  // namespace curvatel::study
