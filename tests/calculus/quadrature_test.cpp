// Trapezoid, Simpson, midpoint, Romberg and Gauss-Legendre rules: accuracy on
// integrals with closed forms, the order of each rule, the Gauss table, and
// the count checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calculus/calculus_internal.h"
#include "console.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

const double pi = 3.14159265358979323846;

Real real_sin(Real x) { return std::sin(x); }
Real real_exp(Real x) { return std::exp(x); }
Real arctan_slope(Real x) { return 4 / (1 + x * x); }
Real exp_cos(Real x) { return std::exp(std::cos(x)); }

// The integrals and, for each, a bound on the integrand's second and fourth
// derivatives on the interval (for the error bounds of the rules).
struct integral {
  const char* name;
  realfun f;
  Real a, b;
  double exact, d2, d4;
};
const integral integrals[] = {
    {"sin on [0, pi]", real_sin, 0, static_cast<Real>(pi), 2, 1, 1},
    {"exp on [0, 1]", real_exp, 0, 1, std::exp(1.0) - 1, std::exp(1.0), std::exp(1.0)},
    // (4 / (1 + x^2))'' = 8 (3x^2 - 1) / (1 + x^2)^3 is at most 8 in size;
    // the fourth derivative 96 (5x^4 - 10x^2 + 1) / (1 + x^2)^5 at most 96.
    {"4 / (1 + x^2) on [0, 1]", arctan_slope, 0, 1, pi, 8, 96},
};

// Rounding: each value of f and each abscissa carries a relative error of a
// few epsilon, and the sums are exact to that level, so the estimate is
// within a few epsilon of the integral of |f| (at most 3 for these).
double rounding(const integral& in) { return 16 * epsilon() * std::fabs(in.exact) + 1e-7; }

// The classical error bounds of the composite rules with n panels.
double trapezoid_bound(const integral& in, int n) {
  const double h = (in.b - in.a) / n;
  return (in.b - in.a) * h * h / 12 * in.d2;
}
double midpoint_bound(const integral& in, int n) { return trapezoid_bound(in, n) / 2; }
double simpson_bound(const integral& in, int n) {
  const double h = (in.b - in.a) / n;
  return (in.b - in.a) * std::pow(h, 4) / 180 * in.d4;
}

TEST(Quadrature, CompositeRulesMeetTheirErrorBounds) {
  for (const integral& in : integrals) {
    for (int n : {2, 8, 64}) {
      SCOPED_TRACE(testing::Message() << in.name << ", n = " << n);
      EXPECT_NEAR(trapint(in.a, in.b, n, in.f), in.exact, trapezoid_bound(in, n) + rounding(in));
      EXPECT_NEAR(midpoint(in.a, in.b, n, in.f), in.exact, midpoint_bound(in, n) + rounding(in));
      EXPECT_NEAR(simpson(in.a, in.b, n, in.f), in.exact, simpson_bound(in, n) + rounding(in));
    }
  }
}

// The trapezoid rule on a periodic integrand over whole periods converges
// faster than any power of h: 16 panels give e^(cos x) over [0, 2 pi],
// 2 pi I0(1), to rounding.
TEST(Quadrature, TrapezoidOnAPeriodicIntegrand) {
  const double exact = 7.954926521012845;  // 2 pi I0(1), from the series of I0
  double series = 0, term = 1;
  for (int k = 0; k < 20; ++k) {
    series += term;
    term /= 4.0 * (k + 1) * (k + 1);
  }
  ASSERT_NEAR(2 * pi * series, exact, 1e-14);
  const Real two_pi = static_cast<Real>(2 * pi);
  EXPECT_NEAR(trapint(0, two_pi, 16, exp_cos), exact, 16 * epsilon() * exact);
  EXPECT_GT(std::fabs(midpoint(0, 1, 16, real_exp) - (std::exp(1.0) - 1)), 1e-5);  // no such luck
}

// The error falls by 4 (trapezoid, midpoint) or 16 (Simpson) when the number
// of panels doubles, to within a tenth at these panel counts.
TEST(Quadrature, ErrorFallsWithTheOrderOfTheRule) {
  const struct {
    const char* name;
    std::function<Real(Real, Real, int, realfun)> rule;
    int n;
    double ratio;
  } rules[] = {
      {"trapint", trapint, 8, 4},
      {"midpoint", midpoint, 8, 4},
      {"simpson", simpson, 4, 16},
  };
  for (const auto& r : rules) {
    for (const integral& in : integrals) {
      SCOPED_TRACE(std::string(r.name) + " on " + in.name);
      const double coarse = std::fabs(r.rule(in.a, in.b, r.n, in.f) - in.exact);
      const double fine = std::fabs(r.rule(in.a, in.b, 2 * r.n, in.f) - in.exact);
      // Simpson's h^4 term is proportional to f'''(b) - f'''(a), which is 0
      // for 4 / (1 + x^2) on [0, 1]: there the error falls faster still.
      if (r.ratio == 16 && in.f == arctan_slope)
        EXPECT_GT(coarse / fine, r.ratio);
      else
        EXPECT_NEAR(coarse / fine, r.ratio, r.ratio / 10);
    }
  }
}

