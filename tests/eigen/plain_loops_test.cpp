// The characteristic polynomial against a straightforward transcription of
// its recursion with full matrix products: the results must agree bit for
// bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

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

// ---- comparison

bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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

}  // namespace
