// The small worked examples of the differentiation and quadrature routines,
// each with its value worked out by hand. The argument reports they come with
// are stated in full in the tests of each routine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "zemik.h"

using namespace zemik;

namespace {

Real square(Real x) { return x * x; }
Real cube(Real x) { return x * x * x; }
Real cubic(Real x) { return x * x * x + x * x; }
Real shifted(Real x) { return 3 * x + 1; }

int rows_used = 0;

TEST(WorkedExamples, ValuesByHand) {
  // A difference quotient of values near 1 with a step of 0.1 loses a few
  // roundings of the values, divided by the step (squared for deriv2).
  const double quotient = 64 * epsilon() / 0.1;
  const double rule = 4 * epsilon();  // a rule on values at most 1
  const struct {
    const char* what;
    std::function<Real()> call;
    double expected, tolerance;
  } examples[] = {
      {"trapint, x^2 on [0, 1], n = 1", [] { return trapint(0, 1, 1, square); }, 0.5, rule},
      {"trapint, x^2 on [0, 1], n = 2", [] { return trapint(0, 1, 2, square); }, 0.375, rule},
      {"simpson, x^2 on [0, 1], n = 2", [] { return simpson(0, 1, 2, square); }, 1.0 / 3, rule},
      {"midpoint, x^2 on [0, 1], n = 1", [] { return midpoint(0, 1, 1, square); }, 0.25, rule},
      // R(2, 2) = 1/3 and R(3, 3) = 1/3: the diagonal has settled, but no
      // row below the fourth is accepted; row 4 agrees again, k = 4.
      {"romberg, x^2 on [0, 1], tol 1e-4",
       [] { return romberg(0, 1, 1e-4f, 10, &rows_used, square); }, 1.0 / 3, rule},
      {"gausquad, x^3 + x^2 on [-1, 1], n = 2", [] { return gausquad(-1, 1, 2, cubic); }, 2.0 / 3,
       rule},
      {"gausquad, 3x + 1 on [2, 5], n = 1", [] { return gausquad(2, 5, 1, shifted); },
       3 * (3 * 3.5 + 1), 4 * epsilon() * 35},
      // (1.1^3 - 0.9^3) / 0.2, and (4 3.01 - 3.04) / 3 with 3.04 at h = 0.2.
      {"deriv, x^3 at 1, central 3 points", [] { return deriv(1, 0.1f, 3, 0, 0, cube); }, 3.01,
       quotient},
      {"deriv, the same extrapolated", [] { return deriv(1, 0.1f, 3, 0, 1, cube); }, 3.0, quotient},
      // (1.1^2 - 1) / 0.1, and (2 2.1 - 2.2) / 1 with 2.2 at h = 0.2.
      {"deriv, x^2 at 1, forward 2 points", [] { return deriv(1, 0.1f, 2, 1, 0, square); }, 2.1,
       quotient},
      {"deriv, the same extrapolated", [] { return deriv(1, 0.1f, 2, 1, 1, square); }, 2.0,
       quotient},
  };
  for (const auto& e : examples) {
    SCOPED_TRACE(e.what);
    EXPECT_NEAR(e.call(), e.expected, e.tolerance);
  }
  EXPECT_EQ(rows_used, 4);

  // deriv2 of x^2 is 2 with every direction and number of points, with and
  // without extrapolation.
  for (int dir : {-3, 0, 2})
    for (int q = -1; q <= 9; ++q)
      for (int extrap : {0, 1}) {
        SCOPED_TRACE(testing::Message()
                     << "deriv2 dir " << dir << " q " << q << " extrap " << extrap);
        EXPECT_NEAR(deriv2(1, 0.1f, q, dir, extrap, square), 2, quotient / 0.1);
      }
}

}  // namespace
