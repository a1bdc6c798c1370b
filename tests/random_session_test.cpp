// Random sessions of the whole program, as a student at the keyboard might type them:
// mostly the answers each prompt expects, often wrong ones, now and then plain noise.
// Each session is a few hundred keys from a fixed seed, run in process on the headless
// front-end. Every session must end, either by entry 16 or by its keys running out,
// every screen it waits on must make a well-formed snapshot, and the state must stay
// sound; taken together the sessions must reach every entry and every dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/program_session.h"

namespace curvatel {
namespace {

using test::ExpectWellFormedSnapshot;
using test::ProgramSession;

// SplitMix64: small, fast and the same on every platform, unlike the standard
// distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

// Lines that are no answer to any prompt, or a wrong one: words, numbers out of range
// and beyond 32 bits, characters outside code page 437, control characters, invalid
// UTF-8, editing keys.
std::string NoiseLine(Random& r) {
  static const char* const kNoise[] = {
      "",
      "abc",
      "dodici",
      "1,5",
      "0x10",
      "4294967296",
      "-2147483649",
      "99999999999999999999",
      "1e400",
      "--5",
      "+",
      "12abc",
      "\xE2\x82\xAC 5",            // the euro sign has no code page 437 character
      "\xF0\x9F\x98\x80",          // nor has an emoji
      "\xFF\xFE\x80",              // not UTF-8 at all
      "\x01\x02\x03\t\v\f",        // control characters
      "\xE2\x98\xBA\xE2\x99\xAA",  // code page 437 symbols 1 and 13
      "abc\x1b",                   // Esc takes the whole line back
      "12\b\b\b\b",                // Backspace past the start of the line
      "\x7f\x7f 3",                // DEL is Backspace too
      "\xC3\xA8\xC3\xB2\xC3\xA0",  // accented letters of code page 437
  };
  if (r.OneIn(12)) return std::string(126 + r.Below(10), "x9 -(.)"[r.Below(7)]);
  return r.Pick(kNoise);
}

std::string Line(std::string text) {
  return text + "\n";
}

std::string ColourAnswer(Random& r) {
  static const char* const kWrong[] = {"16", "-1", "256", "abc", "", "4294967296", "7.5"};
  if (r.OneIn(5)) return Line(r.Pick(kWrong)) + Line(std::to_string(r.Below(16)));
  return Line(std::to_string(r.Below(16)));
}

std::string RealAnswer(Random& r) {
  static const char* const kReals[] = {"0",  "1",     "-1",    "3.5",    "-2.5",  "1e3",
                                       ".5", "5.",    "-0",    "2.5E-1", "1e-50", "1e38",
                                       "-7", "12345", "0.001", "+4"};
  static const char* const kWrong[] = {"abc", "1e400", "1.2.3", "e5", "", "--1"};
  if (r.OneIn(6)) return Line(r.Pick(kWrong)) + Line(r.Pick(kReals));
  return Line(r.Pick(kReals));
}

std::string OverlayAnswer(Random& r) {
  static const char* const kAnswers[] = {"s", "n", "S", "N", "xs", "", "?n", "no", "si"};
  return Line(r.Pick(kAnswers));
}

std::string FunctionText(Random& r) {
  static const char* const kTexts[] = {
      "sin(x)",
      "x*x-2",
      "1/(x)",
      "sqrt(x)",
      "ln(x)",
      "x^3-x",
      "(x)^2",
      "fact(x)",
      "exp(x)",
      "2^x",
      "abs(x)-3",
      "arctan(x)*2",
      "sqr(x)/10",
      "",
      "cos(x)/(x)",
      "1/0",
      "(((((((x",
      ")))",
      "x*x*x*x*x*x*x*x*x*x*x*x*x*x*x",
      "ln(0)+sqrt(-1)",
      "fact(40)",
      "10^38*x",
      "1e38*1e38",
      "sin x",
      "2x",
      "-x",
      "x-x",
      "0",
      "1e-39*(x)",
      "sinh(x)",
      "y+1",
      "x/0*x",
      "((x)^(x))^(x)",
  };
  if (r.OneIn(8)) return Line(std::string(130, "x+*(1"[r.Below(5)]));
  if (r.OneIn(10)) return Line(NoiseLine(r));
  return Line(r.Pick(kTexts));
}

// Four interval ends and a style, mostly ones that give a frame that can be drawn.
std::string IntervalAnswers(Random& r) {
  static const char* const kFrames[][4] = {
      {"-10", "10", "-7", "7"},       {"0", "8", "-1", "1"},         {"-2.5", "17.5", "-5", "5"},
      {"5", "15", "-3", "3"},         {"10", "-10", "7", "-7"},      {"0", "0.000001", "0", "1e-6"},
      {"-300", "300", "-200", "200"}, {"1e6", "1000100", "-1", "1"},
  };
  static const char* const kRefused[][4] = {
      {"0", "0", "-1", "1"},       {"-1000", "1000", "-7", "7"}, {"1e9", "2e9", "0", "1"},
      {"-1e38", "1e38", "0", "1"}, {"0", "1e-30", "0", "1"},
  };
  std::string keys;
  if (r.OneIn(5)) {
    for (const char* end : r.Pick(kRefused)) keys += Line(end);
  }
  for (const char* end : r.Pick(kFrames)) keys += r.OneIn(15) ? Line("abc") + Line(end) : Line(end);
  return keys;
}

std::string StyleAnswer(Random& r) {
  static const char* const kStyles[] = {"1", "2", "3", "1", "2", "3", "0", "4", "257", "-1", "x"};
  const std::string style = r.Pick(kStyles);
  return style == "x" ? Line(style) + Line("2") : Line(style);
}

// The key that leaves a results page, or an Enter where a line is awaited.
std::string AnyKey(Random& r) {
  static const char* const kKeys[] = {"\n", " ", "5", "q", "\x1b", "\b", "16"};
  return r.Pick(kKeys);
}

// One menu choice with the answers its entry asks for.
std::string Episode(Random& r) {
  if (r.OneIn(10)) return Line(NoiseLine(r));
  static const char* const kOutOfRange[] = {"0", "17", "-3", "65537", "2147483648"};
  if (r.OneIn(25)) return Line(r.Pick(kOutOfRange));
  static const int kEntries[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13, 13, 14, 15};
  const int entry = r.Pick(kEntries);
  std::string keys = Line(std::to_string(entry));
  switch (entry) {
    case 1:
    case 9:
      return keys + OverlayAnswer(r) + AnyKey(r);
    case 2:
    case 3:
      return keys + OverlayAnswer(r) + ColourAnswer(r) + AnyKey(r);
    case 4:
      return keys + OverlayAnswer(r) + RealAnswer(r) + ColourAnswer(r) + AnyKey(r);
    case 8:
    case 11:
      return keys + FunctionText(r) + ColourAnswer(r);
    case 12:
    case 15:
      return keys + AnyKey(r) + (r.OneIn(2) ? "\n" : "");
    case 13: {
      static const char* const kChoices[] = {"1", "2", "2", "0", "99", "257", "abc"};
      const std::string choice = r.Pick(kChoices);
      keys += choice == "abc" ? Line(choice) + Line("1") : Line(choice);
      if (choice != "1" && choice != "257") keys += IntervalAnswers(r);
      return keys + StyleAnswer(r);
    }
    default:  // the analyses
      return keys + AnyKey(r);
  }
}

std::string SessionKeys(Random& r, size_t length) {
  std::string keys = r.OneIn(4) ? Line(NoiseLine(r)) : "\n";  // the title screen
  while (keys.size() < length) keys += Episode(r);
  if (r.OneIn(2)) keys += "\n16\n";
  return keys;
}

// What the sessions reached, from the screens they waited on.
struct Reached {
  std::set<int> entries;          // the entry being carried out at a wait
  std::set<std::string> prompts;  // prompts and messages seen on the text screen
  std::set<std::string> pages;    // analysis headings seen on graphics pages
  std::map<int, int> statuses;

