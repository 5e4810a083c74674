// Successive relaxation, least-squares and minimum-norm solutions and the
// generalised inverse.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

TEST(Relaxation, GaussSeidelAndOverRelaxation) {
  for (Real alpha : {1.0f, 1.1f}) {
    SCOPED_TRACE(alpha);
    owned<matrix> A(mat(2, 2, "4 1, 1 3"), 2);
    owned<vector> b(vec(2, "1 2")), x(vec(2, "0 0"));
    EXPECT_EQ(sr(x, A, b, alpha, 0.00001f, 2, 100), 6);
    EXPECT_NEAR(x[1], 1.0 / 11, 1e-5);
    EXPECT_NEAR(x[2], 7.0 / 11, 1e-5);
    EXPECT_LT(residual(A, b, x, 2), 0.00001f);
  }
}

// The relaxation factor sets the rate: on the second-difference matrix of
// order 10, Gauss-Seidel (alpha = 1) converges at cos^2(pi/11) a sweep and
// alpha = 2 / (1 + sin(pi/11)) is about the best. The counts are those of a
// double-precision transcription of the sweep with the same stopping rule.
int reference_sweeps(int n, Real alpha, Real tol, int limit) {
  const double a = static_cast<double>(alpha);
  std::vector<double> x(static_cast<std::size_t>(n) + 1, 0.0);
  auto entry = [](int i, int j) { return i == j ? 2.0 : (i - j == 1 || j - i == 1) ? -1.0 : 0.0; };
  for (int k = 1; k <= limit; ++k) {
    for (int i = 1; i <= n; ++i) {
      double xi = (1 - a) * x[i] + a * 1.0 / entry(i, i);
      for (int j = 1; j <= n; ++j)
        if (j != i) xi -= a * entry(i, j) * x[j] / entry(i, i);
      x[i] = xi;
    }
    double worst = 0;
    for (int i = 1; i <= n; ++i) {
      double r = 1.0;
      for (int j = 1; j <= n; ++j) r -= entry(i, j) * x[j];
      worst = std::max(worst, std::fabs(r));
    }
    if (worst < static_cast<double>(tol)) return k;
  }
  return limit;
}

TEST(Relaxation, FactorChangesTheSweepCount) {
  const int n = 10, limit = 1000;
  const Real tol = 1e-3f;
  // The single-precision residual may cross tol one sweep before or after
  // the double one.
  const int crossing = 1;
  owned<matrix> A(n, n);
  owned<vector> b(n);
  for (int i = 1; i <= n; ++i) {
    A[i][i] = 2;
    if (i > 1) A[i][i - 1] = -1;
    if (i < n) A[i][i + 1] = -1;
    b[i] = 1;
  }
  const Real best = static_cast<Real>(2 / (1 + std::sin(std::acos(-1.0) / 11)));
  std::vector<int> counts;
  for (Real alpha : {0.8f, 1.0f, 1.1f, 1.3f, best}) {
    SCOPED_TRACE(alpha);
    owned<vector> x(n);
    const int want = reference_sweeps(n, alpha, tol, limit);
    ASSERT_LT(want, limit);
    const int got = sr(x, A, b, alpha, tol, n, limit);
    EXPECT_NEAR(got, want, crossing);
    EXPECT_LT(residual(A, b, x, n), tol);
    counts.push_back(want);
  }
  // The counts fall with the factor up to the best one, far more than the
  // tolerance above: a sweep that ignored the factor would fail.
  for (std::size_t k = 1; k < counts.size(); ++k) EXPECT_GT(counts[k - 1], counts[k] + 2 * crossing);
}

TEST(Relaxation, ZeroDiagonalAndSweepLimit) {
  owned<matrix> A(mat(2, 2, "4 1, 1 0"), 2), D(mat(2, 2, "4 1, 1 3"), 2);
  owned<vector> b(vec(2, "1 2")), x(vec(2, "7 8"));
  EXPECT_EQ(sr(x, A, b, 1, 0.001f, 2, 50), 0);
  EXPECT_EQ(x[1], 7);
  EXPECT_EQ(x[2], 8);
  // With tol = 0 only an exactly zero residual stops it before the limit.
  EXPECT_EQ(sr(x, D, b, 0.5f, 0, 2, 3), 3);
}

// A NaN or an infinity in the data makes the residual NaN (a component that
// the norm alone would pass over) or infinite, and the sweeps end as at the
// limit, also a limit of INT_MAX, which they would otherwise run to.
TEST(Relaxation, NonFiniteResidualEndsAtTheLimit) {
  const struct {
    const char* A;
    const char* b;
    Real alpha;
    int m;
  } cases[] = {
      {"4 1, 1 3", "1 nan", 1, INT_MAX},
      {"4 1, 1 3", "1 inf", 1, INT_MAX},
      {"4 nan, 1 3", "1 2", 1, 1000},
      {"4 1, 1 3", "1 2", std::nanf(""), INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A << " | " << c.b << " | " << c.alpha);
    const auto got = run_console(
        [&] {
          owned<matrix> A(mat(2, 2, c.A), 2);
          owned<vector> b(vec(2, c.b)), x(2);
          std::printf("%d", sr(x, A, b, c.alpha, 1e-5f, 2, c.m));
        },
        "", 20);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, std::to_string(c.m));
  }
  // The residual of a NaN solution is NaN, not the norm of the other parts.
  owned<matrix> A(mat(2, 2, "1 0, 0 1"), 2);
  owned<vector> b(vec(2, "1 2")), x(vec(2, "1 nan"));
  EXPECT_TRUE(std::isnan(residual(A, b, x, 2)));
}

