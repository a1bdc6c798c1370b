// The recursive-descent reader of the tree: one procedure per level of the grammar, as
// in the evaluator. Where the evaluator would go on with a value of its own (a factor
// missing, a number it cannot convert, FACT of a function of x), the tree has no
// counterpart and reading stops with the reason.
#include "symbolic/parse.h"

#include <cmath>
#include <utility>

#include "expr/lexicon.h"

namespace curvatel::symbolic {
namespace {

// Turns a function text into an expression tree in one pass from left to right, without a token
// list. ParseFunction prepares the text and starts Expression, which descends through Term,
// PowerLevel and SignedFactor to Factor, from where a parenthesis leads back to Expression. They
// share one Reader: each moves i past what it has read, and an empty result stops every level
// above it, with the reason kept in problem. s is only a view, so the text behind it has to
// outlive the Reader unchanged.
struct Reader {
  std::string_view s;
  size_t i = 0;
  std::string problem;
};

void Skip(Reader& r) {
  while (r.i < r.s.size() && r.s[r.i] == ' ') ++r.i;
}
// Moves i past blanks, so that r.s[r.i] is then the character returned; Term and Expression count
// on this. The byte is made unsigned so that none can be mistaken for the -1 of the end.
int Peek(Reader& r) {
  Skip(r);
  return r.i < r.s.size() ? static_cast<unsigned char>(r.s[r.i]) : -1;
}

std::optional<Expr> Expression(Reader& r);
std::optional<Expr> Factor(Reader& r);

std::optional<Expr> Fail(Reader& r, std::string why) {
  if (r.problem.empty()) r.problem = std::move(why);
  return std::nullopt;
}

std::optional<Expr> ReadNumberText(Reader& r) {
  const size_t start = r.i;
  Integer digits = 0;
  int fraction = 0;
  bool point = false;
  int count = 0;
  while (r.i < r.s.size() && ((r.s[r.i] >= '0' && r.s[r.i] <= '9') || r.s[r.i] == '.')) {
    if (r.s[r.i] == '.') {
      if (point) return Fail(r, "un numero con due punti");
      point = true;
    } else {
      // The point is only counted, not stored: 12.50 gives digits = 1250 and fraction = 2, later
      // 1250/10², an exact rational without rounding.
      digits = digits * 10 + (r.s[r.i] - '0');
      fraction += point ? 1 : 0;
      ++count;
    }
    ++r.i;
  }
  if (count == 0) return Fail(r, "un punto senza cifre");
  long exponent = 0;
  // An E is an exponent only before a sign or a digit, so that the start of a word such as exp is
  // not swallowed.
  if (r.i < r.s.size() && (r.s[r.i] == 'E' || r.s[r.i] == 'e') && r.i + 1 < r.s.size() &&
      (r.s[r.i + 1] == '+' || r.s[r.i + 1] == '-' ||
       (r.s[r.i + 1] >= '0' && r.s[r.i + 1] <= '9'))) {
    size_t k = r.i + 1;
    const bool negative = r.s[k] == '-';
    if (r.s[k] == '+' || r.s[k] == '-') ++k;
    const size_t first = k;
    // Stopping once exponent reaches 100 lets at most 999 through: E1000 stops at 100 with a digit
    // left over, which the next test refuses. This bounds the loop that builds the power of ten.
    while (k < r.s.size() && r.s[k] >= '0' && r.s[k] <= '9' && exponent < 100) {
      exponent = exponent * 10 + (r.s[k] - '0');
      ++k;
    }
    if (k == first || (k < r.s.size() && r.s[k] >= '0' && r.s[k] <= '9')) {
      return Fail(r, "un numero con un esponente che non si legge");
    }
    r.i = k;
    if (negative) exponent = -exponent;
  }
  // A blank inside a number, or a letter right after it (2x), is read otherwise by the
  // evaluator; the tree does not guess.
  size_t after = r.i;
  while (after < r.s.size() && r.s[after] == ' ') ++after;
  if (after < r.s.size() && ((r.s[after] >= '0' && r.s[after] <= '9') || r.s[after] == '.')) {
    return Fail(r, "un numero con uno spazio dentro");
  }
  // 1.5E3 has digits = 15, fraction = 1 and exponent = 3, hence 15·10².
  exponent -= fraction;
  Rational value = digits;
  Integer ten = 1;
  for (long k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) ten *= 10;
  value = exponent < 0 ? value / Rational(ten) : value * Rational(ten);
  // The count of decimals tells e from a rounded number: 2.718281828 has nine and becomes e,
  // 2.71828 has five and stays a fraction.
  if (fraction >= 9) {
    const double d = static_cast<double>(value);
    if (std::fabs(d - 2.718281828459045) < 5e-9) return ConstE();
  }
  (void)start;
  return Number(value);
}

std::optional<Expr> ApplyWord(Reader& r) {
  const FunctionWord* word = FunctionWordAt(r.s, r.i);
  if (word == nullptr) {
    const int c = Peek(r);
    if (c == 'x' || c == 'X') {
      ++r.i;
      return X();
    }
    return Fail(r, c < 0      ? "il testo finisce dove manca un termine"
                   : c >= 128 ? "un carattere che non è del linguaggio dove serve un termine"
                              : std::string("il carattere \"") + static_cast<char>(c) +
                                    "\" dove serve un termine");
  }
  r.i += word->upper.size();
  // The argument is a single Factor, so a function binds tighter than the power: sin x^2 is (sin
  // x)². Factor takes no sign, so a negative argument needs parentheses.
  std::optional<Expr> a = Factor(r);
  if (!a) return a;
  switch (word->name) {
    case FunctionName::kAbs:
      return Apply(Op::kAbs, std::move(*a));
    case FunctionName::kSqrt:
      return Sqrt(std::move(*a));
    case FunctionName::kSqr:
      return Pow(std::move(*a), Number(2));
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
      if (a->op == Op::kNumber && a->value >= 0 && a->value < 34) {
        // The integer division drops decimals, so 3.7 counts as 3 and gives 6. For 0 and 1 the
        // loop does not run and the product stays 1.
        const Integer n = numerator(a->value) / denominator(a->value);
        Integer product = 1;
        for (Integer k = 2; k <= n; ++k) product *= k;
        return Number(Rational(product));
      }
      return Fail(r, "fact di un argomento che non è un numero");
  }
  return std::nullopt;
}

std::optional<Expr> Factor(Reader& r) {
  const int c = Peek(r);
  if ((c >= '0' && c <= '9') || c == '.') return ReadNumberText(r);
  if (c == kOpen) {
    ++r.i;
    std::optional<Expr> e = Expression(r);
    // The closing parenthesis is optional: (x+1 reads like (x+1). One too many is left unread and
    // refused in ParseFunction.
    if (e && Peek(r) == kClose) ++r.i;
    return e;
  }
  return ApplyWord(r);
}

std::optional<Expr> SignedFactor(Reader& r) {
  // One minus is taken and the rest goes to Factor, so --x is refused. The exponent is read here
  // too, which allows x^-2.
  if (Peek(r) == kMinus) {
    ++r.i;
    std::optional<Expr> f = Factor(r);
    if (!f) return f;
    return Neg(std::move(*f));
  }
  return Factor(r);
}

std::optional<Expr> PowerLevel(Reader& r) {
  std::optional<Expr> value = SignedFactor(r);
  // Looping instead of recursing on the exponent groups from the left: 2^3^2 is (2^3)^2 = 64, not
  // 512.
  while (value && Peek(r) == kPower) {
    ++r.i;
    std::optional<Expr> exponent = SignedFactor(r);
    if (!exponent) return exponent;
    value = Pow(std::move(*value), std::move(*exponent));
  }
  return value;
}

std::optional<Expr> Term(Reader& r) {
  std::optional<Expr> value = PowerLevel(r);
  while (value && (Peek(r) == kTimes || Peek(r) == kDivide)) {
    // The operator is noted before i moves past it. Each result becomes the left operand of the
    // next, so 8/4/2 is 1.
    const bool times = r.s[r.i] == kTimes;
    ++r.i;
    std::optional<Expr> right = PowerLevel(r);
    if (!right) return right;
    value = times ? Mul(std::move(*value), std::move(*right))
                  : Div(std::move(*value), std::move(*right));
  }
  return value;
}

std::optional<Expr> Expression(Reader& r) {
  std::optional<Expr> value = Term(r);
  while (value && (Peek(r) == kPlus || Peek(r) == kMinus)) {
    const bool plus = r.s[r.i] == kPlus;
    ++r.i;
    std::optional<Expr> term = Term(r);
    if (!term) return term;
    value =
        plus ? Add(std::move(*value), std::move(*term)) : Sub(std::move(*value), std::move(*term));
  }
  return value;
}

}  // namespace

Parsed ParseFunction(std::string_view text) {
  Parsed result;
  // The evaluator's rules for the first character: a "." gets a "0" in front, a "+"
  // goes, a "-" gets "1*" after it.
  std::string prepared(text);
  if (!prepared.empty() && prepared[0] == '.') {
    prepared.insert(0, "0");
  } else {
    if (!prepared.empty() && prepared[0] == kPlus) prepared.erase(0, 1);
    // -x^2 becomes -1*x^2, where the minus binds to the 1 and the result is -(x²). Without the
    // insertion SignedFactor would take -x as the base and give (-x)², as it still does inside
    // parentheses.
    if (!prepared.empty() && prepared[0] == kMinus) prepared.insert(1, "1*");
  }
  Reader r{prepared, 0, {}};
  std::optional<Expr> tree = Expression(r);
  // Expression stops without complaint at a character it cannot use: 2x yields the tree 2 with x
  // unread. Without this test the rest of the text would be dropped silently.
  if (tree && Peek(r) >= 0) {
    tree.reset();
    // A byte of 128 or more may be just a part of a longer character, so it is described rather
    // than quoted.
    r.problem = static_cast<unsigned char>(r.s[r.i]) >= 128
                    ? std::string("un carattere che non è del linguaggio")
                    : std::string("il carattere \"") + r.s[r.i] + "\" non si legge";
  }
  if (!tree) {
    result.problem = "il testo non si legge come un'espressione in x: " + r.problem;
    return result;
  }
  result.tree = std::move(tree);
  return result;
}

}  // namespace curvatel::symbolic
