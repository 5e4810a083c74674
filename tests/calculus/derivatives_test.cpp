// First and second derivatives by differences: exactness on polynomials, the
// order of each formula, the Richardson step, the step for large |x| and the
// argument reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

// A polynomial whose degree a test chooses; its values at the dyadic points
// used below are exact in a Real.
const double coefficients[] = {1, -2, 3, -1, 2, 1};
int degree = 0;

double poly(double x, int order) {  // the order-th derivative, in double
  double sum = 0;
  for (int k = degree; k >= order; --k) {
    double c = coefficients[k];
    for (int j = 0; j < order; ++j) c *= k - j;
    sum = sum * x + c;
  }
  return sum;
}
Real poly_real(Real x) { return static_cast<Real>(poly(x, 0)); }

// A difference quotient of exact values loses at most a few roundings of the
// partial sums (weights up to 30, so a sum up to 64 times the values), divided
// by h or h^2.
Real quotient_tolerance(Real values, Real h, int power) {
  return 64 * epsilon() * values / static_cast<Real>(std::pow(h, power));
}

struct formula {
  int dir, q, order;  // order: the power of h in the leading error term
};

const formula first_formulas[] = {
    {-1, 2, 1}, {-1, 3, 2}, {-1, 4, 3}, {1, 2, 1}, {1, 3, 2}, {1, 4, 3}, {0, 3, 2}, {0, 5, 4},
};
// deriv2 with q = 3 or 4 one-sided, 3 or 5 central.
const formula second_formulas[] = {
    {-1, 3, 1}, {-1, 4, 2}, {1, 3, 1}, {1, 4, 2}, {0, 3, 2}, {0, 5, 4},
};

std::string describe(const char* name, const formula& f) {
  return std::string(name) + " dir " + std::to_string(f.dir) + " q " + std::to_string(f.q);
}

// A formula of order p is exact for polynomials of degree p (first
// derivative) or p + 1 (second derivative).
TEST(Derivatives, ExactForPolynomialsUpToTheirDegree) {
  const Real x = 0.5f, h = 0.125f;
  for (const formula& f : first_formulas) {
    SCOPED_TRACE(describe("deriv", f));
    degree = f.order;
    EXPECT_NEAR(deriv(x, h, f.q, f.dir, 0, poly_real), poly(x, 1), quotient_tolerance(8, h, 1));
  }
  for (const formula& f : second_formulas) {
    SCOPED_TRACE(describe("deriv2", f));
    degree = f.order + 1;
    EXPECT_NEAR(deriv2(x, h, f.q, f.dir, 0, poly_real), poly(x, 2), quotient_tolerance(8, h, 2));
  }
}

Real real_exp(Real x) { return std::exp(x); }
Real square(Real x) { return x * x; }
Real real_sin(Real x) { return std::sin(x); }

// The error of a formula of order p falls by 2^p when h is halved, to within
// a quarter: the next term of the error shifts the ratio by O(h). The steps
// are large enough for the truncation error to stand well above rounding.
TEST(Derivatives, ErrorFallsWithTheOrderOfTheFormula) {
  const struct {
    const char* name;
    realfun f;
    double first, second;  // f' and f'' at x = 0.5
  } functions[] = {
      {"exp", real_exp, std::exp(0.5), std::exp(0.5)},
      {"sin", real_sin, std::cos(0.5), -std::sin(0.5)},
  };
  const Real x = 0.5f;
  const auto step = [](int order) { return order >= 4 ? 0.5f : 0.125f; };
  for (const auto& fn : functions) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool second = pass == 1;
      const auto& formulas = second ? second_formulas : first_formulas;
      const int count = second ? std::size(second_formulas) : std::size(first_formulas);
      for (int t = 0; t < count; ++t) {
        const formula& f = formulas[t];
        SCOPED_TRACE(describe(second ? "deriv2" : "deriv", f) + " of " + fn.name);
        const Real h = step(f.order);
        const auto error = [&](Real s) {
          const Real d =
              second ? deriv2(x, s, f.q, f.dir, 0, fn.f) : deriv(x, s, f.q, f.dir, 0, fn.f);
          return std::fabs(d - (second ? fn.second : fn.first));
        };
        const double ratio = error(h) / error(h / 2);
        const double expected = std::ldexp(1.0, f.order);
        EXPECT_GT(ratio, 0.8 * expected);
        EXPECT_LT(ratio, 1.25 * expected);
      }
    }
  }
}

// One Richardson step removes the leading error term, so the extrapolated
// value is much closer than the plain one. For deriv2 this holds only with
// the factor of the formula's order: a factor 2 for the central 3-point
// formula (or 4 for the one-sided 3-point one) leaves the error as large as
// before, or larger.
TEST(Derivatives, RichardsonStepImprovesEveryFormula) {
  const Real x = 0, h = 0.1f;
  const double exact = 1;  // every derivative of exp at 0
  const double improvement = 5;
  for (const formula& f : first_formulas) {
    SCOPED_TRACE(describe("deriv", f));
    const Real s = f.order >= 4 ? 0.4f : h;
    const double plain = std::fabs(deriv(x, s, f.q, f.dir, 0, real_exp) - exact);
    const double extrapolated = std::fabs(deriv(x, s, f.q, f.dir, 1, real_exp) - exact);
    EXPECT_LT(improvement * extrapolated, plain);
  }
  // Every q that deriv2 accepts, since q = 2 and 4 select the formulas of 3
  // and 5 points with other point counts.
  for (int dir : {-1, 0, 1}) {
    for (int q = 2; q <= 5; ++q) {
      SCOPED_TRACE(describe("deriv2", {dir, q, 0}));
      const Real s = dir == 0 && q >= 4 ? 0.4f : h;
      const double plain = std::fabs(deriv2(x, s, q, dir, 0, real_exp) - exact);
      const double extrapolated = std::fabs(deriv2(x, s, q, dir, 1, real_exp) - exact);
      EXPECT_LT(improvement * extrapolated, plain);
    }
  }
}

