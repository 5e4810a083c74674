// LU factorisation, solvers, determinant, inverse, condition number and
// residual: worked examples, singular matrices, argument errors, failed
// allocations, and accuracy against a double-precision reference.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

std::string g4(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool all_equal(matrix A, int m, int n, Real v) {
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      if (!same_bits(A[i][j], v)) return false;
  return true;
}

bool all_equal(vector x, int n, Real v) {
  for (int i = 1; i <= n; ++i)
    if (!same_bits(x[i], v)) return false;
  return true;
}

TEST(LuExample, NearlySingularTwoByTwo) {
  // det 100, inverse (4.01 2; 2 1); the first pivot is row 2 since |-200| > 100.
  owned<matrix> A(mat(2, 2, "100 -200, -200 401"), 2);
  owned<matrix> LU(2, 2), B(2, 2);
  owned<vector> perm(2);
  const Real d = lufac(A, 2, LU, perm);
  EXPECT_NEAR(d, 100, 0.01);
  EXPECT_EQ(perm[1], 2);
  EXPECT_EQ(perm[2], 1);
  EXPECT_EQ(LU[1][1], -200);  // L's diagonal is stored, U's is not
  EXPECT_EQ(LU[1][2], 401.0f / -200.0f);
  EXPECT_TRUE(same_bits(det(A, 2), d));
  // x may be b: b = A (1, 1) solves in place.
  owned<vector> b(vec(2, "-100 201")), x(2);
  ASSERT_EQ(lusub(LU, perm, b, 2, x), 1);
  ASSERT_EQ(lusub(LU, perm, b, 2, b), 1);
  EXPECT_TRUE(same_bits(b[1], x[1]) && same_bits(b[2], x[2])) << b[1] << " " << b[2];
  EXPECT_NEAR(x[1], 1, 1e-3);
  EXPECT_NEAR(x[2], 1, 1e-3);

  // What the condition-number program shows.
  EXPECT_TRUE(same_bits(inv(A, 2, B), d));
  EXPECT_EQ(g4(B[1][1]) + " " + g4(B[1][2]) + " / " + g4(B[2][1]) + " " + g4(B[2][2]),
            "4.01 2 / 2 1");
  const Real k = condnum(A, 2, 0);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.4lg", static_cast<double>(k));
  EXPECT_STREQ(shown, "3612");
  EXPECT_NEAR(k, 601 * 6.01, 1.0);
}

TEST(LuExample, InterchangesSetTheDeterminantSign) {
  struct row {
    const char* A;
    Real perm1, perm2, det;
  };
  const row rows[] = {
      {"1 2, -1 3", 1, 2, 5},  // tie in column 1: the upper row stays, no sign change
      {"-1 3, 1 2", 1, 2, -5},
      {"1 2, 3 4", 2, 1, -2},  // one interchange
      {"3 4, 1 2", 1, 2, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.A);
    owned<matrix> A(mat(2, 2, r.A), 2), LU(2, 2);
    owned<vector> perm(2);
    EXPECT_NEAR(lufac(A, 2, LU, perm), r.det, 4 * epsilon());
    EXPECT_EQ(perm[1], r.perm1);
    EXPECT_EQ(perm[2], r.perm2);
  }
}

// Every routine signals a singular matrix by its result alone: no output,
// LU zeroed, perm, x and B untouched.
TEST(Singular, EveryRoutineByItsResultAlone) {
  auto body = [] {
    owned<matrix> A(mat(3, 3, "1 2 3, 4 5 7, 1 2 3"), 3);  // rows 1 and 3 equal
    owned<matrix> LU(mat(3, 3, "7 7 7 7 7 7 7 7 7"), 3), B(mat(3, 3, "6 6 6 6 6 6 6 6 6"), 3);
    owned<vector> perm(vec(3, "9 9 9")), b(vec(3, "1 2 3")), x(vec(3, "5 5 5"));
    bool ok = lufac(A, 3, LU, perm) == 0 && all_equal(LU, 3, 3, 0) && all_equal(perm, 3, 9);
    ok = ok && ludec(A, b, 3, x) == 0 && all_equal(x, 3, 5);
    ok = ok && det(A, 3) == 0;
    ok = ok && inv(A, 3, B) == 0 && all_equal(B, 3, 3, 6);
    ok = ok && condnum(A, 3, 0) == FLT_MAX && condnum(A, 3, 4) == FLT_MAX;
    // A zero on LU's diagonal makes the product 0: lusub refuses.
    owned<matrix> Z(mat(3, 3, "1 0 0, 0 0 0, 0 0 1"), 3);
    owned<vector> one23(vec(3, "1 2 3"));
    ok = ok && lusub(Z, one23, b, 3, x) == 0 && all_equal(x, 3, 5);
    // A row whose coefficients are all below the tolerance: scaling stops
    // there and the factorisation finds the matrix singular.
    owned<matrix> T(mat(2, 2, "1 2, 1e-10 -1e-10"), 2);
    ok = ok && ludec(T, b, 2, x) == 0 && all_equal(x, 3, 5);
    if (!ok) std::exit(3);
  };
  const auto r = run_console(body);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

// A NaN in A reaches the inverse and every trial's solution, where the norms
// would pass over it (a row sum holding a NaN is never the largest): the
// condition number is then the largest Real, in both modes. The estimate
// stops at its first trial, also with q = INT_MAX trials asked for, whose
// count ends at INT_MAX; a finite matrix takes exactly q trials of n draws.
TEST(Condnum, NonFiniteInverseAndTrialCount) {
  const auto r = run_console(
      [] {
        owned<matrix> A(mat(3, 3, "4 1 0, 1 nan 1, 0 1 4"), 3);
        std::printf("%g %g", double(condnum(A, 3, 0)), double(condnum(A, 3, INT_MAX)));
      },
      "", 20);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "3.40282e+38 3.40282e+38");

  // Each draw advances the generator's state twice (a slot of the shuffle
  // table chosen, then refilled), once the table is filled.
  owned<matrix> B(mat(3, 3, "4 1 0, 1 4 1, 0 1 4"), 3);
  randu(0, 1);
  for (int q : {1, 3}) {
    randint(5);
    condnum(B, 3, q);
    const int after = randint(0);
    randint(5);
    for (int k = 0; k < 2 * 3 * q; ++k) randint(0);
    EXPECT_EQ(after, randint(0)) << q << " trials";
  }
}

// The singularity test is absolute: 0.1 I has the determinant 10^-n, which
// underflows to 0 below the smallest Real from order 46 on, and inv, det and
// condnum then refuse it though it is perfectly conditioned; ludec scales its
// rows to 1 first and solves it at every order.
TEST(Singular, TenthOfIdentityFromOrder46) {
  for (int n : {45, 46, 60}) {
    SCOPED_TRACE(n);
    owned<matrix> A(n, n), B(n, n);
    owned<vector> b(n), x(n);
    for (int i = 1; i <= n; ++i) {
      A[i][i] = 0.1f;
      b[i] = 1;
    }
    const bool refused = n >= 46;
    EXPECT_EQ(det(A, n) == 0, refused);
    EXPECT_EQ(inv(A, n, B) == 0, refused);
    EXPECT_EQ(condnum(A, n, 0) == FLT_MAX, refused);
    EXPECT_EQ(condnum(A, n, 2) == FLT_MAX, refused);
    ASSERT_EQ(ludec(A, b, n, x), 1);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], 10, 10 * 4 * epsilon());
  }
}

