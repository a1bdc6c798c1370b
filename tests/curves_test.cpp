// The function slots and the curves derived from them: the x of each column, the
// sampled tables of the default functions, the function entry screen, and the
// derivative and integral tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "curves/derived_curves.h"
#include "curves/sampling.h"
#include "expr/evaluate_at.h"
#include "pc/machine.h"
#include "shell/function_entry.h"
#include "state/program_state.h"
#include "support/default_frame.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

// The tests below rely on 15 pixels per unit and an OriginX of 450, so column 150 is x = 0, column
// 300 is x = 10 and column 1 is x = -149/15. Both fixtures start from this frame, and tests that
// need another one change a copy.
const ReferenceFrame kDefaultFrame = test::DefaultFrame();

// Runs the slot code on a test machine with scripted keys. The machine does not exist until Start
// is called, so a test must call Start before s(), Row or Cell.
class Slots : public ::testing::Test {
 protected:
  // Replaces the whole machine, so calling it again inside a loop gives the next case a fresh
  // state, screen and key script.
  void Start(std::string keys = "") {
    pc_ = std::make_unique<test::TestPc>(std::move(keys));
    pc_->s().Reference = kDefaultFrame;
  }
  ProgramState& s() { return pc_->s(); }

  // What the menu leaves behind: the end of the line its number was typed on.
  void LeaveMenuLineEnd() {
    // A carriage return and a line feed, with Position at 0 so that both are still unread. The
    // entry screen has to get past them, or the function text would be read as an empty line.
    s().Console.Pending.Chars[0] = 13;
    s().Console.Pending.Chars[1] = 10;
    s().Console.Pending.Length = 2;
    s().Console.Pending.Position = 0;
  }

  // Columns and rows count from 1, as on the text screen. No bounds are checked, so column +
  // length - 1 must stay within the row.
  std::string Row(int column, int row, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(Cell(c, row).ch);
    return text;
  }
  const pc::TextCell& Cell(int column, int row) const {
    return pc_->screen().cells[row - 1][column - 1];
  }

  std::unique_ptr<test::TestPc> pc_;
};

// The numerator is column + 300 - OriginX: column 1 gives 301 - 450 = -149. With the smallest
// int32 origin it is 301 + 2147483648 = 2147483949, which no longer fits in 32 bits, so the
// subtraction must be done in a wider type.
TEST(ColumnX, IsThePixelColumnOverTheUnitWithAWholeNumerator) {
  struct Case {
    int32_t pixelsPerUnitX, originX;
    int column;
    Real x;
  } cases[] = {
      {15, 450, 1, -149.0 / 15},
      {15, 450, 150, 0},
      {15, 450, 300, 10},
      {-15, 450, 1, 149.0 / 15},  // a reversed interval runs from right to left
      {1, std::numeric_limits<int32_t>::min(), 1, 2147483949.0},
      {-1, std::numeric_limits<int32_t>::max(), 300, 2147483047.0},
  };
  for (const auto& c : cases) {
    ReferenceFrame frame = kDefaultFrame;
    frame.PixelsPerUnitX = c.pixelsPerUnitX;
    frame.OriginX = c.originX;
    EXPECT_EQ(ColumnX(frame, c.column), c.x) << c.pixelsPerUnitX << " " << c.originX;
  }
}

TEST_F(Slots, DefaultFunctionsAreStoredAndSampledOverTheFrame) {
  Start();
  // A text and a colour that differ from the defaults, so the checks below show that loading
  // overwrites what a slot held.
  s().FunctionOneText = "x";
  s().FunctionTwoColour = 3;
  LoadDefaultFunctions(s());
  EXPECT_EQ(s().FunctionOneText.View(), "sin(x)");
  EXPECT_EQ(s().FunctionTwoText.View(), "x*x-2");
  EXPECT_EQ(s().FunctionOneColour, 11);
  EXPECT_EQ(s().FunctionTwoColour, 12);
  // Sampled when first read, over the frame in force.
  const SampleTable& one = FunctionTable(s(), FunctionSlot::FunctionOne);
  // Both references are used together below, so reading the second table must leave the first one
  // in place.
  const SampleTable& two = FunctionTable(s(), FunctionSlot::FunctionTwo);
  struct Case {
    const SampleTable& table;
    int column;
    Real value, tolerance;
  } cases[] = {
      {one, 150, 0, 0},         {one, 1, 0.48692, 1e-5}, {one, 300, std::sin(10.0), 1e-9},
      {two, 1, 96.67111, 1e-5}, {two, 150, -2, 0},       {two, 300, 98, 0},
  };
  // A tolerance of 0 demands the exact value. It is used where x is a whole number, such as 10 *
  // 10 - 2 = 98 at column 300.
  for (const auto& c : cases) EXPECT_NEAR(c.table[c.column], c.value, c.tolerance) << c.column;
  // Nothing is written on the screen.
  EXPECT_EQ(Row(1, 1, 80), std::string(80, ' '));
}

