// The options and the checks of the interval and the texts.
#include "study/command/options.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "expr/number_text.h"
#include "expr/text.h"
#include "pc/cp437.h"
#include "study/report/number_words.h"
#include "study/report/reading_words.h"

namespace curvatel::study {
namespace {

// An empty return means success. On a problem, value keeps what it held before.
std::string ReadBound(const std::string& option, const std::string& text, Real& value) {
  const DecimalParse p = ParseDecimal(text);
  if (!p.valid)
    return option + " vuole un numero (con il punto come separatore decimale), non '" + text + "'";
  // The two ways out of range need different messages, so the too large case is taken first and
  // the next test is left with the too small one.
  if (p.outOfRange && p.tooLarge) {
    return option + " " + text +
           " è fuori dal campo dei numeri (al massimo 1,7·10³⁸ in valore assoluto)";
  }
  if (p.outOfRange) {
    return option + " " + text +
           " è più vicino a 0 del più piccolo numero del programma (2,9·10⁻³⁹): il programma "
           "lo leggerebbe come 0";
  }
  value = p.value;
  return "";
}

// The text as the entry screen holds it when it is typed: each UTF-8 character as its
// code page 437 byte. Gives the problem when a character has none (or the bytes are not
// UTF-8), so that what is studied and written back is exactly what was typed.
std::string ToCodePage(std::string_view utf8, std::string& cp437) {
  cp437.clear();
  int position = 0;
  while (!utf8.empty()) {
    // Counts characters, not bytes: in "è€" the euro sign is reported as character 2, though it
    // starts at byte 3.
    ++position;
    const std::optional<uint8_t> code = pc::UnicodeToCp437(pc::DecodeUtf8(utf8));
    if (!code) {
      return "il carattere " + std::to_string(position) +
             " del testo non si scrive con la tastiera del programma (code page 437)";
    }
    cp437 += static_cast<char>(*code);
  }
  return "";
}

}  // namespace

// Stops at the first problem, leaving in o whatever was stored before it.
std::string ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    struct Slot {
      std::string_view name;
      std::string* value;
      bool* given;
    };
    // Lives for one argument only: the name is turned into o.format further down in the same pass.
    std::string format;
    const Slot slots[] = {
        {"--study", &o.text, &o.textGiven},    {"--study-file", &o.file, &o.fileGiven},
        {"--from", &o.from, &o.fromGiven},     {"--to", &o.to, &o.toGiven},
        {"--format", &format, &o.formatGiven}, {"--output", &o.output, &o.outputGiven}};
    const Slot* slot = nullptr;
    for (const Slot& s : slots) {
      if (s.name == arg) slot = &s;
    }
    if (slot == nullptr) {
      return "opzione sconosciuta '" + std::string(arg) + "' per lo studio di funzione";
    }
    // Tested before the missing argument, so "--from 1 --from" is reported as a repetition.
    if (*slot->given) return "l'opzione " + std::string(arg) + " è data due volte";
    // The next argument is taken as the value whatever it looks like, which lets "--from -5" work
    // without mistaking -5 for an option.
    if (i + 1 >= argc) return "l'opzione " + std::string(arg) + " vuole un argomento";
    *slot->value = argv[++i];
    *slot->given = true;
    // The address tells which slot was filled, so the name is checked only after --format.
    if (slot->value == &format) {
      if (format == "text") {
        o.format = ReportFormat::kText;
      } else if (format == "markdown") {
        o.format = ReportFormat::kMarkdown;
      } else if (format == "html") {
        o.format = ReportFormat::kHtml;
      } else if (format == "json") {
        o.format = ReportFormat::kJson;
      } else {
        return "formato '" + format + "' sconosciuto: scegli text, markdown, html o json";
      }
    }
  }
  // Equal flags mean both were given or neither was; one message covers the two cases.
  if (o.textGiven == o.fileGiven) return "scegli una sola fra --study TESTO e --study-file FILE";
  if (o.outputGiven && o.output.empty()) return "l'opzione --output vuole il nome di un file";
  return "";
}

// The defaults -10 and 10 pass through the same parsing as typed bounds. Both bounds must be
// parsed before they can be compared.
std::string ReadInterval(const Options& o, Real& a, Real& b) {
  if (const std::string p = ReadBound("--from", o.from, a); !p.empty()) return p;
  if (const std::string p = ReadBound("--to", o.to, b); !p.empty()) return p;
  // Different texts can round to the same Real. This is caught before the general test, whose
  // message would show two equal numbers and not what was typed.
  if (a == b && o.from != o.to) {
    return "gli estremi " + o.from + " e " + o.to +
           " non si distinguono fra i numeri del programma: serve A < B";
  }
  if (!(a < b)) return "l'intervallo [" + Num(a) + "; " + Num(b) + "] non va bene: serve A < B";
  // The limit is relative to the larger bound: near 1000000 the width must be at least 0.01, so
  // 1000000 to 1000000.001 is refused, while a tiny interval around 0 passes.
  if (b - a < 1e-8 * std::max(std::fabs(a), std::fabs(b))) {
    return "l'intervallo [" + o.from + "; " + o.to +
           "] è troppo stretto per le 11 cifre con cui x viene scritta nel testo";
  }
  return "";
}

std::string CheckText(const std::string& typed, Real a, Real b, std::string& text,
                      Reading& reading) {
  // Bytes are counted before conversion, which bounds the work and refuses the lines NextFunction
  // cut at kMaxTextBytes + 1.
  if (typed.size() > kMaxTextBytes) return "il testo della funzione supera i 255 caratteri";
  if (const std::string p = ToCodePage(typed, text); !p.empty()) return p;
  // The byte limit alone is not enough: 300 plain letters take 300 bytes, below 765, but are still
  // too many characters once converted.
  if (text.size() > static_cast<size_t>(Text::kCapacity)) {
    return "il testo della funzione supera i 255 caratteri";
  }
  // Starts true so that an empty text, for which the loop does not run, counts as blank too.
  bool blank = true;
  for (const char c : text) blank = blank && c == ' ';
  if (blank) return "il testo della funzione è vuoto";
  // The reading depends on the interval, so a and b must already have been checked by
  // ReadInterval.
  reading = ReadFunctionText(Text(text), a, b);
  return reading.readable ? "" : ProblemText(reading, Text(text));
}

}  // namespace curvatel::study
