// The walk over the tree as written (a - b is a + (-1)·b, a/b is a·b^(-1)), so that the
// forms met are those of the function as the student reads it.
#include "symbolic/series_at_infinity.h"

#include <algorithm>

#include "symbolic/evaluate.h"
#include "symbolic/series_functions.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic {
namespace {

// State that one expansion shares through all its recursive calls. It goes by reference, so flags
// set in depth and forms met deep in the tree reach ExpandAtInfinity. side is the sign in x =
// side·t.
struct Walk {
  int side = 1;
  SeriesDepth depth;
  int level = 0;  // 1 at the top of the tree
  LimitForm top = LimitForm::kNone;
  std::vector<LimitForm> forms;
};

// A node reports its form after its children have returned, so level is back to 1 when the root
// reports. A form stored in top is also in forms, which ExpandAtInfinity relies on.
void Met(Walk& w, LimitForm form) {
  if (w.level == 1) w.top = form;
  if (std::find(w.forms.begin(), w.forms.end(), form) == w.forms.end()) w.forms.push_back(form);
}

bool Infinite(Tends t) {
  return t == Tends::kPlusInfinity || t == Tends::kMinusInfinity;
}

std::optional<Series> Expand(const Expr& e, Walk& w);

std::optional<Series> ExpandSum(const Expr& e, Walk& w) {
  bool plus = false;
  bool minus = false;
  std::optional<Series> sum;
  for (const Expr& term : e.args) {
    const std::optional<Series> s = Expand(term, w);
    if (!s) return std::nullopt;
    const Tends t = TendsOf(*s);
    plus = plus || t == Tends::kPlusInfinity;
    minus = minus || t == Tends::kMinusInfinity;
    // The first term starts the sum: beside a zero series at scale 0, SeriesSum would drop e^(-x)
    // for its smaller scale.
    sum = sum ? SeriesSum(*sum, *s, w.depth) : *s;
  }
  // Judged from the limits of the single terms, since the sum may have cancelled: √(x² + 1) - x
  // tends to 0 at +∞, yet its terms go to +∞ and -∞.
  if (plus && minus) Met(w, LimitForm::kInfinityMinusInfinity);
  return sum;
}

// Only an exponent that is already a negative number counts. The kPow test comes first because
// args[1] is read after it.
bool IsDivisor(const Expr& factor) {
  return factor.op == Op::kPow && factor.args[1].op == Op::kNumber && factor.args[1].value < 0;
}

std::optional<Series> ExpandProduct(const Expr& e, Walk& w) {
  bool grows = false;
  bool vanishes = false;
  bool growingDivisor = false;
  bool vanishingDivisor = false;
  std::optional<Series> product;
  for (const Expr& factor : e.args) {
    const std::optional<Series> s = Expand(factor, w);
    if (!s) return std::nullopt;
    const Tends t = TendsOf(*s);
    // A divisor vanishes where its factor grows, and grows where the factor vanishes.
    if (IsDivisor(factor)) {
      growingDivisor = growingDivisor || t == Tends::kZero;
      vanishingDivisor = vanishingDivisor || Infinite(t);
    } else {
      grows = grows || Infinite(t);
      vanishes = vanishes || t == Tends::kZero;
    }
    product = product ? SeriesProduct(*product, *s, w.depth) : *s;
  }
  // At most one form is reported per product, quotients first. At +∞, x·(x + 1)^(-1) has a growing
  // factor and a growing divisor, so ∞/∞; x·e^(-x) has no divisor and gives 0·∞.
  if (grows && growingDivisor) {
    Met(w, LimitForm::kInfinityOverInfinity);
  } else if (vanishes && vanishingDivisor) {
    Met(w, LimitForm::kZeroOverZero);
  } else if ((grows && vanishes) || (growingDivisor && vanishingDivisor)) {
    Met(w, LimitForm::kZeroTimesInfinity);
  }
  return product;
}

// b^u = e^(u·ln b) for an exponent that is not a number.
std::optional<Series> ExpandPower(const Expr& e, Walk& w) {
  const Expr& base = e.args[0];
  const Expr& exponent = e.args[1];
  const std::optional<Series> b = Expand(base, w);
  if (!b) return std::nullopt;
  if (exponent.op == Op::kNumber) return SeriesPower(*b, exponent.value, w.depth);
  // A constant exponent that does not simplify to a number goes on to the logarithm below, which
  // needs a base with a positive leading coefficient.
  if (IsConstant(exponent)) {
    const Expr r = Simplify(exponent);  // 1/3 is read as 1·3^(-1)
    if (r.op == Op::kNumber) return SeriesPower(*b, r.value, w.depth);
  }
  const std::optional<Series> u = Expand(exponent, w);
  if (!u) return std::nullopt;
  const std::optional<Series> lnB = LnSeries(*b, w.depth);
  if (!lnB) return std::nullopt;
  // kFinite implies a leading term, so front() exists. For (1 + 1/x)^x at +∞ the base starts with
  // 1 and the exponent grows; u·ln b is then 1 - 1/(2x) + …, and the power tends to e.
  if (TendsOf(*b) == Tends::kFinite &&
      IsZeroConstant(Sub(b->terms.front().coefficient, Number(1))) && Infinite(TendsOf(*u))) {
    Met(w, LimitForm::kOneToInfinity);
  }
  return ExpSeries(SeriesProduct(*u, *lnB, w.depth), w.depth);
}

std::optional<Series> ExpandNode(const Expr& e, Walk& w) {
  // A constant subtree becomes a single term without being walked, so no form is recorded inside
  // it.
  if (IsConstant(e)) {
    if (!SizedValueOf(e)) return std::nullopt;  // no value (ln(-1))
    return ConstantSeries(e);
  }
  switch (e.op) {
    case Op::kX:
      // For x → -∞ this is -t, so e^x gets the scale -1.
      return PowerOfT(w.side);
    case Op::kAdd:
      return ExpandSum(e, w);
    case Op::kMul:
      return ExpandProduct(e, w);
    case Op::kPow:
      return ExpandPower(e, w);
    default:
      break;
  }
  const std::optional<Series> a = Expand(e.args[0], w);
  if (!a) return std::nullopt;
  switch (e.op) {
    case Op::kExp:
      return ExpSeries(*a, w.depth);
    case Op::kLn:
      return LnSeries(*a, w.depth);
    case Op::kArctan:
      return ArctanSeries(*a, w.depth);
    case Op::kSin:
      return SinCosSeries(*a, true, w.depth);
    case Op::kCos:
      return SinCosSeries(*a, false, w.depth);
    case Op::kAbs:
      return AbsSeries(*a, w.depth);
    default:
      return std::nullopt;
  }
}

std::optional<Series> Expand(const Expr& e, Walk& w) {
  // Kept outside ExpandNode so that level is restored on each of its returns, failures included.
  ++w.level;
  std::optional<Series> s = ExpandNode(e, w);
  --w.level;
  return s;
}

}  // namespace