// deriv2 forces q into 2..5 and the one-sided formulas further into 3..4:
// the forced calls give the same numbers, extrapolated or not.
TEST(Derivatives, SecondDerivativeForcesItsNumberOfPoints) {
  const struct {
    int q, dir, same_as;
  } cases[] = {
      {9, 0, 5}, {4, 0, 5}, {0, 0, 3},  {-7, 0, 3},  {2, 0, 3},
      {2, 1, 3}, {5, 1, 4}, {0, -1, 3}, {12, -1, 4},
  };
  for (const auto& c : cases) {
    for (int extrap : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "q " << c.q << " dir " << c.dir << " extrap " << extrap);
      EXPECT_EQ(deriv2(0.3f, 0.1f, c.q, c.dir, extrap, real_sin),
                deriv2(0.3f, 0.1f, c.same_as, c.dir, extrap, real_sin));
    }
  }
}

// The caller's step is used as given at every x, also where |x| > 1: a step
// scaled to h |x| makes the derivative of sin at 100 with h = 0.01 come out
// as 0.7256 instead of cos(100) = 0.8623. The points x +- k h are rounded to
// Reals, each by up to half a unit of x's last place (2^-18 at 100), which
// moves a first difference by about k 2^-18 / h and a second by 2^-18 / h^2
// times the weights; the truncation error adds its term in h (h / 2, h^2 / 6,
// h^2 / 12, ...) times a derivative of sin, at most 1.
TEST(Derivatives, CallersStepIsUsedAsGiven) {
  const Real ulp = std::ldexp(1.0f, -17);  // spacing of Reals in [64, 128)
  const struct {
    const char* name;
    bool second;
    Real x, h;
    int q, dir, extrap;
    double exact, tolerance;
  } cases[] = {
      {"deriv central 3", false, 100, 0.01f, 3, 0, 0, std::cos(100.0), ulp / 0.01 + 2e-5},
      {"deriv central 3 extrapolated", false, 100, 0.01f, 3, 0, 1, std::cos(100.0), 3 * ulp / 0.01},
      {"deriv forward 4", false, 100, 0.05f, 4, 1, 0, std::cos(100.0), 4 * ulp / 0.05 + 1e-4},
      {"deriv backward 2", false, -100, 0.01f, 2, -1, 0, std::cos(-100.0), ulp / 0.01 + 0.01 / 2},
      {"deriv2 central 3", true, 100, 0.125f, 3, 0, 0, -std::sin(100.0), 4 * ulp / 0.015625 + 1.5e-3},
      {"deriv2 central 5", true, -100, 0.25f, 5, 0, 0, -std::sin(-100.0), 4 * ulp / 0.0625 + 1e-4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Real d = c.second ? deriv2(c.x, c.h, c.q, c.dir, c.extrap, real_sin)
                            : deriv(c.x, c.h, c.q, c.dir, c.extrap, real_sin);
    EXPECT_NEAR(d, c.exact, c.tolerance);
  }
  // Where x^2 is exact on the stencil the quotient is exact too: the forward
  // difference of x^2 is 2x + h, with the h given.
  EXPECT_EQ(deriv(0.5f, 0.25f, 2, 1, 0, square), 1.25f);
  EXPECT_EQ(deriv(1024, 0.5f, 2, 1, 0, square), 2048.5f);
  EXPECT_EQ(deriv2(-1024, 1, 4, -1, 1, square), 2);
}

// The reports of deriv, each call's sequence in full, and what it returns
// after a continue.
TEST(Derivatives, ReportsEachBadArgumentOfEachCall) {
  const struct {
    Real h;
    int q, dir, extrap;
    std::vector<std::string> reports;
    const char* result;
  } cases[] = {
      {0.1f, 4, 0, 0, {"deriv 100 3 4"}, "0"},
      {0.1f, 4, 0, 1, {"deriv 100 3 4", "deriv 100 3 4"}, "0"},
      {0.1f, 5, 1, 0, {"deriv 100 3 5"}, "0"},
      {0.1f, 1, -1, 0, {"deriv 100 3 1"}, "0"},
      // q = 1 has a Richardson factor of 1: no value, and no 0 / 0.
      {0.1f, 1, 1, 1, {"deriv 100 3 1", "deriv 100 3 1"}, "0"},
      {0.1f, 1, 0, 1, {"deriv 100 3 1", "deriv 100 3 1"}, "0"},
      // A zero step is reported by the call and by each plain estimate.
      {0, 3, 0, 0, {"deriv 100 2 0"}, "nan"},
      {0, 3, 0, 1, {"deriv 100 2 0", "deriv 100 2 0", "deriv 100 2 0"}, "nan"},
      {-0.1f, 2, 1, 1, {"deriv 100 2 -0.1", "deriv 100 2 -0.1", "deriv 100 2 -0.2"}, "2"},
      {0,
       4,
       0,
       1,
       {"deriv 100 2 0", "deriv 100 2 0", "deriv 100 3 4", "deriv 100 2 0", "deriv 100 3 4"},
       "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "h " << c.h << " q " << c.q << " dir " << c.dir << " extrap " << c.extrap);
    const auto got = run_console(
        [&] {
          const Real d = deriv(1, c.h, c.q, c.dir, c.extrap, square);
          if (std::isnan(d))
            std::printf("|nan");
          else
            std::printf("|%.4g", static_cast<double>(d));
        },
        "cccccc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.reports);
    EXPECT_EQ(got.out.substr(got.out.rfind('|') + 1), std::string(c.result));
  }
}

}  // namespace