TEST(Singular, OneByOne) {
  struct row {
    const char* a;
    int ludec;
    Real x, inv, b11, det, cond;
  };
  const row rows[] = {
      {"4", 1, 0.75f, 4, 0.25f, 4, 1},
      {"1e-10", 0, -1, 0, -1, 1e-10f, FLT_MAX},  // below the tolerance of about 1.19e-9
      {"0", 0, -1, 0, -1, 0, FLT_MAX},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.a);
    owned<matrix> A(mat(1, 1, r.a), 1), B(mat(1, 1, "-1"), 1);
    owned<vector> b(vec(1, "3")), x(vec(1, "-1"));
    EXPECT_EQ(ludec(A, b, 1, x), r.ludec);
    EXPECT_EQ(x[1], r.x);
    EXPECT_EQ(inv(A, 1, B), r.inv);
    EXPECT_EQ(B[1][1], r.b11);
    EXPECT_EQ(det(A, 1), r.det);
    EXPECT_EQ(condnum(A, 1, 0), r.cond);
    EXPECT_EQ(condnum(A, 1, 3), r.cond);
  }
}

// Each row is divided by its largest coefficient (columns 1..n), over the
// first m columns; a row below the tolerance stops the scaling there.
TEST(RowScale, DividesByTheLargestCoefficientAndStopsAtANegligibleRow) {
  owned<matrix> G(mat(3, 4, "2 -4 1 8, 1e-10 0 -1e-10 5, 3 0 0 6"), 3);
  EXPECT_EQ(rowscale(G, 3, 4), 0);
  const Real row1[] = {0.5f, -1, 0.25f, 2}, row2[] = {1e-10f, 0, -1e-10f, 5};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(G[1][j], row1[j - 1]) << j;
    EXPECT_EQ(G[2][j], row2[j - 1]) << j;
  }
  EXPECT_EQ(G[3][1], 3);  // after the negligible row: untouched

  // The right-hand side does not count towards the scale, and only m
  // columns are divided.
  owned<matrix> H(mat(2, 3, "1 2 100, -8 4 7"), 2);
  EXPECT_EQ(rowscale(H, 2, 2), 1);
  EXPECT_EQ(H[1][1], 0.5f);
  EXPECT_EQ(H[1][2], 1);
  EXPECT_EQ(H[1][3], 100);
  EXPECT_EQ(H[2][1], -1);
  EXPECT_EQ(H[2][2], 0.5f);
  EXPECT_EQ(H[2][3], 7);
}

