// The blocked factorisation, solver, inverse and product against a straightforward
// transcription of their plain loops: the results must agree bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "blocked.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// ---- the plain loops, written out as documented

Real plain_lufac(matrix A, int n, matrix LU, vector perm) {
  const Real tol = epsilon() / 100;
  owned<matrix> W(n, n + 1);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) W[i][j] = A[i][j];
    W[i][n + 1] = static_cast<Real>(i);
  }
  Real d = 1;
  for (int k = 1; k <= n; ++k) {
    for (int i = k; i <= n; ++i)
      for (int j = 1; j <= k - 1; ++j) W[i][k] = W[i][k] - W[i][j] * W[j][k];
    int p = k;
    for (int i = k + 1; i <= n; ++i)
      if (std::fabs(W[i][k]) > std::fabs(W[p][k])) p = i;
    if (std::fabs(W[p][k]) < tol) {
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) LU[i][j] = 0;
      return 0;
    }
    if (p > k) {
      for (int j = 1; j <= n + 1; ++j) {
        const Real t = W[p][j];
        W[p][j] = W[k][j];
        W[k][j] = t;
      }
      d = -d;
    }
    for (int j = k + 1; j <= n; ++j) {
      for (int i = 1; i <= k - 1; ++i) W[k][j] = W[k][j] - W[k][i] * W[i][j];
      W[k][j] = W[k][j] / W[k][k];
    }
    d = d * W[k][k];
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) LU[i][j] = W[i][j];
    perm[i] = W[i][n + 1];
  }
  return d;
}

void plain_lusub(matrix LU, vector perm, vector b, int n, vector x) {
  owned<vector> c(n), y(n);
  for (int i = 1; i <= n; ++i) c[i] = b[static_cast<int>(perm[i])];
  for (int i = 1; i <= n; ++i) {
    y[i] = c[i];
    for (int j = 1; j <= i - 1; ++j) y[i] = y[i] - LU[i][j] * y[j];
    y[i] = y[i] / LU[i][i];
  }
  for (int i = n; i >= 1; --i) {
    x[i] = y[i];
    for (int j = i + 1; j <= n; ++j) x[i] = x[i] - LU[i][j] * x[j];
  }
}

Real plain_inv(matrix A, int n, matrix B) {
  if (n == 1) {
    if (std::fabs(A[1][1]) < epsilon() / 100) return 0;  // singular: B not written
    B[1][1] = 1 / A[1][1];
    return A[1][1];
  }
  owned<matrix> LU(n, n);
  owned<vector> perm(n), e(n), y(n);
  const Real d = plain_lufac(A, n, LU, perm);
  if (d != 0) {
    for (int i = 1; i <= n; ++i) {
      zerovec(e, n);
      e[i] = 1;
      plain_lusub(LU, perm, e, n, y);
      for (int r = 1; r <= n; ++r) B[r][i] = y[r];
    }
  }
  return d;
}

// Rows scaled by their largest coefficient, then factorised and solved.
int plain_ludec(matrix A, vector b, int n, vector x) {
  owned<matrix> G(n, n + 1), LU(n, n);
  owned<vector> perm(n), s(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) G[i][j] = A[i][j];
    G[i][n + 1] = b[i];
  }
  for (int i = 1; i <= n; ++i) {
    Real big = 0;
    for (int j = 1; j <= n; ++j)
      if (std::fabs(G[i][j]) > big) big = std::fabs(G[i][j]);
    if (big < epsilon() / 100) break;
    for (int j = 1; j <= n + 1; ++j) G[i][j] = G[i][j] / big;
  }
  for (int i = 1; i <= n; ++i) s[i] = G[i][n + 1];
  const int ok = plain_lufac(G, n, LU, perm) != 0;
  if (ok) plain_lusub(LU, perm, s, n, x);
  return ok;
}

// Each row divided by its largest magnitude, up to the first row whose
// largest magnitude is below the tolerance.
int plain_rowscale(matrix G, int n, int m) {
  for (int i = 1; i <= n; ++i) {
    Real big = 0;
    for (int j = 1; j <= n; ++j)
      if (std::fabs(G[i][j]) > big) big = std::fabs(G[i][j]);
    if (big < epsilon() / 100) return 0;
    for (int j = 1; j <= m; ++j) G[i][j] = G[i][j] / big;
  }
  return 1;
}

