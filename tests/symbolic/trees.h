// What the tests of the exact modules build their cases from: a function text read into
// its tree, r·π, √n, and a tree (or a family of solutions) simplified and written in the
// plain syntax, the form in which an expected tree and the result are compared.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "symbolic/format.h"
#include "symbolic/parse.h"
#include "symbolic/simplify.h"

namespace curvatel::symbolic::testing {

inline Expr Read(const char* text) {
  const Parsed p = ParseFunction(text);
  EXPECT_TRUE(p.tree) << text << ": " << p.problem;
  return p.tree ? *p.tree : Number(0);
}

inline Expr Pi(long n, long d = 1) {
  return Simplify(Mul(Number(n, d), ConstPi()));
}

inline Expr Root(long n) {
  return Sqrt(Number(n));
}

inline std::string Plain(const Expr& e) {
  return Format(Simplify(e), Notation::kPlain);
}

// x = first + k·step as "first + k*step".
inline std::string FamilyText(const Expr& first, const Expr& step) {
  return Plain(first) + " + k*" + Plain(step);
}

}  // namespace curvatel::symbolic::testing
