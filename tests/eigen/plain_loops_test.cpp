// The eigenvalue routines against straightforward transcriptions of their
// loops: explicit n by n reflectors and full matrix products, a fresh n by n
// rotation product at every QR step, a full scan for every Jacobi pivot,
// Danilevsky's column operations one column at a time. The results must
// agree bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// ---- the plain loops

// C = A B for n by n matrices, each element summed from 0 in increasing k.
void plain_product(matrix A, matrix B, int n, matrix C) {
  owned<matrix> W(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      W[i][j] = 0;
      for (int k = 1; k <= n; ++k) W[i][j] = A[i][k] * B[k][j] + W[i][j];
    }
  copymat(W, n, n, C);
}

void plain_house(matrix A, int n, matrix H, matrix P) {
  copymat(A, n, n, H);
  unitmat(P, n);
  if (n < 3) return;
  Real s = 0;
  for (int i = 1; i <= n - 2; ++i)
    for (int j = i + 2; j <= n; ++j) s = s + std::fabs(H[j][i]);
  if (s < epsilon()) return;
  owned<vector> u(n);
  owned<matrix> M(n, n);
  for (int i = 1; i <= n - 2; ++i) {
    Real t = 0;
    for (int j = i + 1; j <= n; ++j) t = t + H[j][i] * H[j][i];
    const Real sigma = H[i + 1][i] >= 0 ? 1 : -1;
    const Real r = sigma * std::sqrt(t);
    zerovec(u, n);
    for (int j = i + 1; j <= n; ++j) u[j] = H[j][i];
    u[i + 1] = u[i + 1] + r;
    const Real d = 0.5f * inner(u, u, n);
    if (d < FLT_MIN) continue;  // no reflector for this column
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) M[a][b] = (a == b ? 1 : 0) - u[a] * u[b] / d;
    plain_product(P, M, n, P);
    plain_product(H, M, n, H);
    plain_product(M, H, n, H);
  }
}

int plain_qr(matrix A, int n, int m, Real tol, cvector z) {
  if (n == 1) {
    z[1] = {A[1][1], 0};
    return 0;
  }
  if (n == 2) {
    blockeig(A, 1, z);
    return 0;
  }
  owned<matrix> H(n, n), Q(n, n);
  owned<vector> t(n);
  owned<cvector> w(2);
  plain_house(A, n, H, Q);
  int k = n, it = 0;
  while (k > 1 && it <= m) {
    blockeig(H, k - 1, w);
    const Real d1 = std::fabs(w[1].re - H[k][k]), d2 = std::fabs(w[2].re - H[k][k]);
    const Real mu = (d2 <= d1 ? w[2].re : w[1].re) + randu(-0.01f, 0.01f);
    for (int i = 1; i <= k; ++i) H[i][i] = H[i][i] - mu;
    unitmat(Q, n);
    for (int i = 1; i <= k - 1; ++i) {
      const Real r = std::sqrt(H[i][i] * H[i][i] + H[i + 1][i] * H[i + 1][i]);
      const Real c = r == 0 ? 1 : H[i][i] / r, s = r == 0 ? 0 : H[i + 1][i] / r;
      for (matrix X : {matrix(Q), matrix(H)})
        for (int j = 1; j <= k; ++j) {
          const Real x = X[i][j], y = X[i + 1][j];
          X[i][j] = c * x + s * y;
          X[i + 1][j] = -s * x + c * y;
        }
    }
    for (int i = 1; i <= k; ++i) {
      for (int j = 1; j <= k; ++j) t[j] = H[i][j];
      for (int j = 1; j <= k; ++j) {
        Real sum = 0;
        for (int l = 1; l <= std::min(j + 2, k); ++l) sum = t[l] * Q[j][l] + sum;
        H[i][j] = sum;
      }
    }
    for (int i = 1; i <= k; ++i) H[i][i] = H[i][i] + mu;
    ++it;
    if (!std::isfinite(H[k][k]) || !std::isfinite(H[k][k - 1]) || !std::isfinite(H[k - 1][k - 2])) {
      it = m + 1;
      break;
    }
    if (std::fabs(H[k][k - 1]) < tol) {
      z[n - k + 1] = {H[k][k], 0};
      k = k - 1;
    } else if (std::fabs(H[k - 1][k - 2]) < tol) {
      blockeig(H, k - 1, w);
      z[n - k + 1] = w[1];
      z[n - k + 2] = w[2];
      k = k - 2;
    }
    if (k == 1) {
      z[n] = {H[1][1], 0};
      k = 0;
    } else if (k == 2) {
      blockeig(H, 1, w);
      z[n - 1] = w[1];
      z[n] = w[2];
      k = 0;
    }
  }
  csort(z, n);
  return it - 1 > 0 ? it - 1 : 0;
}

