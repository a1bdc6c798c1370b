// Fuzzes EvaluateAt: the first 8 bytes of an input are x (the bytes of a double, any
// value at all), the rest is the function text, of which the first 255 bytes are taken.
// Besides the sanitizers' findings, it stops on a broken promise of the evaluator:
//  - the value is always a Real: finite, at most 1.7e38 and not below 2.9e-39 in
//    magnitude unless 0, never a negative zero;
//  - ErrorPosition lies between 1 and two past the last character;
//  - EvaluateAt gives exactly what SubstituteX followed by EvaluateText gives;
//  - a blank added at the end changes only the position where reading ends;
//  - XText is 17 characters that read back as a valid Real and write again the same;
//  - the tree of the text (symbolic/parse.h) and the evaluator, the language's one
//    grammar read with trees and with values, agree at every x >= 0 where the tree
//    reads the text and the evaluator stays within the range of Real: both give no
//    value or both the same value, within the rounding that the evaluator's doubles
//    allow (the largest magnitude met bounds it), for a text without EXP (whose x is
//    written over), without a number outside the range (which the evaluator reads as
//    0) and not cut at 255 characters; the values are not compared where a sine or
//    cosine takes an argument beyond 10^6, whose rounding leaves the value open. For
//    x < 0 the text the evaluator reads has a minus where x stood, which the grammar
//    joins to the operator next to it (1+-x reads 1+- -2 at -2): the study compares
//    those readings itself.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "expr/evaluate_at.h"
#include "expr/evaluator.h"
#include "expr/grammar.h"
#include "expr/lexicon.h"
#include "expr/number_text.h"
#include "expr/real.h"
#include "expr/text.h"
#include "symbolic/evaluate.h"
#include "symbolic/parse.h"

namespace {

using namespace curvatel;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckValue(Real v) {
  const Real magnitude = std::fabs(v);
  Require(std::isfinite(v) && magnitude <= kRealMax);
  Require(v == 0 ? !std::signbit(v) : magnitude >= kRealMinPositive);
}

// Whether the text holds a number outside the range of Real, which the evaluator reads as
// 0 and the tree exactly. The numbers are taken as the tree takes them: digits and
// points, then "E" or "e", a sign and digits.
bool HoldsNumberBeyondRange(std::string_view chars) {
  const auto digit = [&chars](size_t i) {
    return i < chars.size() && chars[i] >= '0' && chars[i] <= '9';
  };
  for (size_t i = 0; i < chars.size();) {
    if (!IsNumberChar(static_cast<unsigned char>(chars[i]))) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < chars.size() && IsNumberChar(static_cast<unsigned char>(chars[i]))) ++i;
    if (i < chars.size() && (chars[i] == 'E' || chars[i] == 'e')) {
      size_t k = i + 1;
      if (k < chars.size() && (chars[k] == '+' || chars[k] == '-')) ++k;
      if (digit(k)) {
        while (digit(k)) ++k;
        i = k;
      }
    }
    if (ParseDecimal(chars.substr(start, i - start)).outOfRange) return true;
  }
  return false;
}

// Whether the text holds SQRT or SQR, which the tree writes as powers.
bool HoldsPowerFunction(std::string_view chars) {
  for (size_t i = 0; i < chars.size(); ++i) {
    const FunctionWord* word = FunctionWordAt(chars, i);
    if (word != nullptr &&
        (word->name == FunctionName::kSqrt || word->name == FunctionName::kSqr)) {
      return true;
    }
  }
  return false;
}

// Whether the tree takes a sine or a cosine of an argument so large at x that the
// doubles' rounding of it (by both readers, each its own way) leaves the value open.
bool PeriodicOfALargeArgument(const symbolic::Expr& e, double x) {
  if (e.op == symbolic::Op::kSin || e.op == symbolic::Op::kCos) {
    const std::optional<double> a = symbolic::Evaluate(e.args[0], x);
    if (!a || std::fabs(*a) > 1e6) return true;
  }
  for (const symbolic::Expr& a : e.args) {
    if (PeriodicOfALargeArgument(a, x)) return true;
  }
  return false;
}

