// The curve analyses as they appear on the graphics page: position, colour and text of
// every heading and result line, for the default functions and the awkward cases.
// The tables are filled here directly, so these tests read no function text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analyses.h"
#include "curves/sampling.h"
#include "pc/machine.h"
#include "platform/graphics_screen.h"
#include "shell/function_entry.h"
#include "state/program_state.h"
#include "support/default_frame.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

struct Line {
  int y;
  int colour;
  std::string text;
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "(y " << l.y << ", colour " << l.colour << ") \"" << l.text << "\"";
  }
};

// A column of lines at x 5, 12 pixels apart, in one colour.
std::vector<Line> Column(int firstY, int colour, const std::vector<std::string>& texts) {
  std::vector<Line> lines;
  for (const auto& t : texts)
    lines.push_back({firstY + 12 * static_cast<int>(lines.size()), colour, t});
  return lines;
}

std::vector<Line> Join(std::vector<std::vector<Line>> parts) {
  std::vector<Line> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const std::vector<std::string> kDefaultExtrema = {
    "max e min della 1^ funzione", "min: x=-7.87   y=-1.00", "max: x=-4.73   y=1.00",
    "min: x=-1.60   y=-1.00",      "max: x=1.60   y=1.00",   "min: x=4.73   y=-1.00",
    "max: x=7.87   y=1.00",
};
const std::vector<std::string> kDefaultInflections = {
    "flessi della 1^ funzione",     "fles.asc.: x=-9.40   y=-0.02", "fles.dis.: x=-6.27   y=0.02",
    "fles.asc.: x=-3.13   y=-0.01", "fles.dis.: x=0.00   y=0.00",   "fles.asc.: x=3.13   y=0.01",
    "fles.dis.: x=6.27   y=-0.02",  "fles.asc.: x=9.40   y=0.02",
};
const std::vector<std::string> kDefaultZeros = {
    "Intersezioni asse x 1^funzione",
    "x=-9.47",
    "x=-6.33",
    "x=-3.20",
    "x=0.00",
    "x=3.13",
    "x=6.27",
    "x=9.40",
};
const std::vector<std::string> kDefaultIntersections = {
    "Intersezioni delle due curve",
    " x=-1.07   y=-0.88",
    " x=1.67   y=1.00",
};

// The analyses as the shell's entries run them: found on the state's tables and listed
// on its page, in a column of their own (or one left by an earlier analysis).
pc::GraphicsPage& PageOf(ProgramState& s) {
  return s.Console.machine->page;
}
void Extrema(ProgramState& s, ResultsColumn column = {}) {
  ListExtrema(PageOf(s), column, FindExtrema(s.FunctionOneTable, s.Reference));
}
void Inflections(ProgramState& s, ResultsColumn column = {}) {
  ListInflectionPoints(PageOf(s), column, FindInflectionPoints(s.FunctionOneTable, s.Reference));
}
void Zeros(ProgramState& s, ResultsColumn column = {}) {
  ListZeros(PageOf(s), column, FindZeros(s.FunctionOneTable, s.Reference));
}
void Intersections(ProgramState& s, ResultsColumn column = {}) {
  ListIntersections(PageOf(s), column,
                    FindIntersections(s.FunctionOneTable, s.FunctionTwoTable, s.Reference));
}
void All(ProgramState& s) {
  ListAll(PageOf(s), s.FunctionOneTable, s.FunctionTwoTable, s.Reference);
}

class AnalysisPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default frame: x from -10 to 10, y from -7 to 7.
    s_.Reference = test::DefaultFrame();
    pc_.EnterGraphics();
    Fill(s_.FunctionOneTable, [](Real x) { return std::sin(x); });
    Fill(s_.FunctionTwoTable, [](Real x) { return x * x - 2; });
  }

  void Fill(SampleTable& table, const std::function<Real(Real)>& f) {
    for (int i = 1; i <= kSampleColumns; ++i) table[i] = f(ColumnX(s_.Reference, i));
  }

  // The texts drawn since graphics mode was entered; every one must start at x 5
  // (except the full list's title, which the caller takes off first).
  std::vector<Line> Drawn(size_t from = 0) {
    std::vector<Line> lines;
    const auto& texts = machine_.page.texts;
    for (size_t k = from; k < texts.size(); ++k) {
      EXPECT_EQ(texts[k].x, 5) << texts[k].text;
      lines.push_back({texts[k].y, texts[k].colour, texts[k].text});
    }
    return lines;
  }

  // The analyses read no key.
  test::TestPc pc_;
  pc::Machine& machine_ = *pc_.machine;
  ProgramState& s_ = pc_.s();
};

