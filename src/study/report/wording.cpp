// The Italian phrases of the report, as a teacher writes a study on the board.
#include "study/report/wording.h"

namespace curvatel::study {
namespace {

// Builds the table that gives each phrase key of the report its Italian text, and hands it out as
// one shared read-only object. MakeItalian fills a local table entry by entry, with the key's
// numeric value as the index; ItalianWording runs it on the first call and keeps the result for
// later ones. Report code then asks for a phrase by key, as HtmlPiece does with Say(w,
// Phrase::kGraphTitle). Many entries are fragments to be joined with numbers, formulas and other
// fragments, so their spaces, brackets and punctuation matter to the code that joins them.
Wording MakeItalian() {
  // A key that gets no set line below keeps whatever this declaration leaves in its entry, so a
  // new Phrase needs its text here before a section uses it. The lines can stand in any order,
  // since each names its own key; if a key were set twice, the later text would win. Some entries
  // finish what another begins: kOnePeriod ends with "[0; " and both kOnePeriodWhole and
  // kOnePeriodPoints start with ")", so T = 2π gives "[0; 2π), e la si estende". Changing one side
  // of such a pair means changing the other.
  Wording w;
  // The enumerator's value is the index, so every key must lie below the size of w. Spaces at the
  // ends of a text are deliberate: ChartHtml joins " (", 1, kPartOf, 3 and ")" into " (1 di 3)",
  // which would read "1di3" without them. The texts are plain UTF-8 with no markup, because the
  // HTML writer escapes them itself: "f < 0 in " goes out as "f &lt; 0 in ", and a tag or an
  // entity typed here would show up literally on the page.
  const auto set = [&](Phrase p, const char* text) { w[static_cast<size_t>(p)] = text; };
  using P = Phrase;
  set(P::kDomainTitle, "Dominio");
  set(P::kSymmetryTitle, "Simmetrie");
  set(P::kAxesTitle, "Intersezioni con gli assi");
  set(P::kSignTitle, "Segno");
  set(P::kLimitsTitle, "Limiti e asintoti");
  set(P::kFirstTitle, "Derivata prima");
  set(P::kSecondTitle, "Derivata seconda");
  set(P::kChecksTitle, "Verifiche");
  set(P::kGraphTitle, "Grafico");
  set(P::kGraphElsewhere, "Il grafico è nei formati markdown e html (--format html).");
  set(P::kStudyOf, "Studio di funzione");
  set(P::kAttention, "Attenzione");
  set(P::kTypedAs, "scritta");
  set(P::kPartOf, " di ");
  set(P::kChartOfF, "Schema dei segni di f");
  set(P::kChartOfFirst, "Schema dei segni di f'");
  set(P::kChartOfSecond, "Schema dei segni di f''");
  set(P::kChartOn, " su ");
  set(P::kSignTableInterval, "Intervallo");
  set(P::kSignTableSign, "Segno di f");
  set(P::kPrecisionNumeric, "I risultati sono stime numeriche sull'intervallo ");
  set(P::kPrecisionExact,
      "I valori esatti sono ricavati dall'espressione di f e ciascuno è verificato a 50 cifre; "
      "i decimali dopo ≈ ne sono l'approssimazione. I punti notevoli sono cercati "
      "nell'intervallo ");
  set(P::kPrecisionSamples, ", che è anche la finestra del grafico, valutando la funzione in ");
  set(P::kPrecisionNumericSamples, ", calcolate valutando la funzione in ");
  set(P::kPrecisionTolerance, " punti e raffinando ogni punto notevole finché x è nota a meno di ");
  set(P::kPrecisionLimits,
      " (un miliardesimo dell'ampiezza dell'intervallo); i limiti sono stimati valutando f "
      "sempre più vicino al punto o sempre più lontano dall'origine.");
  set(P::kPrecisionChecks,
      " (un miliardesimo dell'ampiezza dell'intervallo); ciò che è scritto solo in decimali è "
      "una stima numerica. I limiti che le regole non decidono sono stimati valutando f sempre "
      "più vicino al punto o sempre più lontano dall'origine; come è stato trovato e verificato "
      "ogni risultato è scritto nelle Verifiche.");
  set(P::kMoreEntries, "Altri ");
  set(P::kMoreEntriesEnd,
      " elementi dell'elenco non sono scritti qui: il resoconto in formato JSON li riporta "
      "tutti.");
  set(P::kNotDefinedAnywhere, "f non è definita in alcun punto dell'intervallo ");
  set(P::kDefinedEverywhere, "f è definita in tutto l'intervallo ");
  set(P::kNotDefinedIn, "f non è definita in ");
  set(P::kNotDefinedAt, "f non è definita in x = ");
  set(P::kNoValueWhy,
      "dove la funzione non ha valore: radice di un numero negativo, logaritmo di un numero "
      "non positivo, divisione per 0, potenza senza valore");
  set(P::kDivisorZero, "divisione per 0");
  set(P::kRootOfNegative, "radice quadrata di un numero negativo");
  set(P::kLogOfNotPositive, "logaritmo di un numero non positivo");
  set(P::kZeroBase, "potenza di base 0 con esponente non positivo");
  set(P::kNegativeBase, "potenza di base negativa con esponente non intero");
  set(P::kAtX, "In x = ");
  set(P::kIn, "In ");
  set(P::kBeyondRange, " f va oltre il campo dei numeri del programma: |f(x)| > 1,7·10³⁸.");
  set(P::kBeyondRangeWhy,
      "il programma non ne calcola il valore; nessuno zero, massimo o minimo è cercato lì");
  set(P::kConditions, "Condizioni di esistenza: ");
  set(P::kNone, "nessuna");
  set(P::kNoneOfThem, "nessuno");
  set(P::kDomainOverRealWhy, "dalle condizioni di esistenza, risolte esattamente su ℝ");
  set(P::kNoFormulas, "Formule e valori esatti: non dati");
  set(P::kLeftOutUnreadable, "il testo non si legge come un'espressione in x: ");
  set(P::kLeftOutReadsOtherwise,
      "il testo letto dal programma dà valori diversi dalla funzione come si intende, per "
      "esempio in x = ");
  set(P::kLeftOutTooLarge,
      "tralasciati per la dimensione della funzione: il calcolo esatto richiederebbe troppo");
  set(P::kEven, "f è pari.");
  set(P::kOdd, "f è dispari.");
  set(P::kNeither, "f non è né pari né dispari.");
  set(P::kEvenWhy, "f(-x) = f(x) in ");
  set(P::kOddWhy, "f(-x) = -f(x) in ");
  set(P::kPairs, " coppie di punti: grafico simmetrico rispetto ");
  set(P::kNeitherWhy, "f(-x) è diversa sia da f(x) sia da -f(x) in almeno un punto");
  set(P::kPeriodic, "f è periodica, di periodo T = ");
  set(P::kPeriodicWhy, "f(x + T) = f(x) e f(x - T) = f(x) in ");
  set(P::kPeriodicPoints, " punti; nessun periodo più breve fra le frazioni di 2π provate");
  set(P::kNoPeriod, "Nessuna periodicità evidente.");
  set(P::kOnePeriod, "Si studia f in un periodo, [0; ");
  set(P::kOnePeriodWhole,
      "), e la si estende per periodicità: i punti notevoli si ripetono ogni T, k ∈ ℤ.");
  set(P::kOnePeriodPoints,
      "): i suoi punti notevoli si ripetono ogni T, k ∈ ℤ; gli intervalli sono dati su ");
  set(P::kPeriodChecked, "Periodo: f(x + T) = f(x) con T = ");
  set(P::kPeriodCheckedAt50, " nel valore esatto a 50 cifre, in ");
  set(P::kPeriodCheckedPoints, " punti dell'intervallo.");
  set(P::kOnePeriodWhy,
      "in un periodo; per periodicità, lo stesso in ogni intervallo spostato di kT");
  set(P::kFamilyEnd, ", k ∈ ℤ");
  set(P::kAxisX, "Asse x: ");
  set(P::kAxisXZeroOn, "Asse x: f = 0 in ");
  set(P::kZeroOnWhy, "f vale 0 in ogni punto calcolato dell'intervallo");
  set(P::kAxisXNone, "Asse x: nessuna intersezione in ");
  set(P::kAxisY, "Asse y: ");
  set(P::kAxisYNone, "Asse y: nessuna intersezione, 0 non appartiene al dominio.");
  set(P::kZeroCrossingAtSample, "f vale 0 e cambia segno da ");
  set(P::kZeroCrossing, "f cambia segno da ");
  set(P::kZeroTouch, "f vale 0 e non cambia segno: tocca l'asse x");
  set(P::kZeroAtBorder, "f vale 0 al bordo del dominio");
  set(P::kZeroValue, "f vale 0");
  set(P::kZeroExtremumMax, "f tocca l'asse x senza cambiare segno (massimo)");
  set(P::kZeroExtremumMin, "f tocca l'asse x senza cambiare segno (minimo)");
  set(P::kPositiveIn, "f > 0 in ");
  set(P::kNegativeIn, "f < 0 in ");
  set(P::kNeverPositive, "f non è mai positiva.");
  set(P::kNeverNegative, "f non è mai negativa.");
  set(P::kSignWhy, "il segno di f in un punto interno di ogni intervallo fra zeri e punti esclusi");
  set(P::kChartWhy, "su ℝ, dallo schema dei segni");
  set(P::kFromMinusToPlus, "- a +");
  set(P::kFromPlusToMinus, "+ a -");
  set(P::kLimit, "lim x→");
  set(P::kLimitOf, " f(x)");
  set(P::kForm, "forma ");
  set(P::kLimitNone, " non esiste");
  set(P::kOscillates, " non esiste: f oscilla");
  set(P::kOscillatesBetween, " fra ");
  set(P::kOscillatesUnbounded, " senza essere limitata");
  set(P::kOscillatesWider, ", con oscillazioni sempre più ampie");
  set(P::kOfPeriod, ", di periodo T = ");
  set(P::kUndecided, ": i valori calcolati non bastano a deciderlo");
  set(P::kUndecidedWhy, "cambiano sempre più lentamente, senza fermarsi su un valore");
  set(P::kUndefinedLimit, ": f non è definita vicino al punto, il limite non ha senso");
  set(P::kEstimate, "stima dai valori calcolati");
  set(P::kRemovable, " discontinuità eliminabile (un buco nel grafico)");
  set(P::kRemovableWhy, "i limiti destro e sinistro valgono entrambi ");
  set(P::kRemovableWhyEnd, ", ma f non è definita in ");
  set(P::kJump, " discontinuità di prima specie (salto ");
  set(P::kJumpWhyLeft, "limite sinistro ");
  set(P::kJumpWhyRight, ", limite destro ");
  set(P::kJumpWhyEnd, ": finiti e diversi");
  set(P::kSecondKind, " discontinuità di seconda specie");
  set(P::kSecondKindWhy, "almeno uno dei limiti destro e sinistro è infinito o non esiste");
  set(P::kVerticalAsymptotes, "Asintoti verticali: ");
  set(P::kHorizontalAsymptotes, "Asintoti orizzontali: ");
  set(P::kObliqueAsymptote, "Asintoto obliquo: ");
  set(P::kObliqueAsymptotes, "Asintoti obliqui: ");
  set(P::kObliqueWhy, "m = lim f(x)/x, q = lim [f(x) - mx]: ");
  set(P::kForXTo, " per x → ");
  set(P::kIncreasingIn, "f crescente in ");
  set(P::kDecreasingIn, "f decrescente in ");
  set(P::kConstantIn, "f costante in ");
  set(P::kNeverIncreasing, "f non è mai crescente.");
  set(P::kNeverDecreasing, "f non è mai decrescente.");
  set(P::kEachIn, ", in ");
  set(P::kAndIn, " e in ");
  set(P::kMonotonyWhy, "il segno di f' fra un punto in cui f' cambia segno e il successivo");
  set(P::kConstantWhy, "f' = 0");
  set(P::kMaximaNone, "Massimi: nessuno");
  set(P::kMinimaNone, "Minimi: nessuno");
  set(P::kAbsoluteMaximum, "Massimo assoluto: ");
  set(P::kAbsoluteMaxima, "Massimi assoluti: ");
  set(P::kRelativeMaximum, "Massimo relativo: ");
  set(P::kRelativeMaxima, "Massimi relativi: ");
  set(P::kAbsoluteMinimum, "Minimo assoluto: ");
  set(P::kAbsoluteMinima, "Minimi assoluti: ");
  set(P::kRelativeMinimum, "Minimo relativo: ");
  set(P::kRelativeMinima, "Minimi relativi: ");
  set(P::kLetterMaximum, "M");
  set(P::kLetterMinimum, "m");
  set(P::kLetterInflection, "F");
  set(P::kStationary, "f' cambia segno da ");
  set(P::kCornerExtremum, "f non è derivabile (punto angoloso); ");
  set(P::kCuspExtremum, "f non è derivabile (cuspide: f' → ±∞ ai due lati, con segni opposti); ");
  set(P::kBorderGrows, "estremo del dominio: f cresce");
  set(P::kBorderFalls, "estremo del dominio: f decresce");
  set(P::kBorderRight, " a destra del punto");
  set(P::kBorderLeft, " a sinistra del punto");
  set(P::kHalfTangent, "; semitangente verticale (f' infinita)");
  set(P::kCorner, "Punto angoloso: ");
  set(P::kCusp, "Cuspide: ");
  set(P::kVerticalTangentPoint, "Flesso a tangente verticale: ");
  set(P::kCornerWhy, "f è continua ma le derivate destra e sinistra sono diverse");
  set(P::kCuspWhy, "f è continua, f' → +∞ da un lato e -∞ dall'altro");
  set(P::kVerticalTangentWhy, "f è continua, f' → ∞ con lo stesso segno ai due lati");
  set(P::kConcaveUpIn, "Concavità verso l'alto in ");
  set(P::kConcaveDownIn, "Concavità verso il basso in ");
  set(P::kNeverConcaveUp, "f non ha la concavità verso l'alto in alcun intervallo.");
  set(P::kNeverConcaveDown, "f non ha la concavità verso il basso in alcun intervallo.");
  set(P::kConcavityWhy, "il segno di f'' fra un punto in cui f'' cambia segno e il successivo");
  set(P::kInflectionsNone, "Flessi: nessuno");
  set(P::kInflection, "Flesso: ");
  set(P::kInflections, "Flessi: ");
  set(P::kHorizontalInflection, "Flesso a tangente orizzontale: ");
  set(P::kHorizontalInflections, "Flessi a tangente orizzontale: ");
  set(P::kVerticalInflection, "Flesso a tangente verticale: ");
  set(P::kVerticalInflections, "Flessi a tangente verticale: ");
  set(P::kSecondChanges, "f'' cambia segno da ");
  set(P::kSecondZero, ", f'' = 0");
  set(P::kSecondJump, " con un salto, senza annullarsi");
  set(P::kSecondAndFirstZero, ", f' = 0 e f'' = 0");
  set(P::kSecondVertical, "; f' → ∞ con lo stesso segno ai due lati");
  set(P::kKnownTo, "; x è nota a meno di ");
  set(P::kFirstChecked,
      "f'(x) è ricavata con le regole di derivazione e verificata con i rapporti incrementali.");
  set(P::kSecondChecked, "f''(x) è la derivata di f'(x), verificata con le differenze seconde.");
  set(P::kExactZeros, "Zeri esatti: ");
  set(P::kExactExtrema, "Massimi e minimi esatti: ");
  set(P::kExactInflections, "Flessi esatti: ");
  set(P::kZeroAt50, "f vale 0 nel valore esatto a 50 cifre");
  set(P::kFirstZeroAt50, "f' vale 0 nel valore esatto a 50 cifre");
  set(P::kSecondZeroAt50, "f'' vale 0 nel valore esatto a 50 cifre");
  set(P::kBorderOverReal, "estremo del dominio su ℝ");
  set(P::kAbsoluteArgumentZero, "l'argomento del valore assoluto vale 0 nel valore esatto");
  set(P::kLimitValues, "valori: ");
  set(P::kLimitByRulesConfirmed, ": dalle regole, confermato dai valori ");
  set(P::kLimitByRulesValues, ": dalle regole; i valori calcolati non bastano a deciderlo: ");
  set(P::kLimitByValues, ": dai valori ");
  set(P::kRisesAndFalls, "; fra questi punti f sale e scende più volte, sempre di nuovo");
  set(P::kBeyondNumbers, " oltre il campo dei numeri");
  set(P::kNoValue, " senza valore");
  set(P::kAboutYAxis, "all'asse y");
  set(P::kAboutOrigin, "all'origine");
  set(P::kAnd, " e ");
  // Some texts state facts about the calculation as fixed words: the check at 50 digits, the
  // tolerance of a billionth of the interval's width, the limit 1,7·10³⁸ on |f(x)|. Nothing here
  // reads them from the engine, so a change to one of those values there has to be repeated by
  // hand in these sentences. Numbers inside the texts follow Italian usage, with a decimal comma.
  // The table leaves by value; set holds a reference to the local w and must not be used beyond
  // this point.
  return w;
}

}  // namespace

// Gives callers a reference to the single table, so asking for it again costs no rebuilding and no
// copy. HtmlPiece takes it once per function and passes it on to PrecisionText, ReportSections and
// ChartHtml, so these draw on the same words. The reference is const: a caller that needs a
// different text for one report has to work on its own copy, since a change to the shared table
// would reach every later report of the run.
const Wording& ItalianWording() {
  // A static inside a function is built when control first reaches it, not at program start, so
  // code that runs while other files' globals are being initialised can already ask for the table.
  // The language makes concurrent first calls wait until one of them has finished building it, so
  // no lock is needed here. If building throws, for example for lack of memory, the next call
  // tries again. After that the object is const and can be read from several threads at once.
  static const Wording kItalian = MakeItalian();
  // Returning a reference is valid because kItalian has static storage and outlives the call; with
  // a plain local it would dangle. It stays valid until static objects are destroyed at program
  // exit, so destructors of other globals should not rely on it. Callers should bind it as const
  // Wording&, since a plain auto variable would copy the whole table.
  return kItalian;
}

}  // namespace curvatel::study