  void Look(const ProgramState& s, const pc::Machine& m) {
    if (m.mode == pc::ScreenMode::Graphics) {
      for (const auto& t : m.page.texts) pages.insert(t.text);
      entries.insert(s.MenuChoice);
      return;
    }
    static const char* const kPrompts[] = {
        "scegli un programma  (1 - 16) ",
        "Errore ! Scrivi un numero ! ",
        "vuoi sovrapporre ? (s/n) ",
        "scegli un colore (0-15)  =",
        "errore !, scrivi un numero ! ",
        "...tra 0 e 15 ! ...",
        "costante integrazione=",
        "Scrivi la 1^ funzione: y= ",
        "Scrivi la 2^ funzione: y= ",
        "--------> scegli--->",
        "ascissa minima ",
        "ordinata massima ",
        "Intervallo non valido ! ",
        "3)riferimento non disegnato",
        "Pagina grafica vuota",
        "Batti un tasto per continuare ",
    };
    for (const auto& row : m.text.cells) {
      std::string text;
      for (const auto& cell : row) text += static_cast<char>(cell.ch);
      for (const char* prompt : kPrompts) {
        if (text.find(prompt) != std::string::npos) prompts.insert(prompt);
      }
    }
    if (s.MenuChoice != 0) entries.insert(s.MenuChoice);
  }
};

// The state a run may never leave, whatever was typed.
void ExpectSoundState(const ProgramState& s, const std::string& context) {
  for (const uint8_t colour : {s.FunctionOneColour, s.FunctionTwoColour, s.FirstDerivativeColour,
                               s.SecondDerivativeColour, s.IntegralColour}) {
    EXPECT_LE(colour, 15) << context;
  }
  EXPECT_NE(s.Reference.PixelsPerUnitX, 0) << context;
  EXPECT_NE(s.Reference.PixelsPerUnitY, 0) << context;
  EXPECT_GE(s.MenuChoice, 0) << context;
  EXPECT_LE(s.MenuChoice, 16) << context;
}

TEST(RandomSessions, EndAndLeaveWellFormedScreensAndASoundState) {
  constexpr int kSessions = 200;
  constexpr size_t kKeysPerSession = 200;
  // Building and parsing a snapshot costs more than the program takes to reach it (and
  // far more under the sanitizers), so the JSON of one screen in eight and the PNG of one
  // page in sixteen are checked, spread over every session (some 1,400 and 100 of them);
  // the state, every time.
  constexpr int kJsonEvery = 8;
  constexpr int kPngEvery = 16;
  Random r(20240611);
  Reached reached;
  int snapshots = 0;
  int graphicsSnapshots = 0;
  for (int session = 0; session < kSessions; ++session) {
    const std::string keys = SessionKeys(r, kKeysPerSession);
    const std::string context = "session " + std::to_string(session);
    ProgramSession run(keys);
    int lastSnapshot = 0;
    run.onSnapshot = [&](int number, const pc::Machine& m, int bells) {
      lastSnapshot = number;
      if (::testing::Test::HasFailure()) return;  // one broken screen is enough to report
      const std::string where = context + " snapshot " + std::to_string(number);
      ExpectSoundState(run.s(), where);
      reached.Look(run.s(), m);
      const bool graphics = m.mode == pc::ScreenMode::Graphics;
      const bool png = graphics && graphicsSnapshots++ % kPngEvery == 0;
      if (png || snapshots++ % kJsonEvery == 0) {
        ExpectWellFormedSnapshot(number, m, bells, png, where);
      }
    };
    const int status = run.Run(/*quiet=*/true);
    ++reached.statuses[status];
    // Entry 16, or the keys ran out while the program waited for more: nothing else.
    ASSERT_TRUE(status == 0 || status == 3) << context << " ended with " << status;
    // Every wait takes a key or ends the run, so a session waits at most once a key.
    EXPECT_LE(lastSnapshot, static_cast<int>(keys.size()) + 1) << context;
    ExpectSoundState(run.s(), context);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << context << " keys: " << ::testing::PrintToString(keys);
      return;
    }
  }

  EXPECT_GT(reached.statuses[0], kSessions / 5);
  EXPECT_GT(reached.statuses[3], kSessions / 5);
  std::set<int> allButExit;
  for (int entry = 1; entry <= 15; ++entry) allButExit.insert(entry);
  EXPECT_EQ(reached.entries, allButExit);
  EXPECT_EQ(reached.prompts.size(), 16u) << ::testing::PrintToString(reached.prompts);
  for (const char* heading :
       {"max e min della 1^ funzione", "flessi della 1^ funzione", "Intersezioni asse x 1^funzione",
        "Intersezioni delle due curve", "Lista completa dei calcoli"}) {
    EXPECT_EQ(reached.pages.count(heading), 1u) << heading;
  }
}

}  // namespace
}  // namespace curvatel