TEST(Inverse, InPlaceAndIdentity) {
  owned<matrix> A(mat(3, 3, "2 1 0, 1 3 1, 0 1 4"), 3), B(3, 3);
  const Real d = inv(A, 3, B);
  EXPECT_TRUE(same_bits(inv(A, 3, A), d));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(same_bits(A[i][j], B[i][j])) << i << "," << j;

  owned<matrix> I(mat(3, 3, "1 0 0, 0 1 0, 0 0 1"), 3);
  EXPECT_EQ(condnum(I, 3, 0), 1);
  EXPECT_EQ(condnum(I, 3, 5), 1);
}

TEST(Residual, LargestComponentNotSum) {
  owned<matrix> A(mat(2, 2, "1 0, 0 1"), 2);
  owned<vector> x(vec(2, "1 1")), b(vec(2, "1.5 3")), exact(vec(2, "1 1"));
  EXPECT_EQ(residual(A, b, x, 2), 2);
  EXPECT_EQ(residual(A, exact, x, 2), 0);
  owned<matrix> N(mat(2, 2, "1 -2, -3 -1"), 2);
  EXPECT_EQ(matnorm(N, 2), 4);  // the largest row sum of magnitudes
}

// Each allocation in turn fails and the user continues, up to the first
// allocation the call never reaches: the routine returns its failure result
// with its outputs untouched, or its full result, and releases all it took.
TEST(Arguments, FailedAllocationsReleaseEverything) {
  // A = diag(2, 3, 4) with A(1, 2) = 0.5, so that the factors are not
  // trivial; b = A (1, 1, 1); x and B start as 5 and 6 everywhere.
  auto near = [](Real got, double want) { return std::fabs(got - want) < 1e-5; };
  struct row {
    const char* name;
    std::function<bool(matrix A, vector b, vector x, matrix B)> call;
  };
  const row rows[] = {
      {"ludec", [&](matrix A, vector b, vector x, matrix) {
         const int ok = ludec(A, b, 3, x);
         return ok == 1 ? near(x[1], 1) && near(x[3], 1) : all_equal(x, 3, 5);
       }},
      {"inv", [&](matrix A, vector, vector, matrix B) {
         return inv(A, 3, B) != 0 ? near(B[1][1], 0.5) && near(B[1][2], -0.5 / 6)
                                  : all_equal(B, 3, 3, 6);
       }},
      {"det", [&](matrix A, vector, vector, matrix) {
         const Real d = det(A, 3);
         return d == 0 || near(d / 24, 1);
       }},
      // ||A|| = 4 and ||A^-1|| = 0.5 + 0.5 / 6, so the exact value is 7/3;
      // any estimate lies between 1 and it.
      {"condnum exact", [&](matrix A, vector, vector, matrix) {
         const Real k = condnum(A, 3, 0);
         return k == FLT_MAX || near(k, 7.0 / 3);
       }},
      {"condnum estimate", [](matrix A, vector, vector, matrix) {
         const Real k = condnum(A, 3, 1);  // one trial: a lost one leaves no estimate
         return k == FLT_MAX || (k >= 1 && k <= 7.0f / 3 * (1 + 8 * epsilon()));
       }},
      // b - A (5, 5, 5) = (-10, -12, -16); a residual that cannot be formed
      // must not pass for a small one.
      {"residual", [](matrix A, vector b, vector x, matrix) {
         const Real r = residual(A, b, x, 3);
         return r == 16 || r == FLT_MAX;
       }},
      // One failed residual may cost one more sweep, never an early stop.
      {"sr", [&](matrix A, vector b, vector x, matrix) {
         zerovec(x, 3);
         const int k = sr(x, A, b, 1, 1e-5f, 3, 50);
         return k >= 1 && k < 50 && near(x[1], 1) && near(x[2], 1) && near(x[3], 1);
       }},
      {"gensys, least squares", [&](matrix A, vector b, vector x, matrix) {
         // The first two columns: the system is consistent, x = (1, 1).
         return gensys(A, b, 3, 2, x) == 1 ? near(x[1], 1) && near(x[2], 1)
                                          : all_equal(x, 3, 5);
       }},
      {"gensys, minimum norm", [&](matrix A, vector b, vector x, matrix) {
         // The first two rows: x3 is free, so the shortest solution is (1, 1, 0).
         const int ok = gensys(A, b, 2, 3, x);
         if (ok == 1) return near(x[1], 1) && near(x[2], 1) && near(x[3], 0);
         return all_equal(x, 3, 5) || all_equal(x, 3, 0);
       }},
      {"geninv", [&](matrix A, vector, vector, matrix B) {
         // The first two columns: B A = I for those columns.
         if (geninv(A, 3, 2, B) != 1) return all_equal(B, 3, 3, 6);
         return near(B[1][1] * 2, 1) && near(B[1][1] * 0.5f + B[1][2] * 3, 0) &&
                near(B[2][1] * 0.5f + B[2][2] * 3, 1) && B[3][1] == 6;
       }},
  };
  for (const row& r : rows) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << r.name << ", allocation " << k << " fails");
      const auto out = run_console(
          [&] {
            owned<matrix> A(mat(3, 3, "2 0.5 0, 0 3 0, 0 0 4"), 3), B(mat(3, 3, "6 6 6 6 6 6 6 6 6"), 3);
            owned<vector> b(vec(3, "2.5 3 4")), x(vec(3, "5 5 5"));
            detail::alloc_failure_countdown = k;
            const bool ok = r.call(A, b, x, B);
            detail::alloc_failure_countdown = 0;
            if (!ok) std::exit(3);
          },
          "cccccccc");
      EXPECT_EQ(out.status, 0);
      if (out.out.find("error 101") == std::string::npos) break;  // all allocations passed
      ASSERT_LT(k, 200);
    }
  }
}

