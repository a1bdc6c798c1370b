// Building and comparing expression trees.
#include "symbolic/expression.h"

#include <utility>

namespace curvatel::symbolic {

// The builders reduce only trivial cases: nested sums stay nested and like terms stay apart. Sub,
// Div, Neg and Sqrt are expressed through Add, Mul and Pow, so they need no node kinds of their
// own. IsConstant, Compare and Size recurse over the operands, and nothing here keeps state
// between calls.
Expr Number(const Rational& r) {
  Expr e;
  e.op = Op::kNumber;
  e.value = r;
  return e;
}

Expr Number(long n, long d) {
  return Number(Rational(n, d));
}

namespace {
Expr Leaf(Op op) {
  Expr e;
  e.op = op;
  return e;
}
Expr Node(Op op, std::vector<Expr> args) {
  Expr e;
  e.op = op;
  e.args = std::move(args);
  return e;
}
}  // namespace

Expr X() {
  return Leaf(Op::kX);
}
Expr ConstE() {
  return Leaf(Op::kE);
}
Expr ConstPi() {
  return Leaf(Op::kPi);
}

// A single term comes back bare, so a kAdd node built here has at least two operands; an empty
// list gives 0, the neutral element.
Expr Add(std::vector<Expr> terms) {
  if (terms.empty()) return Number(0);
  if (terms.size() == 1) return std::move(terms[0]);
  return Node(Op::kAdd, std::move(terms));
}
Expr Add(Expr a, Expr b) {
  return Add(std::vector<Expr>{std::move(a), std::move(b)});
}
Expr Sub(Expr a, Expr b) {
  return Add(std::move(a), Neg(std::move(b)));
}
Expr Mul(std::vector<Expr> factors) {
  if (factors.empty()) return Number(1);
  if (factors.size() == 1) return std::move(factors[0]);
  return Node(Op::kMul, std::move(factors));
}
Expr Mul(Expr a, Expr b) {
  return Mul(std::vector<Expr>{std::move(a), std::move(b)});
}
Expr Div(Expr a, Expr b) {
  // Numbers are not folded: Div of 1 by 2 is the product 1·2^(-1), not the fraction 1/2.
  return Mul(std::move(a), Pow(std::move(b), Number(-1)));
}
Expr Neg(Expr a) {
  if (a.op == Op::kNumber) return Number(-a.value);
  return Mul(Number(-1), std::move(a));
}
Expr Pow(Expr base, Expr exponent) {
  return Node(Op::kPow, {std::move(base), std::move(exponent)});
}
Expr Pow(Expr base, const Rational& exponent) {
  return Pow(std::move(base), Number(exponent));
}
Expr Sqrt(Expr a) {
  return Pow(std::move(a), Number(1, 2));
}
Expr Apply(Op function, Expr argument) {
  return Node(function, {std::move(argument)});
}

bool IsNumber(const Expr& e) {
  return e.op == Op::kNumber;
}
// Both read the fraction in place: numerator() and denominator() return copies, and a
// comparison with a long first makes it a fraction; these are asked of every node.
bool IsNumber(const Expr& e, long n) {
  if (e.op != Op::kNumber) return false;
  const auto& q = e.value.backend().data();
  return q.denominator() == 1 && q.numerator() == n;
}
bool IsInteger(const Rational& r) {
  // Fractions are held in lowest terms, so a denominator of 1 is enough to show a whole number.
  return r.backend().data().denominator() == 1;
}

bool IsConstant(const Expr& e) {
  if (e.op == Op::kX) return false;
  for (const Expr& a : e.args) {
    if (!IsConstant(a)) return false;
  }
  return true;
}

int Compare(const Expr& a, const Expr& b) {
  // Kinds rank by their position in Op, so moving an enumerator changes this order.
  if (a.op != b.op) return static_cast<int>(a.op) < static_cast<int>(b.op) ? -1 : 1;
  if (a.op == Op::kNumber) return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
  if (a.args.size() != b.args.size()) return a.args.size() < b.args.size() ? -1 : 1;
  for (size_t i = 0; i < a.args.size(); ++i) {
    const int c = Compare(a.args[i], b.args[i]);
    if (c != 0) return c;
  }
  return 0;
}

std::string DecimalText(const Integer& i) {
  // The sign is taken off first, so that the remainders below are not negative.
  if (i < 0) return "-" + DecimalText(-i);
  const Integer chunk = 1000000000;  // nine digits at a time
  std::string digits;
  Integer rest = i;
  // Runs once even for 0, which gives "0".
  do {
    unsigned long part = static_cast<unsigned long>(rest % chunk);
    rest /= chunk;
    for (int k = 0; k < 9; ++k) {
      digits.insert(digits.begin(), static_cast<char>('0' + part % 10));
      part /= 10;
      // Only the top chunk stops early; lower ones keep their zeros: 1000000005 writes 000000005,
      // then 1 in front.
      if (rest == 0 && part == 0) break;
    }
  } while (rest != 0);
  return digits;
}

int Size(const Expr& e) {
  int n = 1;
  for (const Expr& a : e.args) n += Size(a);
  return n;
}

}  // namespace curvatel::symbolic
