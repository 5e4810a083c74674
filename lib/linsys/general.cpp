// Successive relaxation, and rectangular systems: least squares through the
// normal equations, minimum norm through the generalised inverse.
#include <cmath>

#include "internal.h"

namespace zemik {

int sr(vector x, matrix A, vector b, Real alpha, Real tol, int n, int m) {
  if (alpha < 0) {
    reporterr(100, "sr", 4, alpha, "");
  } else if (tol < 0) {
    reporterr(100, "sr", 5, tol, "");
  } else if (!detail::bad_count(n, 1, "sr", 6)) {
    detail::bad_count(m, 1, "sr", 7);
  }
  if (n < 1) return 0;
  const Real small = singtol();
  for (int i = 1; i <= n; ++i)
    if (std::fabs(A[i][i]) < small) return 0;
  int k = 0;
  for (;;) {
    // One sweep in place: each new x(i) is used at once by the later rows.
    for (int i = 1; i <= n; ++i) {
      const Real* a = A[i].data();
      const Real d = a[i - 1];
      Real xi = (1 - alpha) * x[i] + alpha * b[i] / d;
      for (int j = 1; j <= n; ++j)
        if (j != i) xi = xi - alpha * a[j - 1] * x[j] / d;
      x[i] = xi;
    }
    ++k;
    if (k >= m || residual(A, b, x, n) < tol) return k;
  }
}

int gensys(matrix A, vector b, int m, int n, vector x) {
  if (!detail::bad_count(m, 1, "gensys", 3)) detail::bad_count(n, 1, "gensys", 4);
  if (m < 1 || n < 1) return 0;
  if (m == n) return ludec(A, b, n, x);
  if (m > n) {
    // Normal equations: C(i, j) is the inner product of columns i and j of
    // A, d(i) that of column i and b. The rows of A^T are A's columns.
    matrix R = mat(n, m, "");
    matrix C = mat(n, n, "");
    vector d = vec(n, "");
    int result = 0;
    if (R && C && d) {
      transpose(A, m, n, R);
      for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) C[i][j] = inner(R[i], R[j], m);
        d[i] = inner(R[i], b, m);
      }
      result = ludec(C, d, n, x);
    }
    freemat(R, n);
    freemat(C, n);
    freevec(d);
    return result;
  }
  // Minimum norm: x = A^T (A A^T)^-1 b, zero when the inverse fails.
  matrix R = mat(n, m, "");
  if (!R) return 0;
  int result = geninv(A, m, n, R);
  if (!detail::try_matvec(R, b, n, m, x)) result = 0;
  freemat(R, n);
  return result;
}

int geninv(matrix A, int m, int n, matrix B) {
  if (!detail::bad_count(m, 1, "geninv", 2)) detail::bad_count(n, 1, "geninv", 3);
  if (m < 1 || n < 1) return 0;
  const Real tol = epsilon() / 100;
  // The square matrix to invert has order k: A itself, A^T A or A A^T. It is
  // inverted in a work matrix, so that B stays untouched on failure.
  const int k = m < n ? m : n;
  matrix S = mat(k, k, "");
  matrix R = m != n ? mat(n, m, "") : matrix();  // A^T
  int result = 0;
  if (S && (R || m == n)) {
    if (m == n) {
      copymat(A, n, n, S);
    } else {
      transpose(A, m, n, R);
      if (m > n)
        matmat(R, A, n, m, n, S);
      else
        matmat(A, R, m, n, m, S);
    }
    const Real d = inv(S, k, S);
    result = std::fabs(d) >= tol ? 1 : 0;
    if (result == 1) {
      if (m == n)
        copymat(S, n, n, B);
      else if (m > n)
        result = detail::try_matmat(S, R, n, n, m, B);  // (A^T A)^-1 A^T
      else
        result = detail::try_matmat(R, S, n, m, m, B);  // A^T (A A^T)^-1
    }
  }
  freemat(S, k);
  freemat(R, n);
  return result;
}

}  // namespace zemik