TEST_F(AnalysisPage, EachAnalysisOfTheDefaultFunctionsStartsAtRow24InItsColour) {
  struct Case {
    const char* name;
    void (*list)(ProgramState&, ResultsColumn);
    int colour;
    const std::vector<std::string>& texts;
  } cases[] = {
      {"extrema", Extrema, 10, kDefaultExtrema},
      {"inflections", Inflections, 12, kDefaultInflections},
      {"zeros", Zeros, 13, kDefaultZeros},
      {"intersections", Intersections, 15, kDefaultIntersections},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whatever the previous analysis left in the column, a single analysis starts anew.
    machine_.page.texts.clear();
    c.list(s_, {123, 400, false});
    EXPECT_EQ(Drawn(), Column(24, c.colour, c.texts));
  }
}

TEST_F(AnalysisPage, FullListIsOneColumnUnderItsTitleInThePageColour) {
  struct Case {
    uint8_t pageColour;  // what the reference drawing (or its absence) left
  } cases[] = {{14}, {15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pageColour));
    machine_.page.texts.clear();
    SetDrawColour(machine_.page, c.pageColour);
    All(s_);
    const auto& texts = machine_.page.texts;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].x, 35);
    EXPECT_EQ(texts[0].y, 24);
    EXPECT_EQ(texts[0].colour, c.pageColour);
    EXPECT_EQ(texts[0].text, "Lista completa dei calcoli");
    EXPECT_EQ(Drawn(1),
              Join({Column(36, 10, kDefaultExtrema), Column(120, 12, kDefaultInflections),
                    Column(216, 13, kDefaultZeros), Column(312, 15, kDefaultIntersections)}));
  }
  // The next single analysis is back at row 24.
  machine_.page.texts.clear();
  Zeros(s_);
  EXPECT_EQ(Drawn(), Column(24, 13, kDefaultZeros));
}

TEST_F(AnalysisPage, FullListOfTheDefaultFunctionsAsTheProgramSamplesThem) {
  LoadDefaultFunctions(s_);
  FunctionTable(s_, FunctionSlot::FunctionOne);  // sampled as the menu entries read them
  FunctionTable(s_, FunctionSlot::FunctionTwo);
  SetDrawColour(machine_.page, 14);
  All(s_);
  EXPECT_EQ(Drawn(1),
            Join({Column(36, 10, kDefaultExtrema), Column(120, 12, kDefaultInflections),
                  Column(216, 13, kDefaultZeros), Column(312, 15, kDefaultIntersections)}));
}

TEST_F(AnalysisPage, ParabolaHasOneMinimumNoInflectionAndTwoSignChanges) {
  Fill(s_.FunctionOneTable, [](Real x) { return x * x - 2; });
  Extrema(s_);
  Inflections(s_);
  Zeros(s_);
  EXPECT_EQ(Drawn(),
            Join({Column(24, 10, {"max e min della 1^ funzione", "min: x=0.00   y=-2.00"}),
                  Column(24, 12, {"flessi della 1^ funzione"}),
                  Column(24, 13, {"Intersezioni asse x 1^funzione", "x=-1.47", "x=1.40"})}));
}

