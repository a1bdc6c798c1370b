// The writer builds each part with its precedence (a sum, a product, a power, an atom)
// and puts parentheses only where the part stands inside a tighter one.
#include "symbolic/format.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace curvatel::symbolic {
namespace {

// Write turns a tree into text bottom-up: each call returns a Piece, and whoever embeds it asks
// AtLeast for the level needed at that place. Levels run from loosest to tightest and are compared
// as numbers, so their order matters. Terms pass through SignedTerm, which takes the sign off, and
// Product, which sorts factors above and below a fraction line; Sum orders the terms and joins
// them with their signs. The Writer carries the notation unchanged through the whole recursion.
enum Level { kSum = 0, kProduct = 1, kPower = 2, kAtom = 3 };

// A written part and the level of its outermost operation. The level must describe s as it is
// written, since parentheses are decided from it alone: a fraction is a product in text but an
// atom in MathML, where the bar groups it.
struct Piece {
  std::string s;
  Level level = kAtom;
};

struct Writer {
  Notation n;
};

std::string Paren(const Writer& w, const std::string& s) {
  if (w.n == Notation::kMathMl) return "<mrow><mo>(</mo>" + s + "<mo>)</mo></mrow>";
  return "(" + s + ")";
}

// Equal levels stay bare: x + 1 asked for at kProduct becomes (x + 1), while 2x does not change.
std::string AtLeast(const Writer& w, const Piece& p, Level level) {
  return p.level < level ? Paren(w, p.s) : p.s;
}

std::string IntegerText(const Integer& i) {
  return DecimalText(i);
}

std::string NumberPiece(const Writer& w, const Integer& i) {
  if (w.n == Notation::kMathMl) return "<mn>" + IntegerText(i) + "</mn>";
  return IntegerText(i);
}

std::string Superscript(const Integer& k) {
  // Strings rather than characters, because each superscript digit takes several bytes in UTF-8.
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string s;
  std::string digits = IntegerText(k < 0 ? Integer(-k) : k);
  if (k < 0) s += "⁻";
  for (const char c : digits) s += kDigits[c - '0'];
  return s;
}

std::string Operator(const Writer& w, const char* unicode, const char* plain, const char* mathml) {
  switch (w.n) {
    case Notation::kUnicode:
      return unicode;
    case Notation::kPlain:
      return plain;
    case Notation::kMathMl:
      return std::string("<mo>") + mathml + "</mo>";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

// Declared ahead because the helpers below call it for their operands while it calls them.
Piece Write(const Writer& w, const Expr& e);

Piece Fraction(const Writer& w, const Piece& num, const Piece& den) {
  if (w.n == Notation::kMathMl) {
    return {"<mfrac><mrow>" + num.s + "</mrow><mrow>" + den.s + "</mrow></mfrac>", kAtom};
  }
  // The denominator needs a tighter level than the numerator: 1/2x without parentheses could be
  // read as (1/2)·x, so it becomes 1/(2x), whereas 3x/4 needs none.
  return {AtLeast(w, num, kProduct) + "/" + AtLeast(w, den, kPower), kProduct};
}

Piece SquareRoot(const Writer& w, const Piece& a) {
  switch (w.n) {
    case Notation::kUnicode:
      // The bare root sign does not show where it ends, so anything but an atom is enclosed: √x,
      // but √(x + 1). The other two notations delimit the operand themselves and give atoms.
      return {"√" + AtLeast(w, a, kAtom), kPower};
    case Notation::kPlain:
      return {"sqrt(" + a.s + ")", kAtom};
    case Notation::kMathMl:
      return {"<msqrt>" + a.s + "</msqrt>", kAtom};
  }
  return a;
}

// The exponent comes both written and as a tree, because superscript digits are made from the
// number itself. The base must be an atom, which puts parentheses around a power raised again.
Piece Power(const Writer& w, const Piece& base, const Piece& exponent, const Expr& exponentTree) {
  if (w.n == Notation::kMathMl) {
    return {
        "<msup><mrow>" + AtLeast(w, base, kAtom) + "</mrow><mrow>" + exponent.s + "</mrow></msup>",
        kPower};
  }
  if (w.n == Notation::kUnicode && exponentTree.op == Op::kNumber &&
      IsInteger(exponentTree.value) && exponentTree.value > 1) {
    return {AtLeast(w, base, kAtom) + Superscript(numerator(exponentTree.value)), kPower};
  }
  // Exponents that are not whole numbers above 1 come here, as do all of them in plain notation:
  // x^(2/3), x^2.
  return {AtLeast(w, base, kAtom) + "^" + AtLeast(w, exponent, kAtom), kPower};
}

Piece FunctionCall(const Writer& w, const char* name, const Piece& a) {
  if (w.n == Notation::kMathMl) {
    return {std::string("<mi>") + name + "</mi><mo>&#x2061;</mo>" + Paren(w, a.s), kAtom};
  }
  return {std::string(name) + "(" + a.s + ")", kAtom};
}

// A base to a positive rational power (the denominator of a fraction gives the
// negative ones their positive exponent).
// The name of a function whose whole powers a textbook writes on the name: sin²(x).
const char* PowerOnName(const Expr& base) {
  // Exponentials and absolute values get no name here, so their powers are written like those of
  // an ordinary base.
  switch (base.op) {
    case Op::kSin:
      return "sin";
    case Op::kCos:
      return "cos";
    case Op::kLn:
      return "ln";
    case Op::kArctan:
      return "arctan";
    default:
      return nullptr;
  }
}

// The exponent must not be negative; callers turn the sign round and put the result below the
// line. The cases are tried in order: power on the function name, exponent 1, square root,
// half-integer exponent, then the general form.
Piece PositivePower(const Writer& w, const Expr& base, const Rational& k) {
  const char* name = PowerOnName(base);
  // Plain notation is left out and goes on to Power, which gives sin(x)^2.
  if (name != nullptr && IsInteger(k) && k > 1 && w.n != Notation::kPlain) {
    const Piece a = Write(w, base.args[0]);
    if (w.n == Notation::kMathMl) {
      return {std::string("<msup><mi>") + name + "</mi><mn>" + IntegerText(numerator(k)) +
                  "</mn></msup><mo>&#x2061;</mo>" + Paren(w, a.s),
              kAtom};
    }
    return {name + Superscript(numerator(k)) + "(" + a.s + ")", kAtom};
  }
  const Piece b = Write(w, base);
  // The base keeps its own level, so a sum to the power 1 still gets parentheses from whoever
  // embeds it.
  if (k == 1) return b;
  if (k == Rational(1, 2)) return SquareRoot(w, b);
  if (denominator(k) == 2 && w.n != Notation::kPlain) {
    // b^(m + 1/2) = b^m·√b
    const Rational m = k - Rational(1, 2);
    // The exponent 1/2 was handled above, so m is at least 1: 3/2 gives m = 1 and x√x, 5/2 gives m
    // = 2 and x²√x.
    Piece whole = m == 1 ? b : Power(w, b, {NumberPiece(w, numerator(m)), kAtom}, Number(m));
    const Piece root = SquareRoot(w, b);
    const std::string times =
        base.op == Op::kAdd ? Operator(w, "", "*", "&#x2062;") : Operator(w, "", "*", "&#x2062;");
    return {AtLeast(w, whole, kPower) + times + root.s, kProduct};
  }
  Piece exponent;
  if (IsInteger(k)) {
    exponent = {NumberPiece(w, numerator(k)), kAtom};
  } else if (w.n == Notation::kMathMl) {
    exponent = {"<mfrac><mn>" + IntegerText(numerator(k)) + "</mn><mn>" +
                    IntegerText(denominator(k)) + "</mn></mfrac>",
                kAtom};
  } else {
    // Marked as a product so that Power encloses it: x^(2/3).
    exponent = {IntegerText(numerator(k)) + "/" + IntegerText(denominator(k)), kProduct};
  }
  return Power(w, b, exponent, Number(k));
}

// The magnitude of a product (its sign is the caller's): numerator over denominator.
Piece Product(const Writer& w, const Rational& coefficient, const std::vector<Expr>& factors) {
  // Each list of pieces has a list of flags beside it, read by the same index in join, so a push
  // to one needs a push to the other.
  std::vector<Piece> top;
  std::vector<Piece> bottom;
  std::vector<bool> topPolynomial;  // factors written side by side: 2x, x(x - 1)
  std::vector<bool> bottomPolynomial;
  // The rational is in lowest terms with a positive denominator, so its two halves can lead the
  // top and the bottom: 3/4·x becomes 3x/4.
  const Integer p = numerator(coefficient);
  const Integer q = denominator(coefficient);
  for (const Expr& f : factors) {
    // e to a negative number goes below the line: 2/e², 1/e.
    if (f.op == Op::kExp && f.args[0].op == Op::kNumber && f.args[0].value < 0) {
      // With the sign turned, Write no longer sends the exponential back to Product, which would
      // otherwise recurse without end.
      const Rational k = -f.args[0].value;
      bottom.push_back(k == 1 ? Write(w, ConstE()) : Write(w, Apply(Op::kExp, Number(k))));
      bottomPolynomial.push_back(false);
      continue;
    }
    if (f.op == Op::kPow && f.args[1].op == Op::kNumber) {
      const Rational& k = f.args[1].value;
      if (k < 0) {
        // PositivePower is called directly with the turned exponent; going through Write would
        // lead back here.
        bottom.push_back(PositivePower(w, f.args[0], -k));
        bottomPolynomial.push_back(IsInteger(k) &&
                                   (f.args[0].op == Op::kX || f.args[0].op == Op::kAdd));
      } else {
        top.push_back(PositivePower(w, f.args[0], k));
        topPolynomial.push_back(IsInteger(k) &&
                                (f.args[0].op == Op::kX || f.args[0].op == Op::kAdd));
      }
    } else {
      top.push_back(Write(w, f));
      topPolynomial.push_back(f.op == Op::kX || f.op == Op::kAdd);
    }
  }
  // Writes one side of the fraction, with its whole number in front. A 1 is left out unless the
  // side is otherwise empty, as in the numerator of 1/x.
  const auto join = [&](const std::vector<Piece>& parts, const std::vector<bool>* side,
                        const Integer& number) -> Piece {
    std::string s;
    bool any = false;
    if (number != 1 || parts.empty()) {
      s = NumberPiece(w, number);
      any = true;
    }
    // A part alone keeps its own level: the fraction or the caller puts parentheses.
    if (parts.size() == 1 && number == 1) return parts[0];
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::string part = AtLeast(w, parts[i], kPower);
      if (any) {
        // A level below kPower means that AtLeast has just put parentheses around the part.
        const bool startsParen = parts[i].level < kPower || part[0] == '(';
        const bool previousPolynomial = i > 0 && side != nullptr && (*side)[i - 1];
        // At i = 0 the part follows the number, as in 2x. Later parts drop the sign only between
        // two polynomial factors when the second opens with a parenthesis: x(x - 1), but x·sin(x).
        const bool sideBySide =
            w.n != Notation::kPlain &&
            ((i == 0) || (startsParen && previousPolynomial && side != nullptr && (*side)[i]));
        s += sideBySide ? (w.n == Notation::kMathMl ? "<mo>&#x2062;</mo>" : "")
                        : Operator(w, "·", "*", "·");
      }
      s += part;
      any = true;
    }
    // Past the early return, a single item can only be the number alone, which is an atom;
    // anything longer is a product.
    const bool single = parts.size() + (number != 1 ? 1 : 0) <= 1;
    return {s, single ? (parts.empty() ? kAtom : std::max(parts[0].level, kPower)) : kProduct};
  };
  const Piece num = join(top, &topPolynomial, p);
  if (bottom.empty() && q == 1) return num;
  const Piece den = join(bottom, &bottomPolynomial, q);
  return Fraction(w, num, den);
}

// Adds up the exponents of x over the factors, which may be negative or fractional: 3x² gives 2,
// √x gives 1/2, a number 0. When the result is false, degree may hold a partial sum and must not
// be used.
bool IsPolynomialTerm(const Expr& t, Rational& degree) {
  const std::vector<Expr> factors = t.op == Op::kMul ? t.args : std::vector<Expr>{t};
  degree = 0;
  for (const Expr& f : factors) {
    if (f.op == Op::kNumber) continue;
    if (f.op == Op::kX) {
      degree += 1;
    } else if (f.op == Op::kPow && f.args[0].op == Op::kX && f.args[1].op == Op::kNumber) {
      degree += f.args[1].value;
    } else {
      return false;
    }
  }
  return true;
}

// A term as its sign and the rest.
std::pair<bool, Piece> SignedTerm(const Writer& w, const Expr& t) {
  // All numeric factors are multiplied into c, so (-1)·x comes back as negative with the piece x,
  // and the caller chooses between a leading minus and a subtraction.
  Rational c = 1;
  std::vector<Expr> factors;
  if (t.op == Op::kNumber) {
    c = t.value;
  } else if (t.op == Op::kMul) {
    for (const Expr& f : t.args) {
      if (f.op == Op::kNumber) {
        c *= f.value;
      } else {
        factors.push_back(f);
      }
    }
  } else {
    factors.push_back(t);
  }
  const bool negative = c < 0;
  return {negative, Product(w, negative ? Rational(-c) : c, factors)};
}

Piece Sum(const Writer& w, const Expr& e) {
  std::vector<Expr> terms = e.args;
  // Powers of x go by falling degree: 1 + x + x² is written x² + x + 1. A constant and a term such
  // as ln(x) compare as equal, and the stable sort then leaves these two in the order of the tree.
  std::stable_sort(terms.begin(), terms.end(), [](const Expr& a, const Expr& b) {
    Rational da;
    Rational db;
    const bool pa = IsPolynomialTerm(a, da);
    const bool pb = IsPolynomialTerm(b, db);
    if (pa != pb) return pa && da > 0;  // x terms, then the others, then the constant
    if (pa) return da > db;
    return false;
  });
  // Constants after the transcendental terms only when there are x terms before them:
  // x + 1, 1 - ln(x), 1 + sin(x).
  std::vector<std::pair<bool, Piece>> signedTerms;
  for (const Expr& t : terms) signedTerms.push_back(SignedTerm(w, t));
  if (signedTerms[0].first) {
    // The first positive term moves to the front and the others keep their order: -x + 1 is
    // written 1 - x. If all are negative, the sum keeps its leading minus.
    for (size_t i = 1; i < signedTerms.size(); ++i) {
      if (!signedTerms[i].first) {
        std::rotate(signedTerms.begin(), signedTerms.begin() + static_cast<long>(i),
                    signedTerms.begin() + static_cast<long>(i) + 1);
        std::swap(terms[0], terms[i]);
        break;
      }
    }
  }
  // A constant sum with fractions: over their common denominator, (1 + √5)/2.
  if (IsConstant(e) && w.n != Notation::kMathMl) {
    // Becomes the least common multiple of the coefficients' denominators: 1/2 and 1/3 give 6, so
    // 1/2 + √2/3 is written (3 + 2√2)/6.
    Integer d = 1;
    for (const Expr& t : e.args) {
      const Rational c = t.op == Op::kNumber                                 ? t.value
                         : (t.op == Op::kMul && t.args[0].op == Op::kNumber) ? t.args[0].value
                                                                             : Rational(1);
      const Integer q = denominator(c);
      d = d * q / boost::multiprecision::gcd(d, q);
    }
    if (d != 1) {
      std::vector<Expr> scaled;
      // Mul does not flatten, so args[0] is d and args[1] the untouched term; the loop below
      // relies on this layout.
      for (const Expr& t : e.args) scaled.push_back(Mul(Number(Rational(d)), t));
      Expr inner;
      inner.op = Op::kAdd;
      for (Expr& t : scaled) {
        // Only the coefficient changes: c·rest with c·d.
        if (t.args[1].op == Op::kNumber) {
          inner.args.push_back(Number(t.args[1].value * Rational(d)));
        } else if (t.args[1].op == Op::kMul && t.args[1].args[0].op == Op::kNumber) {
          Expr m = t.args[1];
          m.args[0].value *= Rational(d);
          // A coefficient that has become 1 is dropped, and a lone remaining factor stands without
          // a product node: √5/2 times 2 is √5.
          if (m.args[0].value == 1) m.args.erase(m.args.begin());
          inner.args.push_back(m.args.size() == 1 ? m.args[0] : m);
        } else {
          inner.args.push_back(Mul(Number(Rational(d)), t.args[1]));
        }
      }
      // With one leading number to a term the coefficients are now whole, so this inner call finds
      // d = 1 and writes an ordinary sum.
      const Piece top = Sum(w, inner);
      return Fraction(w, top, {NumberPiece(w, d), kAtom});
    }
  }
  std::string s;
  for (size_t i = 0; i < signedTerms.size(); ++i) {
    const auto& [negative, piece] = signedTerms[i];
    // The first term takes only a minus, without spaces; later ones take a sign between terms,
    // spaced in Unicode notation.
    if (i == 0) {
      if (negative) s += Operator(w, "-", "-", "−");
    } else {
      s += negative ? Operator(w, " - ", "-", "−") : Operator(w, " + ", "+", "+");
    }
    s += AtLeast(w, piece, kProduct);
  }
  return {s, kSum};
}

Piece Write(const Writer& w, const Expr& e) {
  switch (e.op) {
    case Op::kNumber: {
      const Rational& r = e.value;
      // With no factors, Product writes just the number: 3/4 in text is a product, so its square
      // gets parentheses.
      const Piece magnitude = Product(w, r < 0 ? Rational(-r) : r, {});
      // The leading minus makes this as loose as a sum, so that -2 as a base is written (-2).
      if (r < 0) return {Operator(w, "-", "-", "−") + magnitude.s, kSum};
      return magnitude;
    }
    case Op::kX:
      return {w.n == Notation::kMathMl ? "<mi>x</mi>" : "x", kAtom};
    case Op::kE:
      return {w.n == Notation::kMathMl ? "<mi>e</mi>" : "e", kAtom};
    case Op::kPi:
      switch (w.n) {
        case Notation::kUnicode:
          return {"π", kAtom};
        case Notation::kPlain:
          return {"pi", kAtom};
        case Notation::kMathMl:
          return {"<mi>π</mi>", kAtom};
      }
      break;
    case Op::kAdd:
      return Sum(w, e);
    case Op::kMul: {
      auto [negative, piece] = SignedTerm(w, e);
      // A sum behind the minus needs parentheses, or the sign would apply to its first term only:
      // -(x + 1).
      if (negative) return {Operator(w, "-", "-", "−") + AtLeast(w, piece, kProduct), kSum};
      return piece;
    }
    case Op::kPow: {
      if (e.args[1].op == Op::kNumber) {
        const Rational& k = e.args[1].value;
        if (k > 0) return PositivePower(w, e.args[0], k);
        // A lone negative power is treated as a product of one factor, which puts it under a 1:
        // x^(-2) becomes 1/x².
        return Product(w, 1, {e});
      }
      return Power(w, Write(w, e.args[0]), Write(w, e.args[1]), e.args[1]);
    }
    case Op::kExp: {
      if (e.args[0].op == Op::kNumber && e.args[0].value < 0) return Product(w, 1, {e});
      if (w.n == Notation::kPlain) return FunctionCall(w, "exp", Write(w, e.args[0]));
      const Piece u = Write(w, e.args[0]);
      // In text the exponent is enclosed first and then passed as an atom, giving e^(2x); MathML
      // raises it visibly and needs no parentheses. A whole exponent above 1 still becomes a
      // superscript in Unicode, e², because Power looks at the tree.
      return Power(w, {w.n == Notation::kMathMl ? "<mi>e</mi>" : "e", kAtom},
                   w.n == Notation::kMathMl ? u : Piece{AtLeast(w, u, kAtom), kAtom}, e.args[0]);
    }
    case Op::kLn:
      return FunctionCall(w, "ln", Write(w, e.args[0]));
    case Op::kSin:
      return FunctionCall(w, "sin", Write(w, e.args[0]));
    case Op::kCos:
      return FunctionCall(w, "cos", Write(w, e.args[0]));
    case Op::kArctan:
      return FunctionCall(w, "arctan", Write(w, e.args[0]));
    case Op::kAbs: {
      // The bars or the call enclose the operand, so its level does not matter.
      const Piece a = Write(w, e.args[0]);
      switch (w.n) {
        case Notation::kUnicode:
          return {"|" + a.s + "|", kAtom};
        case Notation::kPlain:
          return {"abs(" + a.s + ")", kAtom};
        case Notation::kMathMl:
          return {"<mrow><mo>|</mo>" + a.s + "<mo>|</mo></mrow>", kAtom};
      }
      break;
    }
  }
  return {"", kAtom};
}

}  // namespace

std::string Format(const Expr& e, Notation notation) {
  const Writer w{notation};
  // The outermost level is dropped, since nothing surrounds the whole expression.
  return Write(w, e).s;
}

std::string MathMl(const Expr& e) {
  return "<math><mrow>" + Format(e, Notation::kMathMl) + "</mrow></math>";
}

}  // namespace curvatel::symbolic