void plain_matmat(matrix A, matrix B, int m, int p, int n, matrix C) {
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) {
      C[i][j] = 0;
      for (int k = 1; k <= p; ++k) C[i][j] = A[i][k] * B[k][j] + C[i][j];
    }
}

// ---- comparison

bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The first element whose bits differ, or 0 when all agree.
int first_difference(matrix X, matrix Y, int m, int n) {
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      if (!same_bits(X[i][j], Y[i][j])) return (i - 1) * n + j;
  return 0;
}

// Uniform reals, or small integers that make pivot ties, zero pivots and
// exact cancellations common.
matrix test_matrix(int m, int n, bool integers) {
  matrix A = randmat(m, n, -1, 1);
  if (integers)
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) A[i][j] = std::floor(A[i][j] * 3);
  return A;
}

// 300 takes the blocked product past one block of terms.
const int sizes[] = {1, 2, 7, 33, 130, 300};

TEST(PlainLoops, FactorisationDeterminantAndInverse) {
  randint(20240611);
  for (bool integers : {false, true}) {
    for (int n : sizes) {
      SCOPED_TRACE(testing::Message() << "n = " << n << (integers ? ", integers" : ", reals"));
      owned<matrix> A(test_matrix(n, n, integers), n);
      owned<matrix> LU(mat(n, n, "5"), n), LU0(mat(n, n, "5"), n);
      owned<vector> perm(n), perm0(n);
      const Real d = lufac(A, n, LU, perm), d0 = plain_lufac(A, n, LU0, perm0);
      EXPECT_TRUE(same_bits(d, d0)) << d << " vs " << d0;
      EXPECT_EQ(first_difference(LU, LU0, n, n), 0);
      for (int i = 1; i <= n; ++i) EXPECT_EQ(perm[i], perm0[i]);

      if (d != 0) {  // lusub from the factors, into the right-hand side itself
        owned<vector> b(randvec(n, -1, 1)), x(n), x0(n);
        copyvec(b, n, x);
        EXPECT_EQ(lusub(LU, perm, x, n, x), 1);
        plain_lusub(LU0, perm0, b, n, x0);
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(same_bits(x[i], x0[i])) << "x[" << i << "]";
        // The power method's substitution, with the solution as work space.
        owned<vector> x1(vec(n, "7"));
        EXPECT_TRUE(detail::lu_substitute(LU, perm, b, n, x1, x1));
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(same_bits(x1[i], x0[i])) << "x1[" << i << "]";
      }

      if (n > 1) {  // ludec solves n = 1 by a plain division
        owned<vector> b(randvec(n, -1, 1)), x(vec(n, "7")), x0(vec(n, "7"));
        EXPECT_EQ(ludec(A, b, n, x), plain_ludec(A, b, n, x0));
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(same_bits(x[i], x0[i])) << "x[" << i << "]";
      }

      owned<matrix> B(n, n), B0(n, n);
      EXPECT_TRUE(same_bits(inv(A, n, B), plain_inv(A, n, B0)));
      EXPECT_EQ(first_difference(B, B0, n, n), 0);
    }
  }
}

// Row scaling with NaN among the magnitudes (never the largest), a row that
// stops the scaling, and rows of every length around the lanes.
TEST(PlainLoops, RowScaling) {
  randint(4242);
  for (int n : {1, 7, 8, 9, 17, 130}) {
    for (int stop : {0, 1, n / 2 + 1}) {  // the row whose magnitudes are below the tolerance
      SCOPED_TRACE(testing::Message() << "n = " << n << ", small row " << stop);
      const int m = n + 1;
      owned<matrix> G(test_matrix(n, m, false), n), G0(n, m);
      for (int i = 1; i <= n; ++i) G[i][1 + (i * 5) % n] = std::nanf("");
      if (stop > 0)
        for (int j = 1; j <= m; ++j) G[stop][j] = 1e-10f;
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) G0[i][j] = G[i][j];
      EXPECT_EQ(rowscale(G, n, m), plain_rowscale(G0, n, m));
      EXPECT_EQ(first_difference(G, G0, n, m), 0);
    }
  }
}