TEST_F(Slots, SamplingStoresWhatTheEvaluatorGivesWhateverItsErrorFlagSays) {
  Start();
  SampleTable table = SampleFunction("1/(x)", s().Reference);
  EXPECT_EQ(table[150], kErrorValue);  // the pole falls on a column
  EXPECT_NEAR(table[165], 1, 1e-9);
  EXPECT_NEAR(table[135], -1, 1e-9);

  const Text unreadable = "exp(x)";  // no such function in the language
  // Establishes the premise: this text does raise ErrorFlag. Without it the loop below could pass
  // without testing a flagged value.
  ASSERT_TRUE(EvaluateAt(unreadable, ColumnX(s().Reference, 1)).ErrorFlag);
  table = SampleFunction(unreadable, s().Reference);
  for (int i : {1, 150, 300}) {
    EXPECT_EQ(table[i], EvaluateAt(unreadable, ColumnX(s().Reference, i)).value) << i;
  }
}

// The large origins push x to about 2147483647 in either direction, where x^x leaves the range of
// Real. With 600 pixels per unit, x runs from about -0.248 to 0.25, so sqrt and ln meet negative
// values, zero and positive values.
TEST_F(Slots, SamplingOddFramesAndTextsWritesEveryColumnWithTheEvaluatorsValue) {
  struct Case {
    int32_t pixelsPerUnitX, originX;
    const char* text;
  } cases[] = {
      {-15, 450, "x*x-2"},  // reversed interval
      {1, std::numeric_limits<int32_t>::min() + 1, "x^x"},
      {1, std::numeric_limits<int32_t>::max(), "2^(x)*x*x"},
      {600, 450, "sqrt(x)+ln(x)"},
      {15, 450, ""},
      {15, 450, "))))"},
  };
  for (const auto& c : cases) {
    Start();
    s().Reference.PixelsPerUnitX = c.pixelsPerUnitX;
    s().Reference.OriginX = c.originX;
    // Every column is written, each with exactly what the evaluator gives at its x:
    // an odd frame or an unreadable text neither stops the walk nor skips a column.
    const SampleTable table = SampleFunction(c.text, s().Reference);
    for (int i = 1; i <= kSampleColumns; ++i) {
      const Real expected = EvaluateAt(c.text, ColumnX(s().Reference, i)).value;
      // NaN compares unequal even to itself, so this check comes first to report a NaN as such
      // instead of as a plain mismatch.
      ASSERT_FALSE(std::isnan(table[i])) << c.text << " column " << i;
      ASSERT_EQ(table[i], expected) << c.text << " column " << i;
    }
  }
}