TEST(GeneralSystems, SquareIsLudec) {
  owned<matrix> A(mat(3, 3, "2 1 1, 1 3 2, 1 0 0"), 3);
  owned<vector> b(vec(3, "4 5 6")), x(3), y(3);
  EXPECT_EQ(gensys(A, b, 3, 3, x), 1);
  EXPECT_EQ(ludec(A, b, 3, y), 1);
  EXPECT_EQ(std::memcmp(&x[1], &y[1], 3 * sizeof(Real)), 0);
}

TEST(GeneralSystems, LeastSquaresAndMinimumNorm) {
  // The line through (0, 0), (1, 1), (2, 1): intercept 1/6, slope 1/2.
  owned<matrix> A(mat(3, 2, "1 0, 1 1, 1 2"), 3);
  owned<vector> b(vec(3, "0 1 1")), x(2);
  EXPECT_EQ(gensys(A, b, 3, 2, x), 1);
  EXPECT_NEAR(x[1], 1.0 / 6, 4 * epsilon());
  EXPECT_NEAR(x[2], 0.5, 4 * epsilon());

  // x1 + x2 = 2: the shortest solution is (1, 1).
  owned<matrix> E(mat(1, 2, "1 1"), 1);
  owned<vector> c(vec(1, "2")), z(2);
  EXPECT_EQ(gensys(E, c, 1, 2, z), 1);
  EXPECT_FLOAT_EQ(z[1], 1);
  EXPECT_FLOAT_EQ(z[2], 1);

  // Rank deficient: two equal rows make A A^T singular, and x becomes 0.
  owned<matrix> F(mat(2, 3, "1 2 3, 1 2 3"), 2);
  owned<vector> d(vec(2, "1 1")), w(vec(3, "9 9 9"));
  EXPECT_EQ(gensys(F, d, 2, 3, w), 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w[i], 0);
}

TEST(GeneralSystems, GeneralisedInverse) {
  // Square: the inverse.
  owned<matrix> A(mat(2, 2, "4 7, 2 6"), 2), B(2, 2), Ai(2, 2);
  EXPECT_EQ(geninv(A, 2, 2, B), 1);
  inv(A, 2, Ai);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(B[i][j], Ai[i][j]);

  // Tall, full rank: a left inverse, B A = I.
  owned<matrix> T(mat(3, 2, "1 0, 1 1, 1 2"), 3), L(2, 3), P(2, 2);
  EXPECT_EQ(geninv(T, 3, 2, L), 1);
  matmat(L, T, 2, 3, 2, P);
  EXPECT_NEAR(P[1][1], 1, 8 * epsilon());
  EXPECT_NEAR(P[1][2], 0, 8 * epsilon());
  EXPECT_NEAR(P[2][1], 0, 8 * epsilon());
  EXPECT_NEAR(P[2][2], 1, 8 * epsilon());

  // Two equal columns: A^T A is singular, B untouched.
  owned<matrix> S(mat(3, 2, "1 1, 2 2, 3 3"), 3), U(mat(2, 3, "5 5 5, 5 5 5"), 2);
  EXPECT_EQ(geninv(S, 3, 2, U), 0);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(U[i][j], 5);
  // A square matrix whose determinant is below the tolerance: B untouched too.
  owned<matrix> N(mat(2, 2, "1e-5 0, 0 1e-5"), 2), V(mat(2, 2, "5 5, 5 5"), 2);
  EXPECT_EQ(geninv(N, 2, 2, V), 0);
  EXPECT_EQ(V[1][1], 5);
}

// geninv tests the determinant of A^T A against epsilon/100 absolutely: for
// the full-rank 1e-3 [I; 0] it is 1e-6^n, so geninv refuses from n = 2 on,
// while gensys, whose normal equations are scaled by ludec, solves the same
// system exactly (x = 1000 b(1..n)).
TEST(GeneralSystems, GeneralisedInverseRefusesWhatGensysSolves) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    const int m = n + 2;
    owned<matrix> A(m, n), B(n, m);
    owned<vector> b(m), x(n);
    for (int i = 1; i <= n; ++i) {
      A[i][i] = 1e-3f;
      b[i] = static_cast<Real>(i);
    }
    B[1][1] = 5;
    EXPECT_EQ(geninv(A, m, n, B), n == 1 ? 1 : 0);
    if (n > 1) {
      EXPECT_EQ(B[1][1], 5);  // untouched
    }
    ASSERT_EQ(gensys(A, b, m, n, x), 1);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], 1000 * i, 1000 * i * 8 * epsilon());
  }
}

}  // namespace
