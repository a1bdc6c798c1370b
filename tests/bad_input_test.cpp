// Bad input at every prompt of the program, typed through the headless front-end as a
// key script: words that are not numbers, numbers beyond 32 bits or beyond the range of
// a Real, empty lines, lines longer than 126 characters, characters outside code page
// 437, invalid UTF-8, Esc, Backspace and control characters. Each case is run twice on
// the whole program: once ending right after the bad line, to see the message, the
// bells and that the prompt still waits with the state untouched; once followed by a
// good answer, to see that this very prompt then takes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/program_session.h"

namespace curvatel {
namespace {

using test::ProgramSession;

// What a prompt reads.
enum class Reads { WholeNumber, RealNumber, Character, Text };

// How a prompt takes a line.
enum class Outcome {
  Refused,  // its message and one bell, and the question waits again
  Ignored,  // nothing at all: no bell, no message, still waiting
  Taken,    // an answer
};

struct BadLine {
  const char* name;
  std::string keys;  // the key script of the line, Enter included
  Outcome whole;     // at a whole-number prompt
  Outcome real;      // at a real-number prompt
  int overlayBells;  // at the overlay question: one bell a typed character but s and n
  std::string text;  // what a function text becomes (code page 437)
};

const std::string k126Nines(126, '9');

const BadLine kBadLines[] = {
    {"word", "abc\n", Outcome::Refused, Outcome::Refused, 3, "abc"},
    {"empty line", "\n", Outcome::Ignored, Outcome::Ignored, 0, ""},
    {"blanks only", "     \n", Outcome::Ignored, Outcome::Ignored, 5, "     "},
    {"sign alone", "-\n", Outcome::Refused, Outcome::Refused, 1, "-"},
    {"decimal comma", "1,5\n", Outcome::Refused, Outcome::Refused, 3, "1,5"},
    {"2^32", "4294967296\n", Outcome::Refused, Outcome::Taken, 10, "4294967296"},
    {"below -2^31", "-2147483649\n", Outcome::Refused, Outcome::Taken, 11, "-2147483649"},
    {"20 digits", "99999999999999999999\n", Outcome::Refused, Outcome::Taken, 20,
     "99999999999999999999"},
    {"beyond the Real range", "1e39\n", Outcome::Refused, Outcome::Refused, 4, "1e39"},
    {"126 digits", k126Nines + "\n", Outcome::Refused, Outcome::Refused, 126, k126Nines},
    // A line holds 126 characters; the rest of what is typed is dropped.
    {"130 characters", std::string(130, '7') + "\n", Outcome::Refused, Outcome::Refused, 126,
     std::string(126, '7')},
    {"outside code page 437", "\xE2\x82\xAC\xF0\x9F\x98\x80\n", Outcome::Ignored, Outcome::Ignored,
     0, ""},
    {"not UTF-8", "\xFF\xFE\xC3\n", Outcome::Ignored, Outcome::Ignored, 0, ""},
    {"control characters", "\x01\x02\t\v\f\x1f\n", Outcome::Ignored, Outcome::Ignored, 0, ""},
    // The symbols of code page 437 bytes 1 and 13: both are separators for a number
    // read, and both are characters of a text (a typed 13 is not the line end).
    {"symbols of control bytes", "\xE2\x98\xBA\xE2\x99\xAA\n", Outcome::Ignored, Outcome::Ignored,
     1, "\x01\r"},
    {"Esc", "abc\x1b\n", Outcome::Ignored, Outcome::Ignored, 0, ""},
    {"cursor key sequence", "\x1b[A\n", Outcome::Refused, Outcome::Refused, 2, "[A"},
    {"Backspace past the start", "12\b\b\b\b\n", Outcome::Ignored, Outcome::Ignored, 0, ""},
    {"accented letters", "\xC3\xA8\xC3\xB2\n", Outcome::Refused, Outcome::Refused, 2, "\x8a\x95"},
};

// A prompt of the program: how to reach it from start-up, what it reads, where its
// message appears, and a good answer with the state that answer leaves.
struct Prompt {
  const char* name;
  std::string leadIn;
  Reads reads;
  const char* message;  // for a refused line
  // Where the message stands on the screen the refusal leaves: a fixed place, or (column
  // 0) at the start of the cursor's row, followed by the cursor.
  int messageColumn;
  int messageRow;
  // True once this prompt has been answered (or, for the text, once it has gone on).
  std::function<bool(ProgramSession&)> answered;
  std::string goodAnswer;
  std::function<bool(ProgramSession&)> tookGoodAnswer;
};

bool ScreenShows(const pc::Machine& m, std::string_view text) {
  if (m.mode != pc::ScreenMode::Text) return false;
  for (const auto& row : m.text.cells) {
    std::string line;
    for (const auto& cell : row) line += static_cast<char>(cell.ch);
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string TextAt(const pc::Machine& m, int column, int row, size_t length) {
  std::string text;
  for (int c = column; c < column + static_cast<int>(length) && c <= pc::kTextColumns; ++c)
    text += static_cast<char>(m.text.cells[row - 1][c - 1].ch);
  return text;
}

bool InGraphics(ProgramSession& p) {
  return p.machine().mode == pc::ScreenMode::Graphics;
}

const char kNumberError[] = "Errore ! Scrivi un numero ! ";
const char kColourError[] = "errore !, scrivi un numero ! ";

std::vector<Prompt> Prompts() {
  const auto shows = [](const char* text) {
    return [text](ProgramSession& p) { return ScreenShows(p.machine(), text); };
  };
  const auto frameIs = [](Real xMin, Real xMax, Real yMin, Real yMax, int style) {
    return [=](ProgramSession& p) {
      const ReferenceFrame& f = p.s().Reference;
      return f.XMin == xMin && f.XMax == xMax && f.YMin == yMin && f.YMax == yMax &&
             f.FrameStyle == style && f.PixelsPerUnitX != 0 && f.PixelsPerUnitY != 0;
    };
  };
  const std::string dialog = "\n13\n2\n";
  return {
      {"menu", "\n", Reads::WholeNumber, kNumberError, 2, 19,
       [](ProgramSession& p) { return p.s().MenuChoice != 0; }, "16\n",
       [](ProgramSession& p) { return p.s().MenuChoice == 16 && p.s().ExitRequested; }},
      {"overlay question", "\n1\n 1\n", Reads::Character, nullptr, 0, 0, InGraphics, "s\n",
       [](ProgramSession& p) { return InGraphics(p) && p.s().OverlayRequested; }},
      {"colour question", "\n2\n", Reads::WholeNumber, kColourError, 1, 23, InGraphics, "9\n",
       [](ProgramSession& p) { return InGraphics(p) && p.s().FirstDerivativeColour == 9; }},
      {"integration constant", "\n4\n", Reads::RealNumber, kNumberError, 0, 0,
       shows("scegli un colore"), "2.5\n",
       [](ProgramSession& p) { return p.s().IntegrationConstant == 2.5; }},
      {"function entry", "\n8\n", Reads::Text, nullptr, 0, 0, shows("scegli un colore"), "",
       nullptr},
      {"reference choice", "\n13\n", Reads::WholeNumber, kNumberError, 0, 0,
       shows("1)schermo tarato"), "1\n3\n", frameIs(-10, 10, -7, 7, 3)},
      {"drawing style", "\n13\n1\n", Reads::WholeNumber, kNumberError, 0, 0,
       [](ProgramSession& p) { return p.s().Reference.FrameStyle != 2; }, "3\n",
       frameIs(-10, 10, -7, 7, 3)},
      {"smallest x", dialog, Reads::RealNumber, kNumberError, 0, 0, shows("ascissa massima "),
       "-5\n5\n-3\n3\n1\n", frameIs(-5, 5, -3, 3, 1)},
      {"largest x", dialog + "-5\n", Reads::RealNumber, kNumberError, 0, 0,
       shows("ordinata minima "), "5\n-3\n3\n1\n", frameIs(-5, 5, -3, 3, 1)},
      {"smallest y", dialog + "-5\n5\n", Reads::RealNumber, kNumberError, 0, 0,
       shows("ordinata massima "), "-3\n3\n1\n", frameIs(-5, 5, -3, 3, 1)},
      {"largest y", dialog + "-5\n5\n-3\n", Reads::RealNumber, kNumberError, 0, 0,
       shows("1)schermo tarato"), "3\n1\n", frameIs(-5, 5, -3, 3, 1)},
  };
}

Outcome Expected(const Prompt& prompt, const BadLine& line) {
  switch (prompt.reads) {
    case Reads::WholeNumber:
      return line.whole;
    case Reads::RealNumber:
      return line.real;
    case Reads::Character:
      return line.overlayBells > 0 ? Outcome::Refused : Outcome::Ignored;
    case Reads::Text:
      return Outcome::Taken;
  }
  return Outcome::Taken;
}

// The bells of the screen the run was left waiting on: those the last line gave.
struct Ended {
  int status = -1;
  int lastBells = -1;
};

Ended RunTo(ProgramSession& session) {
  Ended ended;
  session.onSnapshot = [&](int, const pc::Machine&, int bells) { ended.lastBells = bells; };
  ended.status = session.Run(/*quiet=*/true);
  return ended;
}

TEST(BadInput, EveryPromptRefusesOrIgnoresItAndWaitsThenTakesAGoodAnswer) {
  for (const Prompt& prompt : Prompts()) {
    for (const BadLine& line : kBadLines) {
      const Outcome outcome = Expected(prompt, line);
      if (outcome == Outcome::Taken && prompt.reads != Reads::Text) continue;  // below
      const std::string context = std::string(prompt.name) + ", " + line.name;

      ProgramSession bad(prompt.leadIn + line.keys);
      const Ended ended = RunTo(bad);
      const pc::Machine& m = bad.machine();
      EXPECT_EQ(ended.status, 3) << context;

      if (prompt.reads == Reads::Text) {
        // Whatever is typed becomes the function, and the colour question follows.
        EXPECT_EQ(bad.s().FunctionOneText.View(), line.text) << context;
        EXPECT_TRUE(prompt.answered(bad)) << context;
        EXPECT_EQ(ended.lastBells, 0) << context;
        continue;
      }

      const int bells = prompt.reads == Reads::Character ? line.overlayBells
                        : outcome == Outcome::Refused    ? 1
                                                         : 0;
      EXPECT_EQ(ended.lastBells, bells) << context;
      EXPECT_FALSE(prompt.answered(bad)) << context;
      if (prompt.message != nullptr) {
        const size_t length = std::string_view(prompt.message).size();
        if (outcome == Outcome::Refused && prompt.messageColumn != 0) {
          EXPECT_EQ(TextAt(m, prompt.messageColumn, prompt.messageRow, length), prompt.message)
              << context;
        } else if (outcome == Outcome::Refused) {
          EXPECT_EQ(TextAt(m, 1, m.text.cursorRow, length), prompt.message) << context;
          EXPECT_EQ(m.text.cursorColumn, static_cast<int>(length) + 1) << context;
        } else {
          EXPECT_FALSE(ScreenShows(m, prompt.message)) << context;
        }
      }

      ProgramSession good(prompt.leadIn + line.keys + prompt.goodAnswer);
      RunTo(good);
      EXPECT_TRUE(prompt.tookGoodAnswer(good)) << context;
    }
  }
}

// Numbers that the number prompts take as numbers, though not as answers, or hold in
// fewer bits than typed.
TEST(BadInput, NumbersOutOfRangeGetTheirPromptsAnswer) {
  for (const char* typed : {"0", "17", "-3", "65537", "2147483647", "-2147483648"}) {
    // The menu rings and is written again, with no message, and waits.
    ProgramSession bad(std::string("\n") + typed + "\n");
    const Ended ended = RunTo(bad);
    EXPECT_EQ(ended.status, 3) << typed;
    EXPECT_EQ(ended.lastBells, 1) << typed;
    EXPECT_EQ(bad.s().MenuChoice, 0) << typed;
    EXPECT_FALSE(ScreenShows(bad.machine(), kNumberError)) << typed;
    EXPECT_EQ(TextAt(bad.machine(), 1, 18, 38),
              "scegli un programma  (1 - 16) " + std::string(8, ' '))
        << typed;
  }
  for (const char* typed : {"16", "-1", "256", "2147483647", "-2147483648"}) {
    ProgramSession bad(std::string("\n2\n") + typed + "\n");
    const Ended ended = RunTo(bad);
    EXPECT_EQ(ended.lastBells, 1) << typed;
    EXPECT_EQ(TextAt(bad.machine(), 1, 23, 19), "...tra 0 e 15 ! ...") << typed;
    EXPECT_EQ(TextAt(bad.machine(), 1, 22, 26), "scegli un colore (0-15)  =") << typed;
    EXPECT_EQ(bad.s().FirstDerivativeColour, 0) << typed;
  }
  // The reference choice and the style keep the low 8 bits of what is typed.
  struct Held {
    const char* typed;
    int style;
  };
  for (const Held& h :
       {Held{"257", 1}, Held{"-254", 2}, Held{"0", 0}, Held{"4", 4}, Held{"2147483647", 255}}) {
    ProgramSession run(std::string("\n13\n1\n") + h.typed + "\n");
    const Ended ended = RunTo(run);
    EXPECT_EQ(ended.lastBells, 0) << h.typed;
    EXPECT_EQ(run.s().Reference.FrameStyle, h.style) << h.typed;
  }
  ProgramSession held("\n13\n257\n3\n");  // 257 is choice 1: the frame stays
  RunTo(held);
  EXPECT_EQ(held.s().Reference.FrameStyle, 3);
  EXPECT_EQ(held.s().Reference.XMin, -10);

  // A real prompt takes a number beyond 32 bits; the constant is shown on the page.
  ProgramSession constant("\n4\n4294967296\n3\n");
  RunTo(constant);
  EXPECT_EQ(constant.s().IntegrationConstant, 4294967296.0);
  EXPECT_EQ(constant.s().IntegralColour, 3);
  EXPECT_TRUE(InGraphics(constant));
}

// Intervals that give no frame that can be drawn are refused as a whole, and the four
// questions are asked again; the frame in force stays until a usable one is typed.
TEST(BadInput, IntervalsThatCannotBeDrawnAreAskedAgain) {
  const char* const kRefused[][4] = {
      {"0", "0", "-1", "1"},                                           // no width
      {"-1", "1", "5", "5"},                                           // no height
      {"-1000", "1000", "-7", "7"},                                    // a unit that rounds to 0
      {"-1", "1", "-1e6", "1e6"},   {"0", "1e-30", "0", "1"},          // a unit beyond 32 bits
      {"1e9", "1e9", "0", "1"},     {"3e9", "3.0000001e9", "0", "1"},  // an origin beyond 32 bits
      {"-1e38", "1e38", "0", "1"},
  };
  for (const auto& frame : kRefused) {
    std::string keys = "\n13\n2\n";
    for (const char* end : frame) keys += std::string(end) + "\n";
    ProgramSession bad(keys);
    const Ended ended = RunTo(bad);
    const std::string context =
        std::string(frame[0]) + " " + frame[1] + " " + frame[2] + " " + frame[3];
    EXPECT_EQ(ended.lastBells, 1) << context;
    EXPECT_TRUE(ScreenShows(bad.machine(), "Intervallo non valido ! ")) << context;
    EXPECT_EQ(TextAt(bad.machine(), 1, bad.machine().text.cursorRow, 15), "ascissa minima ")
        << context;
    EXPECT_EQ(bad.s().Reference.XMin, -10) << context;
    EXPECT_EQ(bad.s().Reference.PixelsPerUnitX, 15) << context;

    ProgramSession good(keys + "0\n8\n-1\n1\n2\n16\n");
    EXPECT_EQ(RunTo(good).status, 0) << context;
    EXPECT_EQ(good.s().Reference.PixelsPerUnitX, 38) << context;
    EXPECT_EQ(good.s().Reference.PixelsPerUnitY, 100) << context;
  }
}

}  // namespace
}  // namespace curvatel