TEST_F(Slots, EntryScreenListsBothFunctionsAndReplacesOnlyItsSlot) {
  struct Case {
    FunctionSlot slot;
    const char* prompt;
  } cases[] = {
      {FunctionSlot::FunctionOne, "Scrivi la 1^ funzione: y= "},
      {FunctionSlot::FunctionTwo, "Scrivi la 2^ funzione: y= "},
  };
  for (const auto& c : cases) {
    const bool one = c.slot == FunctionSlot::FunctionOne;
    SCOPED_TRACE(one ? "one" : "two");
    // The first line answers the function prompt and the second the colour prompt.
    Start("3*x\n14\n");
    LoadDefaultFunctions(s());
    LeaveMenuLineEnd();
    const FunctionSlot otherSlot = one ? FunctionSlot::FunctionTwo : FunctionSlot::FunctionOne;
    // A copy, not a reference: it must keep the values from before the entry for the comparison at
    // the end.
    const SampleTable otherBefore = FunctionTable(s(), otherSlot);
    EnterFunction(s(), c.slot);

    // Rows 4 and 5 show the default texts even for the slot being replaced, because the list is
    // written before the new text is read.
    struct Expected {
      int column, row, colour;
      std::string text;
    } screen[] = {
        {3, 3, 10, "Funzioni in memoria:"},
        {16, 4, 15, "Funzione uno y=sin(x)"},
        {16, 5, 15, "Funzione due y=x*x-2"},
        {6, 7, 10, "Simboli di alcune funzioni matematiche:"},
        {6, 8, 10, "sin(); cos(); arctan(); esponenziale: b^()"},
        {6, 9, 10, "ln(); sqr(); sqrt(); abs()"},
        {1, 10, 10, "N.B. La var. x, se sola, deve essere posta tra parentesi. es.1/(x)"},
        {1, 11, 12, std::string(c.prompt) + "3*x"},  // the echo in the prompt's colour
        {1, 22, 12, "scegli un colore (0-15)  =14"},
    };
    for (const auto& e : screen) {
      const int length = static_cast<int>(e.text.size());
      EXPECT_EQ(Row(e.column, e.row, length), e.text) << "row " << e.row;
      // The rest of the row up to column 80 must be blank. A text of 20 characters at column 3
      // leaves columns 23 to 80, which is 80 - 23 + 1 = 58 cells.
      EXPECT_EQ(Row(e.column + length, e.row, 80 - (e.column + length) + 1),
                std::string(80 - (e.column + length) + 1, ' '))
          << "row " << e.row;
      for (int k = 0; k < length; ++k) {
        ASSERT_EQ(Cell(e.column + k, e.row).colour, e.colour) << "row " << e.row << " col " << k;
      }
    }
    EXPECT_EQ(Row(1, 1, 80), std::string(80, ' '));

    const Text& text = one ? s().FunctionOneText : s().FunctionTwoText;
    const SampleTable& table = FunctionTable(s(), c.slot);
    const SampleTable& other = FunctionTable(s(), otherSlot);
    EXPECT_EQ(text.View(), "3*x");
    EXPECT_EQ(one ? s().FunctionOneColour : s().FunctionTwoColour, 14);
    EXPECT_EQ(one ? s().FunctionTwoColour : s().FunctionOneColour, one ? 12 : 11);
    // 3 * (-149/15) is -149/5. The tolerance covers x being written with eleven significant digits
    // before evaluation; at column 300 x is exactly 10, so 30 is compared exactly.
    EXPECT_NEAR(table[1], -149.0 / 5, 1e-9);
    EXPECT_EQ(table[300], 30);
    EXPECT_EQ(other.values, otherBefore.values);
  }
}

TEST_F(Slots, EntryScreenShowsTheNewTextNextTimeAndTakesAnEmptyLine) {
  // An empty text and colour 5 for the first entry, then an empty text and colour 7 for the
  // second.
  Start("\n5\n\n7\n");
  LoadDefaultFunctions(s());
  LeaveMenuLineEnd();
  EnterFunction(s(), FunctionSlot::FunctionOne);
  EXPECT_TRUE(s().FunctionOneText.Empty());
  EXPECT_EQ(s().FunctionOneColour, 5);
  LeaveMenuLineEnd();
  EnterFunction(s(), FunctionSlot::FunctionTwo);
  EXPECT_TRUE(s().FunctionTwoText.Empty());
  // The screen is now that of the second entry. It lists function one as already emptied, but
  // function two still with its default text, of which the 16 cells read here show only the first
  // "x".
  EXPECT_EQ(Row(16, 4, 16), "Funzione uno y= ");
  EXPECT_EQ(Row(16, 5, 16), "Funzione due y=x");
}

// The tables the derived curves start from, filled here directly.
class Derived : public ::testing::Test {
 protected:
  // Stores f at the exact x of the column, without going through a function text. It uses frame_
  // as it stands at the call, so a later change to the frame does not resample the table.
  template <typename F>
  void FillFunctionOne(F f) {
    for (int i = 1; i <= kSampleColumns; ++i) one_[i] = f(ColumnX(frame_, i));
  }
  // Both derivatives are computed from one_; the second does not build on d1_.
  void ComputeDerivatives() {
    d1_ = ComputeFirstDerivative(one_, frame_);
    d2_ = ComputeSecondDerivative(one_, frame_);
  }
  ReferenceFrame frame_ = kDefaultFrame;
  SampleTable one_, d1_, d2_, integral_;
};

