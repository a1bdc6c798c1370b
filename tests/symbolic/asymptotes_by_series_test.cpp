// Limits at ±∞ and asymptotes by expansion, on functions worked by hand (each checked
// with sympy's limit): roots by the binomial series, arctangents, exponentials and
// logarithms; the forms at the top; and the functions for which no expansion in powers
// exists, where nothing must come back.
#include "symbolic/asymptotes_by_series.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "symbolic/evaluate.h"
#include "symbolic/parse.h"
#include "symbolic/series_arithmetic.h"

namespace curvatel::symbolic {
namespace {

Expr Read(const char* text) {
  const Parsed p = ParseFunction(text);
  EXPECT_TRUE(p.tree) << text;
  return p.tree ? *p.tree : Number(0);
}

// Equal as numbers at 50 digits.
bool Same(const Expr& a, const Expr& b) {
  return IsZeroConstant(Sub(a, b));
}

Expr HalfPi(long sign) {
  return Mul(Number(sign, 2), ConstPi());
}

struct LimitCase {
  const char* text;
  int side;
  // The expected result: a finite value (horizontal asymptote), or an infinite limit with
  // its sign and, when there is one, the oblique asymptote.
  std::optional<Expr> value;
  int infinite;
  std::optional<Expr> m;
  std::optional<Expr> q;
  LimitForm form;
  LimitMethod method;
};

TEST(LimitBySeries, ExamFunctionsAtBothEnds) {
  using F = LimitForm;
  using M = LimitMethod;
  const std::optional<Expr> none;
  const LimitCase cases[] = {
      // √(x² + 6x) = |x|·√(1 + 6/x) = |x| + 3·sgn(x) - 9/(2|x|) + …
      {"sqrt(x^2+6*x)", 1, none, 1, Number(1), Number(3), F::kNone, M::kBinomialExpansion},
      {"sqrt(x^2+6*x)", -1, none, 1, Number(-1), Number(-3), F::kNone, M::kBinomialExpansion},
      // x·arctan(2x) = x·(±π/2 - 1/(2x) + …)
      {"x*arctan(2*x)", 1, none, 1, HalfPi(1), Number(-1, 2), F::kNone, M::kSeries},
      {"x*arctan(2*x)", -1, none, 1, HalfPi(-1), Number(-1, 2), F::kNone, M::kSeries},
      // 2x/(|x|·√(1 + 9/x²))
      {"2*x/sqrt(x^2+9)", 1, Number(2), 0, none, none, F::kInfinityOverInfinity,
       M::kBinomialExpansion},
      {"2*x/sqrt(x^2+9)", -1, Number(-2), 0, none, none, F::kInfinityOverInfinity,
       M::kBinomialExpansion},
      // (1 + 1/x + 1/(2x²) + …)(x + 2) = x + 3 + 5/(2x) + …
      {"exp(1/x)*(x+2)", 1, none, 1, Number(1), Number(3), F::kNone, M::kSeries},
      {"exp(1/x)*(x+2)", -1, none, -1, Number(1), Number(3), F::kNone, M::kSeries},
      {"(x^2+1)*exp(-x)", 1, Number(0), 0, none, none, F::kZeroTimesInfinity, M::kOrderOfInfinity},
      {"x*exp(-(x^2))", 1, Number(0), 0, none, none, F::kZeroTimesInfinity, M::kOrderOfInfinity},
      {"x*exp(-(x^2))", -1, Number(0), 0, none, none, F::kZeroTimesInfinity, M::kOrderOfInfinity},
      // (2 ln|x| + 1/x² + …)/x
      {"ln(x^2+1)/x", 1, Number(0), 0, none, none, F::kInfinityOverInfinity, M::kOrderOfInfinity},
      {"ln(x^2+1)/x", -1, Number(0), 0, none, none, F::kInfinityOverInfinity, M::kOrderOfInfinity},
      // x - ln x: m = 1, but q = lim(-ln x) = -∞: no asymptote.
      {"x-ln(x)", 1, none, 1, none, none, F::kInfinityMinusInfinity, M::kOrderOfInfinity},
      // |x|·(1 + 1/(2x²) + …) - x: 1/(2x) at +∞, 2|x| at -∞.
      {"sqrt(x^2+1)-x", 1, Number(0), 0, none, none, F::kInfinityMinusInfinity,
       M::kBinomialExpansion},
      {"sqrt(x^2+1)-x", -1, none, 1, Number(-2), Number(0), F::kNone, M::kBinomialExpansion},
      // 10^(-x) = e^(-x·ln 10): → 0 at +∞; at -∞ it grows and 3/10^(-x) → 0.
      {"3/(2+10^(-x))", 1, Number(3, 2), 0, none, none, F::kNone, M::kSeries},
      {"3/(2+10^(-x))", -1, Number(0), 0, none, none, F::kNone, M::kOrderOfInfinity},
      // (1 + 1/x)^x → e, (x + 1)/(x - 1) → 1, x·sin(1/x) → 1.
      {"(1+1/x)^x", 1, ConstE(), 0, none, none, F::kOneToInfinity, M::kSeries},
      {"x*sin(1/x)", -1, Number(1), 0, none, none, F::kZeroTimesInfinity, M::kSeries},
      // √x - √(x - 1) = 1/(2√x) + …; the cube root of x³ + 3x² is x + 1 - 1/x + …
      {"sqrt(x)-sqrt(x-1)", 1, Number(0), 0, none, none, F::kInfinityMinusInfinity,
       M::kBinomialExpansion},
      {"(x^3+3*x^2)^(1/3)", 1, none, 1, Number(1), Number(1), F::kNone, M::kBinomialExpansion},
      // x·e^(1/x) - x → 1 (∞ - ∞); arctan(x) - π/2 at -∞ is -π.
      {"x*exp(1/x)-x", 1, Number(1), 0, none, none, F::kInfinityMinusInfinity, M::kSeries},
      {"arctan(x)+2", -1, Add(Number(2), HalfPi(-1)), 0, none, none, F::kNone, M::kSeries},
      // ln(e^x + 1) = x + ln(1 + e^(-x)); e^x/(e^x + 1) → 1: e^x beyond the range of 50
      // digits at 10¹², so checked nearer.
      {"ln(exp(x)+1)", 1, none, 1, Number(1), Number(0), F::kNone, M::kOrderOfInfinity},
      {"ln(exp(x)+1)", -1, Number(0), 0, none, none, F::kNone, M::kSeries},
      {"exp(x)/(exp(x)+1)", 1, Number(1), 0, none, none, F::kInfinityOverInfinity,
       M::kOrderOfInfinity},
      // Functions of a part tending to a finite value other than 0: arctan(x) → π/2, so
      // arctan(arctan(x)) → arctan(π/2) (by continuity); sin(arctan(x)) → sin(-π/2) = -1;
      // e^(arctan(x)) → e^(π/2); x²·(cos(1/x) - 1) = -1/2 + 1/(24x²) + ….
      {"arctan(arctan(x))", 1, Apply(Op::kArctan, HalfPi(1)), 0, none, none, F::kNone, M::kSeries},
      {"sin(arctan(x))", -1, Number(-1), 0, none, none, F::kNone, M::kSeries},
      {"exp(arctan(x))", 1, Apply(Op::kExp, HalfPi(1)), 0, none, none, F::kNone, M::kSeries},
      {"x^2*(cos(1/x)-1)", 1, Number(-1, 2), 0, none, none, F::kZeroTimesInfinity, M::kSeries},
      // The exponential beats every power: e^x - x⁵ → +∞, e^x/x³ → +∞, x³·e^x → 0 at -∞.
      {"exp(x)-x^5", 1, none, 1, none, none, F::kInfinityMinusInfinity, M::kOrderOfInfinity},
      {"exp(x)/x^3", 1, none, 1, none, none, F::kInfinityOverInfinity, M::kOrderOfInfinity},
      {"x^3*exp(x)", -1, Number(0), 0, none, none, F::kZeroTimesInfinity, M::kOrderOfInfinity},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.side > 0 ? " at +∞" : " at -∞"));
    const std::optional<SeriesLimit> l = LimitBySeries(Read(c.text), c.side);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->side, c.side);
    if (c.value) {
      ASSERT_TRUE(l->finite);
      EXPECT_TRUE(Same(l->value, *c.value));
    } else {
      ASSERT_FALSE(l->finite);
      EXPECT_EQ(l->infinite, c.infinite);
      ASSERT_EQ(l->m.has_value(), c.m.has_value());
      if (c.m) {
        EXPECT_TRUE(Same(*l->m, *c.m));
        EXPECT_TRUE(Same(*l->q, *c.q));
      }
    }
    EXPECT_EQ(l->form, c.form);
    EXPECT_EQ(l->method, c.method);
  }
}