// ---- accuracy against a double-precision reference

// Gaussian elimination with partial pivoting in double: column j of X solves
// A X = B for the float inputs A (n by n) and B (n by m), row-major.
std::vector<double> solve_double(std::vector<double> A, std::vector<double> B, int n, int m) {
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(A[i * n + k]) > std::fabs(A[p * n + k])) p = i;
    for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[p * n + j]);
    for (int j = 0; j < m; ++j) std::swap(B[k * m + j], B[p * m + j]);
    for (int i = k + 1; i < n; ++i) {
      const double l = A[i * n + k] / A[k * n + k];
      for (int j = k; j < n; ++j) A[i * n + j] -= l * A[k * n + j];
      for (int j = 0; j < m; ++j) B[i * m + j] -= l * B[k * m + j];
    }
  }
  for (int k = n - 1; k >= 0; --k)
    for (int j = 0; j < m; ++j) {
      double s = B[k * m + j];
      for (int i = k + 1; i < n; ++i) s -= A[k * n + i] * B[i * m + j];
      B[k * m + j] = s / A[k * n + k];
    }
  return B;
}

std::vector<double> as_double(matrix A, int m, int n) {
  std::vector<double> D(static_cast<std::size_t>(m) * n);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) D[(i - 1) * n + (j - 1)] = A[i][j];
  return D;
}