// The first derivative is (f[i+1] - f[i-1]) / 2 * P, with P the pixels per unit, which for a
// parabola is 2x apart from rounding. The second reaches two columns to either side, so it has
// values only from column 3 to 298.
TEST_F(Derived, DerivativesOfAParabolaAndASine) {
  FillFunctionOne([](Real x) { return x * x - 2; });
  ComputeDerivatives();
  const SampleTable& d1 = d1_;
  const SampleTable& d2 = d2_;
  EXPECT_EQ(d1[150], 0);
  EXPECT_NEAR(d1[299], 19.8667, 1e-4);
  for (int i = 2; i <= 299; ++i) EXPECT_NEAR(d1[i], 2 * ColumnX(frame_, i), 1e-9) << i;
  for (int i = 3; i <= 298; ++i) EXPECT_NEAR(d2[i], 2, 1e-7) << i;
  // The columns without a computed value hold 0.
  for (int i : {1, 300}) EXPECT_EQ(d1[i], 0) << i;
  for (int i : {1, 2, 299, 300}) EXPECT_EQ(d2[i], 0) << i;

  FillFunctionOne([](Real x) { return std::sin(x); });
  ComputeDerivatives();
  // The expected value is the central difference itself, 15 * sin(1/15), or about 0.99926, and not
  // the true derivative 1. The references taken above see the recomputed tables.
  EXPECT_NEAR(d1[150], (std::sin(1.0 / 15) - std::sin(-1.0 / 15)) / 2 * 15, 1e-12);
  EXPECT_NEAR(d1[150], 0.99926, 1e-5);
}

TEST_F(Derived, IntegralOfAConstantIsTheAreaFromColumnOnePlusTheConstant) {
  one_.values.fill(1);
  struct Case {
    Real constant;
  } cases[] = {{0}, {5}, {-2.5}};
  for (const auto& c : cases) {
    const SampleTable f = ComputeIntegralFunction(one_, frame_, c.constant);
    // Column i holds i strips of width 1/15 and height 1, plus the constant: column 1 already
    // holds 1/15, not 0.
    for (int i = 1; i <= 299; ++i) ASSERT_EQ(f[i], i / 15.0 + c.constant) << i;
    EXPECT_NEAR(f[1], 0.06667 + c.constant, 1e-5);
    EXPECT_NEAR(f[299], 19.93333 + c.constant, 1e-5);
    EXPECT_EQ(f[300], 0);  // needs a sample beyond the last column
  }
}

TEST_F(Derived, IntegralColumnHoldsTheTrapezoidsUpToTheNextColumn) {
  // A ramp 1, 2, 3, ...: the area up to column i + 1 is sum of (k + k + 1) / 2 over k <= i.
  for (int i = 1; i <= kSampleColumns; ++i) one_[i] = i;
  integral_ = ComputeIntegralFunction(one_, frame_, 0);
  for (int i : {1, 2, 150, 299}) {
    // The sum of (2k + 1) / 2 for k up to i is i(i + 2) / 2. For i = 2 that is 1.5 + 2.5 = 4, then
    // divided by the 15 pixels per unit.
    EXPECT_DOUBLE_EQ(integral_[i], (i * (i + 2)) / 2.0 / 15) << i;
  }
}

TEST_F(Derived, ErrorValuesHugeValuesAndReversedFramesPassThrough) {
  const Real inf = std::numeric_limits<Real>::infinity();
  FillFunctionOne([](Real x) { return x == 0 ? kErrorValue : 1 / x; });
  one_[150] = kErrorValue;
  one_[10] = 1e308;
  one_[11] = -1e308;
  one_[40] = inf;
  // Changed after the filling, so the samples stay in their columns and only the sign of the unit
  // used in the computations flips.
  frame_.PixelsPerUnitX = -15;
  ComputeDerivatives();
  integral_ = ComputeIntegralFunction(one_, frame_, 1);
  // ErrorValue enters the difference like an ordinary number; the neighbouring column is not
  // blanked.
  EXPECT_EQ(d1_[149], (kErrorValue - one_[148]) / 2 * -15);
  EXPECT_EQ(d2_[12], inf);         // 1e308 / 4 * P * P overflows
  // The huge samples in columns 10 and 11 cancel in the running sum, so it is still finite when
  // the trapezoid from column 39 to 40 brings in the infinity.
  EXPECT_EQ(integral_[39], -inf);  // the infinite sample, over a negative unit
}

}  // namespace
}  // namespace curvatel