Real one(Real) { return 1; }
Real square(Real x) { return x * x; }

// Sums of more than 2^24 values: a Real sum would stop growing at 2^24, and
// the integral of 1 over [0, 1] would come out near 1/2.
TEST(Quadrature, LongSumsKeepGrowing) {
  const int n = 3 << 23;  // 2^24 + 2^23
  EXPECT_NEAR(trapint(0, 1, n, one), 1, 4 * epsilon());
  EXPECT_NEAR(midpoint(0, 1, n, one), 1, 4 * epsilon());
}

std::vector<Real> centres;
Real record_centre(Real x) {
  centres.push_back(x);
  return 1;
}

// n = INT_MAX panels is a valid call, whose loop must end after panel n:
// a counter that tests i <= n and then increments never does. The panels
// INT_MAX - 2 .. INT_MAX of [0, 1] are summed by midpoint's own loop, in a
// child that is stopped if it runs on; their centres are (2i - 1) h / 2 with
// h = 1 / INT_MAX, all within the last 2^-30 of the interval.
TEST(Quadrature, MidpointLoopEndsAtTheLargestCount) {
  const auto got = run_console(
      [] {
        const Real h = 1.0f / static_cast<Real>(INT_MAX);
        centres.clear();
        const double sum = zemik::detail::midpoint_sum(0, h, INT_MAX - 2, INT_MAX, record_centre);
        std::printf("%g %zu", sum, centres.size());
        for (Real c : centres) std::printf(" %d", c > 1 - std::ldexp(1.0f, -23) && c <= 1);
      },
      "", 10);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "3 3 1 1 1");
}

int calls = 0;
Real counted_exp(Real x) {
  ++calls;
  return std::exp(x);
}
Real not_a_number(Real) { return std::nanf(""); }

TEST(Romberg, ConvergesOnASmoothIntegrand) {
  calls = 0;
  int k = -1;
  const Real tol = 1e-6f;
  const Real r = romberg(0, 1, tol, 10, &k, counted_exp);
  EXPECT_GE(k, 4);  // no acceptance from fewer rows
  EXPECT_LT(k, 10);  // the tolerance was reached
  EXPECT_NEAR(r, std::exp(1.0) - 1, tol + 4 * epsilon());
  // Each row's trapezoid sum is formed from its own 2^(i-1) + 1 values.
  int expected_calls = 0;
  for (int i = 1; i <= k; ++i) expected_calls += (1 << (i - 1)) + 1;
  EXPECT_EQ(calls, expected_calls);
}

TEST(Romberg, RowLimitMeansNotConverged) {
  int k = -1;
  // A tolerance below the rounding level is never met: all the rows are used.
  const Real r = romberg(0, 1, 0, 5, &k, real_exp);
  EXPECT_EQ(k, 5);
  EXPECT_NEAR(r, std::exp(1.0) - 1, 8 * epsilon());
  // A NaN error estimate never ends the loop as if it had converged.
  k = -1;
  EXPECT_TRUE(std::isnan(romberg(0, 1, 1e-3f, 6, &k, not_a_number)));
  EXPECT_EQ(k, 6);
}

// The Gauss-Legendre nodes and weights computed another way: Newton's method
// on the Legendre polynomial in long double, each rounded once to a Real.
struct gauss_point {
  Real node, weight;
};
std::vector<gauss_point> legendre_rule(int n) {
  std::vector<gauss_point> points;
  for (int i = 1; i <= n; ++i) {
    long double x = std::cos(pi * (i - 0.25) / (n + 0.5)), dp = 0;
    for (int it = 0; it < 100; ++it) {
      long double p0 = 1, p1 = x;
      for (int k = 2; k <= n; ++k) {
        const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      if (n == 1) p0 = 1;
      dp = n * (x * p1 - p0) / (x * x - 1);
      x -= p1 / dp;
    }
    points.push_back({static_cast<Real>(x), static_cast<Real>(2 / ((1 - x * x) * dp * dp))});
  }
  return points;
}

// The points f is evaluated at, and which call returns 1 (the others 0).
std::vector<Real> seen;
int unit_call = 0;
Real probe(Real x) {
  seen.push_back(x);
  return static_cast<int>(seen.size()) == unit_call ? 1 : 0;
}

// With a = -1, b = 1 the map to [a, b] is the identity, so the points f sees
// are the nodes, and f = 1 at the j-th call alone gives the j-th weight. The
// centre comes first, then each positive node before its negative.
TEST(Gausquad, NodesAndWeightsAreCorrectlyRounded) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    const auto expected = legendre_rule(n);  // nodes in decreasing order
    std::vector<Real> order;
    if (n % 2 != 0) order.push_back(0);
    for (int p = n / 2 - 1; p >= 0; --p) {
      order.push_back(expected[p].node);
      order.push_back(-expected[p].node);
    }
    seen.clear();
    unit_call = 0;
    gausquad(-1, 1, n, probe);
    ASSERT_EQ(seen, order);
    for (int j = 1; j <= n; ++j) {
      seen.clear();
      unit_call = j;
      const Real w = gausquad(-1, 1, n, probe);
      // The weight of the node at call j: the nodes are symmetric, so find
      // its positive partner among the expected ones.
      const Real x = std::fabs(order[j - 1]);
      Real reference = 0;
      for (const gauss_point& g : expected)
        if (g.node == x || (x == 0 && std::fabs(g.node) < 1e-6f)) reference = g.weight;
      EXPECT_EQ(w, reference) << "call " << j;
    }
  }
}