// The largest error of the columns of X against the reference, relative to
// the largest reference element of each column, in units of epsilon.
double error_in_eps(matrix X, const std::vector<double>& ref, int n, int m) {
  double worst = 0;
  for (int j = 1; j <= m; ++j) {
    double err = 0, size = 0;
    for (int i = 1; i <= n; ++i) {
      const double r = ref[(i - 1) * m + (j - 1)];
      err = std::fmax(err, std::fabs(X[i][j] - r));
      size = std::fmax(size, std::fabs(r));
    }
    worst = std::fmax(worst, err / size / epsilon());
  }
  return worst;
}

TEST(Accuracy, RandomSystemsAgainstDoubleReference) {
  const unsigned seed = 271828;
  randint(static_cast<int>(seed));
  for (bool badly_scaled : {false, true}) {
    for (int n : {2, 5, 17, 64, 150}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", n = " << n
                                      << (badly_scaled ? ", rows scaled by up to 1e+-6" : ""));
      owned<matrix> A(randmat(n, n, -1, 1), n);
      for (int i = 1; i <= n; ++i) A[i][i] = A[i][i] + 2;  // well conditioned
      // The condition number that bounds the error is that of the rows as
      // ludec scales them; with the rows scaled here, it is the one of A now.
      const Real K = condnum(A, n, 0);
      if (badly_scaled)
        for (int i = 1; i <= n; ++i) {
          const Real s = std::pow(10.0f, std::floor(randu(-6, 7)));
          for (int j = 1; j <= n; ++j) A[i][j] = A[i][j] * s;
        }
      owned<vector> b(randvec(n, -1, 1)), x(n);
      ASSERT_EQ(ludec(A, b, n, x), 1);
      owned<matrix> X(n, 1);
      putcol(X, n, 1, 1, x);
      const double bound = 2.0 * n * K;
      std::vector<double> bd(&b[1], &b[1] + n);
      const double e = error_in_eps(X, solve_double(as_double(A, n, n), bd, n, 1), n, 1);
      EXPECT_LE(e, bound) << "ludec: error " << e << " eps, K = " << K;
      EXPECT_LE(residual(A, b, x, n), 4 * n * epsilon() * matnorm(A, n) * vecnorm(x, n) + vecnorm(b, n) * epsilon());

      if (!badly_scaled) {
        owned<matrix> B(n, n);
        ASSERT_NE(inv(A, n, B), 0);
        std::vector<double> I(static_cast<std::size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i) I[i * n + i] = 1;
        const double ei = error_in_eps(B, solve_double(as_double(A, n, n), I, n, n), n, n);
        EXPECT_LE(ei, bound) << "inv: error " << ei << " eps, K = " << K;
        // The estimate never exceeds the exact value beyond rounding.
        const Real estimate = condnum(A, n, 10);
        EXPECT_GT(estimate, 0);
        EXPECT_LE(estimate, K * (1 + 4 * n * epsilon()));
      }
    }
  }
}

TEST(Accuracy, FactorsReconstructThePermutedMatrix) {
  randint(31415);
  for (int n : {3, 40, 130}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<matrix> A(randmat(n, n, -1, 1), n), LU(n, n);
    owned<vector> perm(n);
    ASSERT_NE(lufac(A, n, LU, perm), 0);
    double worst = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = 0;  // (L U)(i, j) in double, U with its unit diagonal
        for (int k = 1; k <= (i < j ? i : j); ++k) s += LU[i][k] * (k == j ? 1.0 : LU[k][j]);
        worst = std::fmax(worst, std::fabs(s - A[static_cast<int>(perm[i])][j]));
      }
    EXPECT_LE(worst, 8.0 * n * epsilon() * matnorm(A, n)) << "worst " << worst;
  }
}

}  // namespace