// The limits of m and q have their own forms: f/x is ∞/∞, f - m·x is ∞ - ∞.
TEST(LimitBySeries, TheFormsOfMAndQ) {
  const std::optional<SeriesLimit> l = LimitBySeries(Read("sqrt(x^2+6*x)"), 1);
  ASSERT_TRUE(l && l->m);
  EXPECT_EQ(l->mForm, LimitForm::kInfinityOverInfinity);
  EXPECT_EQ(l->qForm, LimitForm::kInfinityMinusInfinity);
  // A form inside the function is kept beside the one at the top.
  const std::optional<SeriesLimit> inner = LimitBySeries(Read("1/(sqrt(x^2+1)-x)"), 1);
  ASSERT_TRUE(inner);
  EXPECT_FALSE(inner->finite);
  ASSERT_TRUE(inner->m);
  EXPECT_TRUE(Same(*inner->m, Number(2)));
  EXPECT_TRUE(Same(*inner->q, Number(0)));
  ASSERT_FALSE(inner->forms.empty());
  EXPECT_EQ(inner->forms.front(), LimitForm::kInfinityMinusInfinity);
}

// No expansion in powers of x: oscillating parts, exponential growth beside powers,
// e^(x²); and what the function has no value for far out.
TEST(LimitBySeries, NothingWhereNoExpansionDecides) {
  const struct {
    const char* text;
    int side;
  } cases[] = {
      {"x*sin(x)", 1},
      {"sin(x)/x", 1},
      {"exp(x^2)", 1},
      {"ln(-x)", 1},
      {"sqrt(1-x^2)", 1},
      {"cos(x)", -1},
      {"x^x", 1},
      {"exp(sqrt(x))", 1},
      {"exp(x)*sin(x)", -1},
      // -5/128 in truth (series_at_infinity_test), but the four terms that cancel leave
      // fewer digits than 50 at |x| = 10⁶ and beyond, so the check cannot confirm it.
      {"(sqrt(x^2+1)-x-1/(2*x)+1/(8*x^3)-1/(16*x^5))*x^7", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(LimitBySeries(Read(c.text), c.side));
  }
}

// The check far out refuses a result that is near but wrong: an asymptote off by a little
// in q or m, a limit off by 10⁻³, a wrong sign, a wrong term of the expansion.
TEST(ConfirmedFarOut, RefusesWhatIsNearlyRight) {
  const Expr root = Read("sqrt(x^2+6*x)");
  const std::optional<SeriesLimit> oblique = LimitBySeries(root, 1);
  ASSERT_TRUE(oblique);
  EXPECT_TRUE(ConfirmedFarOut(root, *oblique));
  SeriesLimit wrongQ = *oblique;
  wrongQ.q = Number(299, 100);
  EXPECT_FALSE(ConfirmedFarOut(root, wrongQ));
  SeriesLimit wrongM = *oblique;
  wrongM.m = Number(1000001, 1000000);
  EXPECT_FALSE(ConfirmedFarOut(root, wrongM));
  SeriesLimit wrongTerm = *oblique;
  wrongTerm.expansion.terms[2].coefficient = Number(-4);  // -9/2 in truth
  EXPECT_FALSE(ConfirmedFarOut(root, wrongTerm));

  const Expr quotient = Read("2*x/sqrt(x^2+9)");
  const std::optional<SeriesLimit> finite = LimitBySeries(quotient, -1);
  ASSERT_TRUE(finite);
  EXPECT_TRUE(ConfirmedFarOut(quotient, *finite));
  SeriesLimit wrongValue = *finite;
  wrongValue.value = Number(-2001, 1000);
  wrongValue.expansion.terms[0].coefficient = Number(-2001, 1000);
  EXPECT_FALSE(ConfirmedFarOut(quotient, wrongValue));

  const Expr growing = Read("x-ln(x)");
  const std::optional<SeriesLimit> infinite = LimitBySeries(growing, 1);
  ASSERT_TRUE(infinite);
  EXPECT_TRUE(ConfirmedFarOut(growing, *infinite));
  SeriesLimit wrongSign = *infinite;
  wrongSign.infinite = -1;
  EXPECT_FALSE(ConfirmedFarOut(growing, wrongSign));
}

}  // namespace
}  // namespace curvatel::symbolic