const char* FormSymbol(LimitForm form) {
  switch (form) {
    case LimitForm::kNone:
      return "";
    case LimitForm::kInfinityMinusInfinity:
      return "∞ - ∞";
    case LimitForm::kInfinityOverInfinity:
      return "∞/∞";
    case LimitForm::kZeroTimesInfinity:
      return "0·∞";
    case LimitForm::kZeroOverZero:
      return "0/0";
    case LimitForm::kOneToInfinity:
      return "1^∞";
  }
  return "";
}

std::optional<SeriesExpansion> ExpandAtInfinity(const Expr& f, int side, int depth,
                                                bool* tooShallow) {
  Walk w;
  w.side = side < 0 ? -1 : 1;
  w.depth.depth = depth;
  const std::optional<Series> s = Expand(f, w);
  // Written on success too, as false, so the caller need not initialise it.
  if (tooShallow) *tooShallow = !s && w.depth.tooShallow;
  if (!s) return std::nullopt;
  SeriesExpansion out;
  out.series = *s;
  out.top = w.top;
  out.forms = w.forms;
  // The top form first.
  if (w.top != LimitForm::kNone) {
    // find cannot miss here, since Met put top into forms. Inner forms were met earlier: {∞/∞,
    // 0·∞} with top 0·∞ becomes {0·∞, ∞/∞}.
    out.forms.erase(std::find(out.forms.begin(), out.forms.end(), w.top));
    out.forms.insert(out.forms.begin(), w.top);
  }
  out.binomial = w.depth.binomial;
  out.scalesCompared = w.depth.scalesCompared;
  return out;
}

}  // namespace curvatel::symbolic
