// The rational zeros of polynomials with whole coefficients, by hand: the rational zero
// theorem tries p/q only between q times Cauchy's bounds on the zeros, so the zeros at
// and near those bounds (the largest and the smallest a polynomial can have), with
// their multiplicities, must all still be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbolic/format.h"
#include "symbolic/parse.h"
#include "symbolic/polynomial.h"

namespace curvatel::symbolic {
namespace {

struct Case {
  const char* text;                // a polynomial
  std::vector<std::string> zeros;  // its rational zeros, increasing, by hand
};

TEST(Factor, RationalZerosAtTheBoundsAreAllFound) {
  const Case cases[] = {
      // x - 1000: the bound 1 + 1000 is about the zero itself.
      {"x-1000", {"1000"}},
      // 1000x - 1: the lower bound 1/(1 + 1000) about the zero.
      {"1000*x-1", {"1/1000"}},
      // Both at once, and a negative zero: (x - 1000)(1000x - 1)(7x + 1).
      {"(x-1000)*(1000*x-1)*(7*x+1)", {"-1/7", "1/1000", "1000"}},
      // Equal magnitudes, both signs, a double zero: (x - 2)²(x + 2)(3x - 2).
      {"(x-2)^2*(x+2)*(3*x-2)", {"-2", "2/3", "2"}},
      // 768 divisors of 73513440 on both ends.
      {"(73513440*x-1)*(x-1)*(x+1)", {"-1", "1/73513440", "1"}},
      {"(x-73513440)*(x+1)", {"-1", "73513440"}},
      // A zero 0 and the lowest non-zero coefficient setting the lower bound:
      // x³(2x - 5)(x + 9).
      {"(x)^3*(2*x-5)*(x+9)", {"-9", "0", "5/2"}},
      // No rational zero: x² - 2, x² + 1.
      {"x*x-2", {}},
      {"x*x+1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<RationalFunction> r = AsRationalFunction(*ParseFunction(c.text).tree);
    ASSERT_TRUE(r.has_value());
    const Factored f = Factor(r->numerator);
    std::vector<std::string> zeros;
    for (const PolyFactor& g : f.factors) {
      if (Degree(g.factor) == 1)
        zeros.push_back(Format(Number(-g.factor[0] / g.factor[1]), Notation::kPlain));
    }
    EXPECT_EQ(zeros, c.zeros);
  }
}

}  // namespace
}  // namespace curvatel::symbolic
