// The cancellation-free quadratic formula and synthetic division.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

struct roots {
  complex c1, c2;
};

roots solve(const char* coefficients) {
  owned<vector> a(vec(3, coefficients));
  owned<cvector> c(2);
  quadratic(a, c);
  roots r{c[1], c[2]};
  return r;
}

TEST(Quadratic, RootOrderAndSigns) {
  struct row {
    const char* a;  // a[1] + a[2] x + a[3] x^2
    roots want;
  };
  const row rows[] = {
      {"2 -3 1", {{2, 0}, {1, 0}}},   // larger root first, the other from the product
      {"1 0 1", {{0, 1}, {0, -1}}},   // x^2 + 1
      {"-1 0 -1", {{0, -1}, {0, 1}}}, // a[3] < 0 flips the imaginary parts
      {"0 0 1", {{0, 0}, {0, 0}}},    // both roots tiny: the plain formula
      {"1 -2 1", {{1, 0}, {1, 0}}},   // double root
      {"5 2 1", {{-1, 2}, {-1, -2}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.a);
    const roots got = solve(r.a);
    EXPECT_EQ(got.c1.re, r.want.c1.re);
    EXPECT_EQ(got.c1.im, r.want.c1.im);
    EXPECT_EQ(got.c2.re, r.want.c2.re);
    EXPECT_EQ(got.c2.im, r.want.c2.im);
  }
}

TEST(Quadratic, ProgramExampleKeepsTheSmallRoot) {
  // x^2 - 10000.0001 x + 1; the middle coefficient is -10000 as a Real.
  const roots got = solve("1,-10000.0001,1");
  char shown[64];
  std::snprintf(shown, sizeof shown, "%g %g / %g %g", got.c1.re, got.c1.im, got.c2.re,
                got.c2.im);
  EXPECT_STREQ(shown, "10000 0 / 0.0001 0");
  EXPECT_NEAR(got.c2.re, 1e-4, 1e-4 * epsilon());
}

// Badly scaled quadratics x^2 - (r1 + r2) x + r1 r2 with r2 much smaller than
// r1: the roots against those of the same float coefficients in double.
TEST(Quadratic, BadlyScaledAgainstDoubleReference) {
  const double pairs[][2] = {{1e4, 1e-4}, {3e5, 2e-3}, {-7e3, 1e-5}, {1e8, 1}, {-2.5e6, -4e-3}};
  bool textbook_failed = false;
  for (const auto& p : pairs) {
    const Real a1 = static_cast<Real>(p[0] * p[1]), a2 = static_cast<Real>(-(p[0] + p[1]));
    SCOPED_TRACE(testing::Message() << "a = " << a1 << ", " << a2 << ", 1");
    owned<vector> a(3);
    a[1] = a1;
    a[2] = a2;
    a[3] = 1;
    owned<cvector> c(2);
    quadratic(a, c);
    const double d = std::sqrt(double(a2) * a2 - 4.0 * a1);
    const double big = (-double(a2) + (a2 < 0 ? d : -d)) / 2, small = a1 / big;
    EXPECT_NEAR(c[1].re, big, 2 * epsilon() * std::fabs(big));
    EXPECT_NEAR(c[2].re, small, 4 * epsilon() * std::fabs(small));
    EXPECT_EQ(c[1].im, 0);
    EXPECT_EQ(c[2].im, 0);
    // The textbook formula in single precision, for comparison.
    const Real t = std::sqrt(a2 * a2 - 4 * a1);
    const Real naive = a2 < 0 ? (-a2 - t) / 2 : (-a2 + t) / 2;
    if (std::fabs(naive - small) > 0.1 * std::fabs(small)) textbook_failed = true;
  }
  EXPECT_TRUE(textbook_failed);
}

TEST(Quadratic, NotOfDegreeTwoIsReported) {
  const auto out = run_console(
      [] {
        const roots r = solve("1 2 0");
        if (std::isfinite(r.c1.re)) std::exit(3);
      },
      "c");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out,
            "\n*** ZEMIK error 304 in function quadratic.\n    The polynomial is not of degree 2. "
            "***\n\nEnter x to exit, or c to continue ... ");
}

TEST(SyntheticDivision, LinearAndQuadraticFactors) {
  owned<vector> a(vec(4, "-6 11 -6 1")), b(3);  // (x - 1)(x - 2)(x - 3)
  EXPECT_EQ(syndiv(a, 1, 3, b), 0);
  EXPECT_EQ(b[1], 6);
  EXPECT_EQ(b[2], -5);
  EXPECT_EQ(b[3], 1);
  EXPECT_EQ(syndiv(a, 4, 3, b), 6);
  EXPECT_EQ(b[1], 3);
  EXPECT_EQ(b[2], -2);
  EXPECT_EQ(b[3], 1);

  Real r1 = 9, r0 = 9;
  syndiv2(a, 3, -2, 3, b, &r1, &r0);  // by x^2 - 3x + 2
  EXPECT_EQ(b[1], -3);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r0, 0);

  // Degree 5 by x^2 + 1: x^5 + 2x^4 + 3x^3 + 4x^2 + 5x + 6
  //   = (x^2 + 1)(x^3 + 2x^2 + 2x + 2) + 3x + 4.
  owned<vector> p(vec(6, "6 5 4 3 2 1")), q(4);
  syndiv2(p, 0, -1, 5, q, &r1, &r0);
  EXPECT_EQ(q[1], 2);
  EXPECT_EQ(q[2], 2);
  EXPECT_EQ(q[3], 2);
  EXPECT_EQ(q[4], 1);
  EXPECT_EQ(r1, 3);
  EXPECT_EQ(r0, 4);
}

TEST(SyntheticDivision, LowDegreesAfterContinue) {
  const auto out = run_console(
      [] {
        owned<vector> a(vec(4, "3 2 7 7")), b(vec(3, "8 8 8"));
        // Linear by (x - 2): quotient 2, remainder 7.
        bool ok = syndiv(a, 2, 1, b) == 7 && b[1] == 2;
        // Degree 2 by a quadratic would leave b: nothing is written.
        Real r1 = 9, r0 = 9;
        syndiv2(a, 1, 1, 2, b, &r1, &r0);
        ok = ok && r1 == 9 && r0 == 9 && b[1] == 2 && b[2] == 8;
        if (!ok) std::exit(3);
      },
      "cc");
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.out.find("function syndiv.\n    Argument 3 out of range. The value was 1."),
            std::string::npos);
  EXPECT_NE(out.out.find("function syndiv2.\n    Argument 4 out of range. The value was 2."),
            std::string::npos);
}

}  // namespace