int power = 0;
Real monomial(Real x) { return static_cast<Real>(std::pow(x, power)); }

// The n-point rule integrates x^k exactly for k <= 2n - 1: over [-1, 1]
// (2 / (k + 1) for even k, 0 for odd) and over [0, 2], where the map to the
// interval shifts the nodes. The weights sum to 2 and x^k is at most 2^k, so
// the rounding of n products stays within a few n epsilon of that size.
TEST(Gausquad, ExactForPolynomialsUpToDegree2nMinus1) {
  for (int n = 1; n <= 10; ++n) {
    for (power = 0; power <= 2 * n - 1; ++power) {
      SCOPED_TRACE(testing::Message() << "n = " << n << ", x^" << power);
      const double symmetric = power % 2 == 0 ? 2.0 / (power + 1) : 0;
      EXPECT_NEAR(gausquad(-1, 1, n, monomial), symmetric, 4 * n * epsilon());
      const double shifted = std::pow(2.0, power + 1) / (power + 1);
      EXPECT_NEAR(gausquad(0, 2, n, monomial), shifted, 4 * n * epsilon() * shifted);
    }
  }
}

TEST(Gausquad, AccurateOnSmoothIntegrands) {
  for (const integral& in : integrals) {
    SCOPED_TRACE(in.name);
    EXPECT_NEAR(gausquad(in.a, in.b, 10, in.f), in.exact, rounding(in));
  }
}

// Bad counts: the report, then what the routine does after a continue.
TEST(Quadrature, CountsAreChecked) {
  const struct {
    const char* name;
    std::function<Real()> call;
    std::vector<std::string> reports;
    Real result;
  } cases[] = {
      {"trapint", [] { return trapint(0, 1, 0, square); }, {"trapint 100 4 0"}, 0},
      {"midpoint", [] { return midpoint(0, 1, -2, square); }, {"midpoint 100 4 -2"}, 0},
      {"simpson", [] { return simpson(0, 1, 0, square); }, {"simpson 100 4 0"}, 0},
      // An odd count goes on with the weights 4, 2 and then f(b):
      // (0 + 4/9 + 2 4/9 + 1) / 9.
      {"simpson", [] { return simpson(0, 1, 3, square); }, {"simpson 100 4 3"}, 21.0f / 81},
      {"gausquad", [] { return gausquad(0, 1, 0, square); }, {"gausquad 100 4 0"}, 0},
      {"gausquad", [] { return gausquad(0, 1, 11, square); }, {"gausquad 100 4 11"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reports[0]);
    const auto got = run_console([&] { std::printf("|%a", static_cast<double>(c.call())); }, "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.reports);
    EXPECT_NEAR(std::strtod(got.out.substr(got.out.rfind('|') + 1).c_str(), nullptr), c.result,
                4 * epsilon() * c.result);
  }
}

// romberg checks tol first, then the row count. After a continue past one
// row it returns that row, the one-panel trapezoid (0 + 1) / 2 of x^2, with
// k = 1; past a count above 10 or below 1 it returns 0 with k = 0; a
// negative tolerance is never met, so all the rows are used.
TEST(Romberg, ArgumentsAreChecked) {
  const struct {
    Real tol;
    int n;
    std::vector<std::string> reports;
    int k;
    double result;
  } cases[] = {
      {1e-4f, 1, {"romberg 100 4 1"}, 1, 0.5},
      {1e-4f, 11, {"romberg 100 4 11"}, 0, 0},
      {1e-4f, 2000000000, {"romberg 100 4 2e+09"}, 0, 0},
      {1e-4f, 0, {"romberg 100 4 0"}, 0, 0},
      {-1, 0, {"romberg 100 3 -1"}, 0, 0},
      {-1, 1, {"romberg 100 3 -1"}, 1, 0.5},
      {-1, 4, {"romberg 100 3 -1"}, 4, 1.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reports[0] << ", n = " << c.n);
    const auto got = run_console(
        [&] {
          int k = -1;
          const Real r = romberg(0, 1, c.tol, c.n, &k, square);
          std::printf("|%d|%a", k, static_cast<double>(r));
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.reports);
    const std::string tail = got.out.substr(got.out.find('|'));
    int k = -2;
    double r = -1;
    ASSERT_EQ(std::sscanf(tail.c_str(), "|%d|%la", &k, &r), 2);
    EXPECT_EQ(k, c.k);
    EXPECT_NEAR(r, c.result, 4 * epsilon());
  }
}

}  // namespace