int plain_jacobi(matrix A, int n, int m, Real tol, vector d, matrix V) {
  if (n == 1) {
    d[1] = A[1][1];
    V[1][1] = 1;
    return 0;
  }
  owned<matrix> B(n, n), P(n, n);
  unitmat(V, n);
  plain_house(A, n, B, P);
  int p, q, it = 0;
  maxoff(B, n, &p, &q);
  while (std::fabs(B[p][q]) >= tol && it < m) {
    const Real theta = static_cast<Real>(
        std::atan2(static_cast<double>(2 * B[p][q]), static_cast<double>(B[p][p] - B[q][q])));
    const Real half = theta * 0.5f;
    const Real c = static_cast<Real>(std::cos(static_cast<double>(half)));
    const Real s = static_cast<Real>(std::sin(static_cast<double>(half)));
    for (int i = 1; i <= n; ++i)
      for (matrix X : {V, matrix(B)}) {
        const Real x = X[i][p], y = X[i][q];
        X[i][p] = c * x + s * y;
        X[i][q] = -s * x + c * y;
      }
    for (int j = 1; j <= n; ++j) {
      const Real x = B[p][j], y = B[q][j];
      B[p][j] = c * x + s * y;
      B[q][j] = -s * x + c * y;
    }
    maxoff(B, n, &p, &q);
    ++it;
  }
  for (int i = 1; i <= n; ++i) d[i] = B[i][i];
  plain_product(P, V, n, V);
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j)
      if (std::fabs(d[i]) < std::fabs(d[j])) {
        std::swap(d[i], d[j]);
        for (int r = 1; r <= n; ++r) std::swap(V[r][i], V[r][j]);
      }
  return it;
}

void plain_leverrier(matrix A, int n, vector c) {
  owned<matrix> B(n, n);
  copymat(A, n, n, B);
  for (int i = 1; i <= n + 1; ++i) c[i] = 0;
  c[n + 1] = 1;
  for (int i = 1; i <= n; ++i) c[n] = c[n] - B[i][i];
  for (int i = n - 1; i >= 1; --i) {
    for (int j = 1; j <= n; ++j) B[j][j] = B[j][j] + c[i + 1];
    plain_product(A, B, n, B);
    for (int j = 1; j <= n; ++j) c[i] = c[i] - B[j][j];
    c[i] = c[i] / static_cast<Real>(n - i + 1);
  }
}

int plain_danilevsky(matrix A, int n, int m, Real tol, cvector z, cmatrix V) {
  owned<matrix> W(2 * n, n);
  owned<vector> u(n), w(n);
  owned<cvector> y(n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) W[i][j] = A[i][j];
  for (int i = 1; i <= n; ++i) W[n + i][i] = 1;
  for (int k = n; k >= 2; --k) {
    int p = 1;
    Real big = std::fabs(W[k][1]);
    for (int j = 1; j <= k - 1; ++j)
      if (std::fabs(W[k][j]) > big) {
        big = std::fabs(W[k][j]);
        p = j;
      }
    if (big < epsilon()) return -1;
    if (p < k - 1) {
      for (int r = 1; r <= 2 * n; ++r) std::swap(W[r][p], W[r][k - 1]);
      for (int j = 1; j <= n; ++j) std::swap(W[p][j], W[k - 1][j]);
    }
    for (int j = 1; j <= n; ++j) u[j] = W[k][j];
    const Real f = W[k][k - 1];
    for (int r = 1; r <= 2 * n; ++r) W[r][k - 1] = W[r][k - 1] / f;
    for (int j = 1; j <= n; ++j) {
      if (j == k - 1) continue;
      const Real g = W[k][j];
      for (int r = 1; r <= 2 * n; ++r) W[r][j] = W[r][j] - g * W[r][k - 1];
    }
    for (int j = 1; j <= n; ++j) {
      w[j] = 0;
      for (int l = 1; l <= n; ++l) w[j] = w[j] + u[l] * W[l][j];
    }
    for (int j = 1; j <= n; ++j) W[k - 1][j] = w[j];
  }
  const int result = plain_qr(A, n, m, tol, z);
  for (int i = 1; i <= n; ++i) {
    y[n] = {1, 0};
    for (int j = n - 1; j >= 1; --j) y[j] = cmul(z[i], y[j + 1]);
    for (int r = 1; r <= n; ++r) {
      Real re = 0, im = 0;
      for (int j = 1; j <= n; ++j) {
        re = re + W[n + r][j] * y[j].re;
        im = im + W[n + r][j] * y[j].im;
      }
      V[r][i] = {re, im};
    }
  }
  return result;
}

// ---- comparison

bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int first_difference(matrix X, matrix Y, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (!same_bits(X[i][j], Y[i][j])) return (i - 1) * n + j;
  return 0;
}

