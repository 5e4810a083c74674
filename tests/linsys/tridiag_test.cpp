// The tridiagonal solver: solutions, determinant, negligible pivots, checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "console.h"
#include "owned.h"
#include "internal.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// The three-row storage of tridec from super-, main and subdiagonal.
matrix three_rows(const std::vector<Real>& super, const std::vector<Real>& diag,
                  const std::vector<Real>& sub) {
  const int n = static_cast<int>(diag.size());
  matrix T = mat(3, n, "");
  for (int k = 1; k <= n; ++k) T[2][k] = diag[k - 1];
  for (int k = 1; k < n; ++k) {
    T[1][k] = super[k - 1];
    T[3][k] = sub[k - 1];
  }
  return T;
}

TEST(Tridec, SmallSystemByHand) {
  owned<matrix> T(three_rows({-1, -1}, {2, 2, 2}, {-1, -1}), 3);
  owned<vector> b(vec(3, "1 0 1")), x(3);
  EXPECT_FLOAT_EQ(tridec(T, b, 3, x), 4);
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(x[k], 1) << k;
  EXPECT_EQ(b[2], 0);  // b is not changed
}

// A random diagonally dominant system: the residual, taken in double, is a
// few roundings of the largest term, and the determinant matches the
// continuant recurrence D(k) = a(k) D(k-1) - sub(k-1) super(k-1) D(k-2)
// computed in double.
TEST(Tridec, ResidualAndDeterminantOfARandomSystem) {
  const int n = 60;  // the determinant, near 2.7^n, stays finite
  randinit(7);
  owned<matrix> T(3, n);
  owned<vector> b(randvec(n, -1, 1)), x(n);
  for (int k = 1; k <= n; ++k) {
    T[1][k] = randu(-1, 1);
    T[3][k] = randu(-1, 1);
    T[2][k] = 2.5f + randu(0, 0.5f);  // dominant, pivots stay near the diagonal
  }
  const Real det = tridec(T, b, n, x);

  double worst = 0;
  for (int k = 1; k <= n; ++k) {
    double r = static_cast<double>(T[2][k]) * x[k] - b[k];
    if (k > 1) r += static_cast<double>(T[3][k - 1]) * x[k - 1];
    if (k < n) r += static_cast<double>(T[1][k]) * x[k + 1];
    worst = std::fmax(worst, std::fabs(r));
  }
  EXPECT_LT(worst, 8 * epsilon() * 4) << "residual in eps: " << worst / epsilon();

  double d2 = 1, d1 = T[2][1];
  for (int k = 2; k <= n; ++k) {
    const double d = T[2][k] * d1 - static_cast<double>(T[3][k - 1]) * T[1][k - 1] * d2;
    d2 = d1;
    d1 = d;
  }
  EXPECT_NEAR(det / d1, 1, 4 * n * epsilon());
}

TEST(Tridec, BAndXMayBeTheSameVector) {
  owned<matrix> T(three_rows({-1, -1}, {2, 2, 2}, {-1, -1}), 3);
  owned<vector> b(vec(3, "1 0 1"));
  EXPECT_FLOAT_EQ(tridec(T, b, 3, b), 4);
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(b[k], 1) << k;
}

// A negligible pivot gives 0 and leaves x alone, wherever it falls: the
// last pivot is tested like the others, since the forward substitution
// divides by it.
TEST(Tridec, NegligiblePivotLeavesXUntouched) {
  struct system {
    const char* name;
    std::vector<Real> super, diag, sub;
  };
  const system systems[] = {
      {"first pivot", {1, 1}, {0, 2, 2}, {1, 1}},
      {"second pivot", {1, 1}, {1, 1, 1}, {1, 1}},   // l2 = 1 - 1*1
      {"last pivot", {1, 1}, {2, 2.5f, 0.5f}, {1, 1}},  // l3 = 0.5 - 1*0.5
      {"tiny last pivot", {0, 0}, {1, 1, 1e-9f}, {0, 0}},
  };
  for (const system& s : systems) {
    SCOPED_TRACE(s.name);
    owned<matrix> T(three_rows(s.super, s.diag, s.sub), 3);
    owned<vector> b(vec(3, "1 2 3")), x(vec(3, "7 7 7"));
    EXPECT_EQ(tridec(T, b, 3, x), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(x[k], 7);
  }
}

// The pivots of a long system of small entries multiply to less than the
// smallest float: the determinant underflows to 0, yet the system is solved.
TEST(Tridec, UnderflowingDeterminantStillSolves) {
  const int n = 100;
  owned<matrix> T(3, n);
  owned<vector> b(n), x(n);
  for (int k = 1; k <= n; ++k) {
    T[2][k] = 0.25f;
    b[k] = 0.25f;
  }
  EXPECT_EQ(tridec(T, b, n, x), 0);
  for (int k = 1; k <= n; ++k) EXPECT_EQ(x[k], 1) << k;
}

TEST(Tridec, TooFewEquationsAreReported) {
  auto got = run_console(
      [] {
        owned<matrix> T(three_rows({1}, {2, 3}, {1}), 3);
        owned<vector> b(vec(2, "3 4")), x(2);
        const Real d = tridec(T, b, 2, x);  // goes on: a 2 x 2 system is still solved
        std::printf("|%g %g %g", d, x[1], x[2]);
      },
      "c");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out,
            "\n*** ZEMIK error 100 in function tridec.\n    "
            "Argument 3 out of range. The value was 2. ***\n"
            "\nEnter x to exit, or c to continue ... |5 1 1");

  got = run_console(
      [] {
        owned<vector> x(vec(1, "7"));
        const Real d = tridec(matrix(), vector(), 0, x);  // nothing is read
        std::printf("|%g %g", d, x[1]);
      },
      "c");
  EXPECT_EQ(got.status, 0);
  EXPECT_NE(got.out.find("The value was 0. ***\n"), std::string::npos);
  EXPECT_NE(got.out.find("|0 7"), std::string::npos);
}

TEST(Tridec, NoWorkSpaceLeavesXUntouched) {
  auto got = run_console(
      [] {
        owned<matrix> T(three_rows({-1, -1}, {2, 2, 2}, {-1, -1}), 3);
        owned<vector> b(vec(3, "1 0 1")), x(vec(3, "7 7 7"));
        detail::alloc_failure_countdown = 1;
        const Real d = tridec(T, b, 3, x);  // before x is read
        std::printf("|%g %g", d, x[2]);
      },
      "c");
  EXPECT_EQ(got.status, 0);
  EXPECT_NE(got.out.find("error 101 in function vec"), std::string::npos);
  EXPECT_NE(got.out.find("|0 7"), std::string::npos);
}

// The work rows of a system of INT_MAX equations are two blocks of INT_MAX
// Reals (a count of 2n would not fit in an int): the first one that cannot
// be had is reported with its true size, and x is not touched.
TEST(Tridec, LargestOrderAsksForItsTrueWorkSpace) {
  auto got = run_console(
      [] {
        owned<vector> x(vec(3, "7 7 7"));
        detail::alloc_failure_countdown = 1;
        const Real d = tridec(matrix(), vector(), INT_MAX, x);  // nothing is read
        std::printf("|%g %g", d, x[1]);
      },
      "c");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out,
            "\n*** ZEMIK error 101 in function vec.\n    "
            "Insufficient memory. Attempt to allocate 8589934592 bytes. ***\n"
            "\nEnter x to exit, or c to continue ... |0 7");
}

}  // namespace
