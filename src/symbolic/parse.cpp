// The tree of a function text: the language's grammar (expr/grammar.h) instantiated
// with trees, so that it reads every text as the evaluator does. Where the evaluator
// would go on with a value of its own (a factor missing, a number it cannot convert,
// FACT of a function of x), the tree has no counterpart and reading stops with the
// reason.
#include "symbolic/parse.h"

#include <cmath>
#include <utility>

#include "expr/grammar.h"
#include "expr/lexicon.h"

namespace curvatel::symbolic {
namespace {

// The grammar's actions with trees. x is the variable here; reading ends at the first
// rule without a tree (Stopped), with its reason in problem.
struct TreeActions {
  using Value = std::optional<Expr>;

  std::string_view s;  // the text after the start rules
  size_t i = 0;        // the index of Current in s
  int current = kEndOfText;
  std::string problem;

  // Current from i on, past the blanks.
  void Settle() {
    while (i < s.size() && s[i] == ' ') ++i;
    current = i < s.size() ? static_cast<unsigned char>(s[i]) : kEndOfText;
  }
  int Current() const { return current; }
  void Advance() {
    ++i;
    Settle();
  }
  static int Mark() { return 0; }  // the tree notes no positions
  static bool Stopped(const Value& v) { return !v.has_value(); }

  Value Fail(std::string why) {
    if (problem.empty()) problem = std::move(why);
    return std::nullopt;
  }

  const FunctionWord* WordAtCurrent() const { return FunctionWordAt(s, i); }
  void SkipWord(const FunctionWord& word) {
    i += word.upper.size();
    Settle();
  }

  Value Number();

  // Where no rule applies, the variable x, or the reason why there is no factor.
  Value NoFactor() {
    const int c = current;
    if (c == 'x' || c == 'X') {
      Advance();
      return X();
    }
    return Fail(c < 0      ? "il testo finisce dove manca un termine"
                : c >= 128 ? "un carattere che non è del linguaggio dove serve un termine"
                           : std::string("il carattere \"") + static_cast<char>(c) +
                                 "\" dove serve un termine");
  }

  static Value Negate(Value v) { return Neg(std::move(*v)); }

  static Value Binary(char op, Value left, Value right, const OperandMarks&) {
    switch (op) {
      case kPlus:
        return Add(std::move(*left), std::move(*right));
      case kMinus:
        return Sub(std::move(*left), std::move(*right));
      case kTimes:
        return Mul(std::move(*left), std::move(*right));
      case kDivide:
        return Div(std::move(*left), std::move(*right));
      default:  // kPower
        return Pow(std::move(*left), std::move(*right));
    }
  }

  Value Applied(const FunctionWord& word, Value a, int);
};

// A number with at most one point and an exponent of at most two digits, its value
// exact; a text the evaluator would read as 0 or otherwise stops the tree.
TreeActions::Value TreeActions::Number() {
  Integer digits = 0;
  int fraction = 0;
  bool point = false;
  int count = 0;
  while (i < s.size() && IsNumberChar(static_cast<unsigned char>(s[i]))) {
    if (s[i] == '.') {
      if (point) return Fail("un numero con due punti");
      point = true;
    } else {
      digits = digits * 10 + (s[i] - '0');
      fraction += point ? 1 : 0;
      ++count;
    }
    ++i;
  }
  if (count == 0) return Fail("un punto senza cifre");
  long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() &&
      (s[i + 1] == '+' || s[i + 1] == '-' || (s[i + 1] >= '0' && s[i + 1] <= '9'))) {
    size_t k = i + 1;
    const bool negative = s[k] == '-';
    if (s[k] == '+' || s[k] == '-') ++k;
    const size_t first = k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9' && exponent < 100) {
      exponent = exponent * 10 + (s[k] - '0');
      ++k;
    }
    if (k == first || (k < s.size() && s[k] >= '0' && s[k] <= '9')) {
      return Fail("un numero con un esponente che non si legge");
    }
    i = k;
    if (negative) exponent = -exponent;
  }
  Settle();
  // A blank inside a number, or a letter right after it (2x), is read otherwise by the
  // evaluator; the tree does not guess.
  if (IsNumberChar(current)) return Fail("un numero con uno spazio dentro");
  exponent -= fraction;
  Rational value = digits;
  Integer ten = 1;
  for (long k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) ten *= 10;
  value = exponent < 0 ? value / Rational(ten) : value * Rational(ten);
  // A number that the Real type holds as a whole number is that whole number, as the
  // evaluator reads it (39999.99999999999999999 is 40000 there): whether it is whole,
  // and its parity, decide a power of a negative base.
  if (!IsInteger(value)) {
    const double real = static_cast<double>(value);
    if (std::isfinite(real) && std::trunc(real) == real) value = Rational(Integer(real));
  }
  if (fraction >= 9) {
    const double d = static_cast<double>(value);
    if (std::fabs(d - 2.718281828459045) < 5e-9) return ConstE();
  }
  return symbolic::Number(value);
}

TreeActions::Value TreeActions::Applied(const FunctionWord& word, Value a, int) {
  switch (word.name) {
    case FunctionName::kAbs:
      return Apply(Op::kAbs, std::move(*a));
    case FunctionName::kSqrt:
      return Sqrt(std::move(*a));
    case FunctionName::kSqr:
      return Pow(std::move(*a), symbolic::Number(2));
    case FunctionName::kSin:
      return Apply(Op::kSin, std::move(*a));
    case FunctionName::kCos:
      return Apply(Op::kCos, std::move(*a));
    case FunctionName::kArctan:
      return Apply(Op::kArctan, std::move(*a));
    case FunctionName::kLn:
      return Apply(Op::kLn, std::move(*a));
    case FunctionName::kExp:
      return Apply(Op::kExp, std::move(*a));
    case FunctionName::kFact:
      // The whole part of the argument as the evaluator takes it, of the Real that the
      // number is (9.999999999999999999 is 10 there).
      if (a->op == Op::kNumber) {
        const double real = static_cast<double>(a->value);
        if (real >= 0 && real < 34) {
          const int n = static_cast<int>(std::trunc(real));
          Integer product = 1;
          for (int k = 2; k <= n; ++k) product *= k;
          return symbolic::Number(Rational(product));
        }
      }
      return Fail("fact di un argomento che non è un numero");
  }
  return std::nullopt;
}

}  // namespace

Parsed ParseFunction(std::string_view text) {
  Parsed result;
  const StartRules rules = StartRulesOf(text);
  std::string prepared(text);
  if (rules.zeroInFront) prepared.insert(0, "0");
  if (rules.plusDeleted) prepared.erase(0, 1);
  if (rules.oneTimesAfterMinus) prepared.insert(1, "1*");
  TreeActions r;
  r.s = prepared;
  r.Settle();
  std::optional<Expr> tree = grammar::ReadExpression(r);
  if (tree && r.current != kEndOfText) {
    tree.reset();
    r.problem = r.current >= 128 ? std::string("un carattere che non è del linguaggio")
                                 : std::string("il carattere \"") + static_cast<char>(r.current) +
                                       "\" non si legge";
  }
  if (!tree) {
    result.problem = r.problem;
    return result;
  }
  result.tree = std::move(tree);
  return result;
}

}  // namespace curvatel::symbolic