// Results as hexadecimal bits, so that children can hand them back exactly.
std::string hex(Real x) {
  unsigned u;
  std::memcpy(&u, &x, sizeof u);
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08x ", u);
  return buf;
}

// Uniform reals, or small integers that make ties, exact zeros (of both
// signs) and exact cancellations common; symmetric when asked.
void fill_test_matrix(matrix A, int n, bool integers, bool symmetric) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      Real v = randu(-1, 1);
      if (integers) v = std::floor(v * 3);
      if (integers && v == 0 && (i + j) % 2 == 0) v = -v;  // -0 must pass through as it should
      A[i][j] = v;
    }
  if (symmetric)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j < i; ++j) A[i][j] = A[j][i];
}

const int sizes[] = {1, 2, 3, 4, 7, 13, 33};

TEST(PlainLoops, HouseholderReduction) {
  randinit(1357);
  for (bool integers : {false, true})
    for (int n : {1, 2, 3, 4, 7, 13, 33, 70}) {
      SCOPED_TRACE(testing::Message() << "n = " << n << (integers ? ", integers" : ", reals"));
      owned<matrix> A(n, n), H(n, n), P(n, n), H0(n, n), P0(n, n);
      fill_test_matrix(A, n, integers, false);
      house(A, n, H, P);
      plain_house(A, n, H0, P0);
      EXPECT_EQ(first_difference(H, H0, n), 0);
      EXPECT_EQ(first_difference(P, P0, n), 0);
    }
}

TEST(PlainLoops, JacobiRotations) {
  randinit(2468);
  for (bool integers : {false, true})
    for (int n : sizes) {
      SCOPED_TRACE(testing::Message() << "n = " << n << (integers ? ", integers" : ", reals"));
      owned<matrix> A(n, n), V(n, n), V0(n, n);
      owned<vector> d(n), d0(n);
      fill_test_matrix(A, n, integers, true);
      const int m = 20 * n * n;
      EXPECT_EQ(jacobi(A, n, m, 1e-6f, d, V), plain_jacobi(A, n, m, 1e-6f, d0, V0));
      for (int i = 1; i <= n; ++i) EXPECT_TRUE(same_bits(d[i], d0[i])) << "d(" << i << ")";
      EXPECT_EQ(first_difference(V, V0, n), 0);
    }
}

TEST(PlainLoops, CharacteristicPolynomial) {
  randinit(8642);
  for (bool integers : {false, true})
    for (int n : sizes) {
      SCOPED_TRACE(testing::Message() << "n = " << n << (integers ? ", integers" : ", reals"));
      owned<matrix> A(n, n);
      owned<vector> c(n + 1), c0(n + 1);
      fill_test_matrix(A, n, integers, false);
      leverrier(A, n, c);
      plain_leverrier(A, n, c0);
      for (int i = 1; i <= n + 1; ++i) EXPECT_TRUE(same_bits(c[i], c0[i])) << "c(" << i << ")";
    }
}

// qr and danilevsky draw their shifts from the shared generator. Each is run
// in a child process: both children start from this process's generator
// state, so they draw the same shifts.
TEST(PlainLoops, QrAndDanilevsky) {
  randinit(97531);
  for (bool integers : {false, true})
    for (int n : sizes) {
      SCOPED_TRACE(testing::Message() << "n = " << n << (integers ? ", integers" : ", reals"));
      owned<matrix> A(n, n);
      fill_test_matrix(A, n, integers, false);
      const int m = 30 * n;
      const Real tol = 1e-4f;
      auto run = [&](bool plain) {
        return run_console([&] {
          owned<cvector> z(n), y(n);
          owned<cmatrix> V(n, n);
          std::string out =
              std::to_string(plain ? plain_qr(A, n, m, tol, z) : qr(A, n, m, tol, z)) + ": ";
          for (int i = 1; i <= n; ++i) out += hex(z[i].re) + hex(z[i].im);
          if (n >= 2) {  // danilevsky's n = 1 answer is not computed
            const int r =
                plain ? plain_danilevsky(A, n, m, tol, y, V) : danilevsky(A, n, m, tol, y, V);
            out += "| " + std::to_string(r) + ": ";
            for (int i = 1; i <= n; ++i) out += hex(y[i].re) + hex(y[i].im);
            for (int i = 1; i <= n; ++i)
              for (int j = 1; j <= n; ++j) out += hex(V[i][j].re) + hex(V[i][j].im);
          }
          std::fputs(out.c_str(), stdout);
        });
      };
      const auto fast = run(false), plain = run(true);
      ASSERT_EQ(fast.status, 0);
      ASSERT_EQ(plain.status, 0);
      EXPECT_EQ(fast.out, plain.out);
    }
}

}  // namespace