// The scaled solver where a row below the tolerance stops the scaling and
// the factorisation still succeeds (the row is small, not zero).
TEST(PlainLoops, SolverWithAnUnscaledTail) {
  randint(77);
  for (int n : {7, 40}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<matrix> A(test_matrix(n, n, false), n);
    for (int j = 1; j <= n; ++j) A[3][j] = A[3][j] * 1e-9f;
    A[n][n] = A[n][n] * 1e20f;  // a large row after the stop keeps its scale
    owned<vector> b(randvec(n, -1, 1)), x(vec(n, "7")), x0(vec(n, "7"));
    ASSERT_EQ(plain_ludec(A, b, n, x0), 1);
    EXPECT_EQ(ludec(A, b, n, x), 1);
    for (int i = 1; i <= n; ++i) EXPECT_TRUE(same_bits(x[i], x0[i])) << "x[" << i << "]";
  }
}

TEST(PlainLoops, DeterminantSignFollowsInterchanges) {
  randint(7);
  for (int n : sizes) {
    if (n < 2) continue;
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<matrix> A(test_matrix(n, n, false), n);
    owned<matrix> LU(n, n);
    owned<vector> perm(n);
    const Real d = det(A, n);
    EXPECT_TRUE(same_bits(d, plain_lufac(A, n, LU, perm)));
    vector first = A[1];  // exchange rows 1 and n by handle
    A[1] = A[n];
    A[n] = first;
    const Real swapped = det(A, n);
    EXPECT_TRUE(same_bits(swapped, plain_lufac(A, n, LU, perm)));
    EXPECT_EQ(std::signbit(swapped), !std::signbit(d)) << d << " then " << swapped;
  }
}

TEST(PlainLoops, MatrixProduct) {
  randint(99);
  for (int m : sizes)
    for (int p : sizes)
      for (int n : {1, 7, 130}) {
        SCOPED_TRACE(testing::Message() << m << " x " << p << " times " << p << " x " << n);
        owned<matrix> A(test_matrix(m, p, false), m), B(test_matrix(p, n, false), p);
        owned<matrix> C(m, n), C0(m, n);
        matmat(A, B, m, p, n, C);
        plain_matmat(A, B, m, p, n, C0);
        EXPECT_EQ(first_difference(C, C0, m, n), 0);
      }
}

// Any block of terms and any panel of columns give the same bits: small
// ones here, so that a product of modest size crosses many of both.
TEST(PlainLoops, ProductInAnyBlocking) {
  randint(31);
  const int m = 37, p = 130, n = 150;
  owned<matrix> A(test_matrix(m, p, false), m), B(test_matrix(p, n, false), p);
  owned<matrix> C0(m, n);
  plain_matmat(A, B, m, p, n, C0);
  for (detail::panel_sizes ps : {detail::panel_sizes{32, 64}, detail::panel_sizes{40, 72},
                                 detail::panel_sizes{512, 64}, detail::choose_panel(0, 0),
                                 detail::choose_panel(48 << 10, 1 << 20), detail::panel(),
                                 // Caches as odd systems report them: none (-1), tiny,
                                 // absurdly large.
                                 detail::choose_panel(-1, -1),
                                 detail::choose_panel(4 << 10, 4 << 10),
                                 detail::choose_panel(508L << 20, 1L << 30),
                                 detail::choose_panel(LONG_MAX, LONG_MAX)}) {
    SCOPED_TRACE(testing::Message() << ps.terms << " terms, " << ps.columns << " columns");
    ASSERT_LE(ps.terms, detail::max_block_terms);
    ASSERT_GE(ps.terms, 1);
    ASSERT_GE(ps.columns, 1);
    owned<matrix> C(m, n);
    detail::update_block<detail::accumulate::add>(C, 1, m, 1, n, A, B, 1, p, ps);
    EXPECT_EQ(first_difference(C, C0, m, n), 0);
  }
}

}  // namespace
