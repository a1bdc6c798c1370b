// A recursive descent over the plain syntax (plain_formula.h), one procedure a level.
#include "support/plain_formula.h"

#include <cctype>
#include <string>
#include <utility>

namespace curvatel::test {
namespace {

using symbolic::Expr;
using symbolic::Op;
using symbolic::Rational;

// Turns formula text into an expression tree in one left-to-right pass, with a single cursor
// shared by all the procedures. Sum calls Product, Product calls Unary, Unary calls Power and
// Power calls Atom, so the deeper a level, the tighter its operators bind; parentheses and
// function arguments go back up to Sum. A failure is a flag that stays set, and ReadPlainFormula
// drops the tree when it finds it.
struct Reader {
  std::string_view text;
  size_t at = 0;
  bool failed = false;

  void SkipBlanks() {
    while (at < text.size() && text[at] == ' ') ++at;
  }
  // Moves past c only on a match; blanks before it are consumed either way. Only the space counts
  // as blank, so a tab makes the formula fail.
  bool Take(char c) {
    SkipBlanks();
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  // The zero is a placeholder that lets the callers finish building and return; it never reaches
  // the caller of ReadPlainFormula.
  Expr Fail() {
    failed = true;
    return symbolic::Number(0);
  }

  // sum := product (("+" | "-") product)*
  Expr Sum() {
    Expr left = Product();
    // Looping rather than recursing groups from the left: 5-2-1 is (5-2)-1.
    while (!failed) {
      if (Take('+')) {
        left = symbolic::Add(std::move(left), Product());
      } else if (Take('-')) {
        left = symbolic::Sub(std::move(left), Product());
      } else {
        break;
      }
    }
    return left;
  }
  // product := unary (("*" | "/") unary)*
  Expr Product() {
    Expr left = Unary();
    while (!failed) {
      if (Take('*')) {
        left = symbolic::Mul(std::move(left), Unary());
      } else if (Take('/')) {
        left = symbolic::Div(std::move(left), Unary());
      } else {
        break;
      }
    }
    return left;
  }
  // unary := "-" unary | power
  Expr Unary() {
    // The sign is taken before the power is read, so -x^2 is -(x^2).
    if (Take('-')) return symbolic::Neg(Unary());
    return Power();
  }
  // power := atom ("^" unary)?, so that 2^3^2 is 2^(3^2) and 2^-1 is 2^(-1).
  Expr Power() {
    Expr base = Atom();
    if (!failed && Take('^')) return symbolic::Pow(std::move(base), Unary());
    return base;
  }
  Expr Atom() {
    SkipBlanks();
    if (at >= text.size()) return Fail();
    const char c = text[at];
    if (c == '(') {
      ++at;
      Expr inside = Sum();
      if (!Take(')')) return Fail();
      return inside;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) return NumberText();
    if (!std::isalpha(static_cast<unsigned char>(c))) return Fail();
    std::string name;
    // Takes the longest run of letters, so "xe" is one unknown name, not x times e.
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
      name += text[at++];
    }
    if (name == "x") return symbolic::X();
    if (name == "pi") return symbolic::ConstPi();
    if (name == "e") return symbolic::ConstE();
    if (!Take('(')) return Fail();
    Expr argument = Sum();
    if (!Take(')')) return Fail();
    if (name == "sqrt") return symbolic::Sqrt(std::move(argument));
    if (name == "tan") {
      // The argument goes into both halves, so it is copied here, not moved.
      return symbolic::Div(symbolic::Apply(Op::kSin, argument),
                           symbolic::Apply(Op::kCos, argument));
    }
    static constexpr std::pair<std::string_view, Op> kNames[] = {
        {"ln", Op::kLn},   {"exp", Op::kExp},       {"sin", Op::kSin},
        {"cos", Op::kCos}, {"arctan", Op::kArctan}, {"abs", Op::kAbs}};
    for (const auto& [word, op] : kNames) {
      if (name == word) return symbolic::Apply(op, std::move(argument));
    }
    return Fail();
  }
  // A whole number or a decimal, as the exact rational it writes.
  Expr NumberText() {
    symbolic::Integer digits = 0;
    symbolic::Integer scale = 1;
    bool point = false;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (c == '.' && !point) {
        point = true;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        digits = digits * 10 + (c - '0');
        // 2.50 gives digits 250 and scale 100, which is exactly 5/2.
        if (point) scale *= 10;
      } else {
        break;
      }
    }
    return symbolic::Number(Rational(digits, scale));
  }
};

}  // namespace

std::optional<symbolic::Expr> ReadPlainFormula(std::string_view text) {
  Reader r{text};
  Expr e = r.Sum();
  r.SkipBlanks();
  // Text left over, as the x in "2x" or the second point in "1.2.3", refuses the whole formula.
  if (r.failed || r.at != text.size()) return std::nullopt;
  return e;
}

}  // namespace curvatel::test
