// The study's command line: options, the function texts, and the writing of the report.
// An output file is written to a temporary file in the same folder and renamed over the
// target only once complete, so that an existing file is replaced only by a whole new
// report.
#include "study/command/study_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "expr/number_text.h"
#include "expr/real.h"
#include "pc/cp437.h"
#include "study/engine/reading.h"
#include "study/engine/run_study.h"
#include "study/report/number_words.h"
#include "study/report/reading_words.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

enum class Format { kText, kMarkdown, kHtml, kJson };

struct Options {
  std::string text;
  bool textGiven = false;
  std::string file;
  bool fileGiven = false;
  std::string from = "-10";
  std::string to = "10";
  bool fromGiven = false;
  bool toGiven = false;
  Format format = Format::kText;
  bool formatGiven = false;
  std::string output;
  bool outputGiven = false;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "curvatel: %s\n", message.c_str());
  return 2;
}

// Parses the options; gives an empty string or the message of the first problem.
std::string ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    struct Slot {
      std::string_view name;
      std::string* value;
      bool* given;
    };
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
    if (*slot->given) return "l'opzione " + std::string(arg) + " è data due volte";
    if (i + 1 >= argc) return "l'opzione " + std::string(arg) + " vuole un argomento";
    *slot->value = argv[++i];
    *slot->given = true;
    if (slot->value == &format) {
      if (format == "text") {
        o.format = Format::kText;
      } else if (format == "markdown") {
        o.format = Format::kMarkdown;
      } else if (format == "html") {
        o.format = Format::kHtml;
      } else if (format == "json") {
        o.format = Format::kJson;
      } else {
        return "formato '" + format + "' sconosciuto: scegli text, markdown, html o json";
      }
    }
  }
  if (o.textGiven == o.fileGiven) return "scegli una sola fra --study TESTO e --study-file FILE";
  if (o.outputGiven && o.output.empty()) return "l'opzione --output vuole il nome di un file";
  return "";
}

std::string ReadBound(const std::string& option, const std::string& text, Real& value) {
  const DecimalParse p = ParseDecimal(text);
  if (!p.valid)
    return option + " vuole un numero (con il punto come separatore decimale), non '" + text + "'";
  if (p.outOfRange && p.tooLarge) {
    return option + " " + text +
           " è fuori dal campo dei numeri (al massimo 1,7·10³⁸ in valore assoluto)";
  }
  value = p.value;
  return "";
}

// The most UTF-8 bytes of a text of 255 characters: every code page 437 character takes
// at most three.
constexpr size_t kMaxTextBytes = 3 * static_cast<size_t>(Text::kCapacity);

// The text as the entry screen holds it when it is typed: each UTF-8 character as its
// code page 437 byte. Gives the problem when a character has none (or the bytes are not
// UTF-8), so that what is studied and written back is exactly what was typed.
std::string ToCodePage(std::string_view utf8, std::string& cp437) {
  cp437.clear();
  int position = 0;
  while (!utf8.empty()) {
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

// A function text as the menu's entry screen takes it, checked; gives the problem.
std::string CheckText(const std::string& typed, Real a, Real b, std::string& text,
                      Reading& reading) {
  if (typed.size() > kMaxTextBytes) return "il testo della funzione supera i 255 caratteri";
  if (const std::string p = ToCodePage(typed, text); !p.empty()) return p;
  if (text.size() > static_cast<size_t>(Text::kCapacity)) {
    return "il testo della funzione supera i 255 caratteri";
  }
  bool blank = true;
  for (const char c : text) blank = blank && c == ' ';
  if (blank) return "il testo della funzione è vuoto";
  reading = ReadFunctionText(Text(text), a, b);
  return reading.readable ? "" : ProblemText(reading, Text(text));
}

// Reads one line into line (its end taken, not kept); gives false at the end of the
// input. A line longer than cap characters is given cut at cap + 1, without reading on:
// the caller refuses it, and a list such as /dev/zero has no line end at all.
bool ReadLine(std::istream& in, std::string& line, size_t cap) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = in.get()) != std::char_traits<char>::eof()) {
    any = true;
    if (c == '\n') return true;
    line += static_cast<char>(c);
    if (line.size() > cap) return true;
  }
  return any;
}

// Writes the report to path through a temporary file of the same folder.
std::string WriteFile(const std::string& path, const std::string& content) {
  std::string name = path + ".tmp-XXXXXX";
  std::vector<char> temp(name.begin(), name.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    return "non posso scrivere il file " + path + " (" + std::strerror(errno) + ")";
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  bool ok = true;
  while (ok && done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  const int error = errno;
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temp.data(), path.c_str()) == 0) return "";
  const int lastError = ok ? errno : error;
  unlink(temp.data());
  return "non posso scrivere il file " + path + " (" + std::strerror(lastError) + ")";
}

}  // namespace

bool IsStudyCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--study" || arg == "--study-file") return true;
  }
  return false;
}

int RunStudyCommand(int argc, char** argv) {
  Options o;
  if (const std::string problem = ParseOptions(argc, argv, o); !problem.empty())
    return Fail(problem);
  Real a = 0;
  Real b = 0;
  if (const std::string p = ReadBound("--from", o.from, a); !p.empty()) return Fail(p);
  if (const std::string p = ReadBound("--to", o.to, b); !p.empty()) return Fail(p);
  if (!(a < b))
    return Fail("l'intervallo [" + Num(a) + "; " + Num(b) + "] non va bene: serve A < B");
  if (b - a < 1e-8 * std::max(std::fabs(a), std::fabs(b))) {
    return Fail("l'intervallo [" + o.from + "; " + o.to +
                "] è troppo stretto per le 11 cifre con cui x viene scritta nel testo");
  }

  std::vector<std::string> texts;
  std::vector<Reading> readings;
  if (o.textGiven) {
    Reading reading;
    std::string text;
    if (const std::string p = CheckText(o.text, a, b, text, reading); !p.empty()) return Fail(p);
    texts.push_back(text);
    readings.push_back(reading);
  } else {
    std::ifstream in(o.file, std::ios::binary);
    if (!in) return Fail("non posso leggere il file " + o.file);
    std::string line;
    int number = 0;
    while (ReadLine(in, line, kMaxTextBytes)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      Reading reading;
      std::string text;
      if (const std::string p = CheckText(line, a, b, text, reading); !p.empty()) {
        return Fail(o.file + ", riga " + std::to_string(number) + ": " + p);
      }
      texts.push_back(text);
      readings.push_back(reading);
    }
    if (in.bad()) return Fail("non posso leggere il file " + o.file);
    if (texts.empty()) return Fail("il file " + o.file + " non contiene alcuna funzione");
  }

  std::vector<Study> studies;
  for (size_t i = 0; i < texts.size(); ++i)
    studies.push_back(RunStudy(Text(texts[i]), a, b, readings[i]));
  std::string report;
  switch (o.format) {
    case Format::kText:
      report = WriteText(studies);
      break;
    case Format::kMarkdown:
      report = WriteMarkdown(studies);
      break;
    case Format::kHtml:
      report = WriteHtml(studies);
      break;
    case Format::kJson:
      report = WriteJson(studies, o.fileGiven);
      break;
  }
  if (o.outputGiven) {
    if (const std::string p = WriteFile(o.output, report); !p.empty()) return Fail(p);
    return 0;
  }
  if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() ||
      std::fflush(stdout) != 0) {
    return Fail("non posso scrivere il resoconto sull'uscita standard");
  }
  return 0;
}

}  // namespace curvatel::study