TEST_F(AnalysisPage, FunctionsWithoutResultsGiveTheHeadingAlone) {
  // Values of the columns themselves, exact in any arithmetic.
  struct Case {
    const char* name;
    Real (*one)(int);
    Real (*two)(int);
  } cases[] = {
      {"constant", [](int) { return 3.0; }, [](int) { return 5.0; }},
      {"zero only at column 300", [](int i) { return 300.0 - i; }, [](int i) { return 300.5 - i; }},
      {"lines apart", [](int i) { return 1.0 * i; }, [](int i) { return -1.0 * i; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 1; i <= kSampleColumns; ++i) {
      s_.FunctionOneTable[i] = c.one(i);
      s_.FunctionTwoTable[i] = c.two(i);
    }
    machine_.page.texts.clear();
    All(s_);
    EXPECT_EQ(Drawn(1), Join({Column(36, 10, {"max e min della 1^ funzione"}),
                              Column(48, 12, {"flessi della 1^ funzione"}),
                              Column(60, 13, {"Intersezioni asse x 1^funzione"}),
                              Column(72, 15, {"Intersezioni delle due curve"})}));
  }
}

TEST_F(AnalysisPage, ComparisonsAreStrictAndEqualSamplesAreNoExtremum) {
  Fill(s_.FunctionOneTable, [](Real) { return 1.0; });
  SampleTable& t = s_.FunctionOneTable;
  t[10] = t[11] = 0;   // a flat bottom over two columns
  t[50] = 2;           // a single peak
  t[1] = t[300] = -5;  // end columns are never extrema
  Extrema(s_);
  EXPECT_EQ(Drawn(), Column(24, 10, {"max e min della 1^ funzione", "max: x=-6.67   y=2.00"}));
}

TEST_F(AnalysisPage, ZerosAreExactOrSignChangesReportedAtTheLeftColumn) {
  Fill(s_.FunctionOneTable, [](Real) { return 1.0; });
  SampleTable& t = s_.FunctionOneTable;
  t[30] = 0;    // exact zero: reported at its own column, not at 29
  t[60] = -1;   // 59 -> 60 and 60 -> 61 change sign
  t[1] = 0;     // column 1 is looked at
  t[299] = 0;   // and so is 299
  t[300] = -1;  // the step 299 -> 300 starts on a zero: no second line
  Zeros(s_);
  EXPECT_EQ(Drawn(), Column(24, 13,
                            {"Intersezioni asse x 1^funzione", "x=-9.93", "x=-8.00", "x=-6.07",
                             "x=-6.00", "x=9.93"}));
}

TEST_F(AnalysisPage, MeetingsAtAColumnAndCrossingsBetweenColumnsDifferInTheirBlanks) {
  Fill(s_.FunctionOneTable, [](Real) { return 0.0; });
  Fill(s_.FunctionTwoTable, [](Real) { return 1.0; });
  s_.FunctionOneTable[20] = 1;   // meets function two at column 20; 19 gives no line
  s_.FunctionOneTable[100] = 3;  // crosses between 99 and 100 and back between 100 and 101
  s_.FunctionOneTable[300] = 1;  // a meeting at column 300 is not reported
  Intersections(s_);
  EXPECT_EQ(Drawn(), Column(24, 15,
                            {"Intersezioni delle due curve", " x=-8.67  y=1.00",
                             " x=-3.40   y=0.00", " x=-3.33   y=3.00"}));
}

TEST_F(AnalysisPage, EqualFunctionsMeetAtEveryColumnAndTheLinesRunOffThePage) {
  s_.FunctionTwoTable = s_.FunctionOneTable;
  Intersections(s_);
  const auto lines = Drawn();
  ASSERT_EQ(lines.size(), 300u);
  EXPECT_EQ(lines[1], (Line{36, 15, " x=-9.93  y=0.49"}));
  EXPECT_EQ(lines[150], (Line{24 + 12 * 150, 15, " x=0.00  y=0.00"}));
  EXPECT_EQ(lines[299], (Line{24 + 12 * 299, 15, " x=9.93  y=-0.49"}));
}

TEST_F(AnalysisPage, ReversedIntervalReportsInColumnOrder) {
  // x from 10 to -10: the columns run from right to left in x.
  s_.Reference = {10, -10, -7, 7, -15, 14, 450, 108, kGridded};
  Fill(s_.FunctionOneTable, [](Real x) { return x * x - 2; });
  Zeros(s_);
  EXPECT_EQ(Drawn(), Column(24, 13, {"Intersezioni asse x 1^funzione", "x=1.47", "x=-1.40"}));
}

TEST_F(AnalysisPage, AnyValueInTheTablesIsReportedWithoutFault) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  Fill(s_.FunctionOneTable, [](Real) { return 0.5; });
  SampleTable& t = s_.FunctionOneTable;
  t[10] = 1000000;  // the evaluator's error value stands out as a maximum
  t[20] = -1e300;
  t[30] = inf;
  t[40] = nan;
  t[50] = -0.0;
  s_.FunctionTwoTable = t;
  s_.FunctionTwoTable[60] = -inf;
  All(s_);
  const auto lines = Drawn(1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "max: x=-9.33   y=1000000.00");
  // A number longer than any text may be is kept to its first 255 characters.
  for (const auto& l : lines) EXPECT_LE(l.text.size(), 255u) << l.text.substr(0, 20);
  // A negative zero is a zero.
  bool zeroAtColumn50 = false;
  for (const auto& l : lines) zeroAtColumn50 |= l.text == "x=-6.67";
  EXPECT_TRUE(zeroAtColumn50);
}

}  // namespace
}  // namespace curvatel