// The tree and the evaluator agree at x >= 0, as the header says.
void CheckAgreement(const Text& text, double x) {
  if (!(x >= 0) || x > 1e30) return;
  // The x of EXP is written over as every x (the study refuses such a text).
  const std::string_view chars = text.View();
  for (size_t i = 0; i < chars.size(); ++i) {
    const FunctionWord* word = FunctionWordAt(chars, i);
    if (word != nullptr && word->name == FunctionName::kExp) return;
  }
  if (HoldsNumberBeyondRange(chars)) return;
  int xs = 0;
  for (const char c : chars) xs += (c == 'x' || c == 'X') ? 1 : 0;
  // A text that x or the start rules (two characters at most) make longer than 255
  // characters is cut (the study warns of it).
  if (text.Length() + (kXTextLength - 1) * xs + 2 > Text::kCapacity) return;
  const symbolic::Parsed parsed = symbolic::ParseFunction(text.ToString());
  if (!parsed.tree) return;
  GuardTrace trace;
  const Evaluation e = EvaluateAt(text, x, trace);
  if (e.BeyondRange) return;
  // x as the evaluator reads it: rounded to the 11 digits of its text.
  const double written = std::strtod(XText(x).ToString().c_str(), nullptr);
  const std::optional<double> t = symbolic::Evaluate(*parsed.tree, written);
  const bool none = e.DomainError || e.ErrorFlag;
  if (!none && !t && HoldsPowerFunction(chars)) {
    // Known: the tree writes SQRT and SQR as the powers 1/2 and 2 and computes them in
    // doubles as exp(e ln a), so that sqrt(9) or sqr(39) as the exponent of a negative
    // base is not the whole number that the evaluator's square root or a * a gives, and
    // the tree's power has no value there ((-333)^sqrt(9), (-33)^-sqr(39)). It belongs
    // to the tree's evaluation (symbolic/evaluate.cpp), not to the grammar.
    for (int i = 0; i < std::min(trace.count, GuardTrace::kCapacity); ++i) {
      if (trace.sites[i].kind == GuardKind::kPowerBase && trace.sites[i].operand < 0) return;
    }
  }
  if (none != !t.has_value()) {
    // The range rule at the edge of the range: the tree's exact arithmetic has kept a
    // value that the evaluator's doubles passed beyond, or the tree's own form passes
    // beyond it where the evaluator's operands come near: a common denominator, or
    // a / b as a * b^(-1) for a divisor b near 0.
    if (t) {
      Require(std::fabs(*t) > 1e30);
      return;
    }
    // (Past the trace's capacity the divisors are not known: no judgement.)
    bool nearTheEdge = trace.largest > 1e30 || trace.count > GuardTrace::kCapacity;
    for (int i = 0; i < std::min(trace.count, GuardTrace::kCapacity); ++i) {
      const GuardSite& site = trace.sites[i];
      nearTheEdge = nearTheEdge || (site.kind == GuardKind::kDivisor && site.operand != 0 &&
                                    std::fabs(site.operand) < 1e-30);
    }
    Require(nearTheEdge);
    return;
  }
  if (!t || PeriodicOfALargeArgument(*parsed.tree, written)) return;
  const double tolerance = 1e-7 * (1 + std::fabs(*t) + std::fabs(e.value)) + 1e-12 * trace.largest;
  Require(std::fabs(*t - e.value) <= tolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double x = 0;
  if (size >= sizeof x) {
    std::memcpy(&x, data, sizeof x);
    data += sizeof x;
    size -= sizeof x;
  }
  const Text text(std::string_view(reinterpret_cast<const char*>(data), size));

  const Evaluation at = EvaluateAt(text, x);
  CheckValue(at.value);
  Require(at.ErrorPosition >= 1 && at.ErrorPosition <= Text::kCapacity + 2);

  Text work = text;
  SubstituteX(work, x);
  const Evaluation twoSteps = EvaluateText(work);
  Require(std::memcmp(&at.value, &twoSteps.value, sizeof at.value) == 0);
  Require(at.ErrorFlag == twoSteps.ErrorFlag && at.ErrorPosition == twoSteps.ErrorPosition);

  // Blanks at the end change only where reading ends, as long as the start rules (two
  // characters at most) and the blank all fit in 255 characters.
  if (work.Length() <= Text::kCapacity - 3) {
    const Evaluation blank = EvaluateText(work + " ");
    Require(std::memcmp(&blank.value, &twoSteps.value, sizeof blank.value) == 0);
    Require(blank.ErrorFlag == twoSteps.ErrorFlag);
    Require(blank.ErrorPosition == twoSteps.ErrorPosition + (twoSteps.ErrorFlag ? 0 : 1));
  }

  const Text written = XText(x);
  Require(written.Length() == 17);
  // Position 1 is a blank or the minus.
  const DecimalParse read = ParseDecimal(written.View().substr(1));
  Require(read.valid && !read.outOfRange);
  Require(XText(written.At(0) == '-' ? -read.value : read.value) == written);

  CheckAgreement(text, x);
  return 0;
}
