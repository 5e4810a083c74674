// Successive relaxation, and rectangular systems: least squares through the
// normal equations, minimum norm through the generalised inverse.
#include <cmath>

#include "internal.h"

namespace zemik {

int sr(vector x, matrix A, vector b, Real alpha, Real tol, int n, int m) {
  detail::report_first("sr", {{alpha < 0, 4, alpha},
                              {tol < 0, 5, tol},
                              detail::at_least(n, 1, 6),
                              detail::at_least(m, 1, 7)});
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
    if (k >= m) return k;
    // A NaN or infinite residual never passes for convergence: the sweeps
    // end there as at the limit.
    const Real r = residual(A, b, x, n);
    if (!std::isfinite(r)) return m;
    if (r < tol) return k;
  }
}

int gensys(matrix A, vector b, int m, int n, vector x) {
  detail::report_first("gensys", {detail::at_least(m, 1, 3), detail::at_least(n, 1, 4)});
  if (m < 1 || n < 1) return 0;
  if (m == n) return ludec(A, b, n, x);
  if (m > n) {
    // Normal equations: C(i, j) is the inner product of columns i and j of
    // A, d(i) that of column i and b. The rows of A^T are A's columns.
    detail::owned<matrix> R(n, m);
    if (!R) return 0;
    detail::owned<matrix> C(n, n);
    if (!C) return 0;
    detail::owned<vector> d(n);
    if (!d) return 0;
    transpose(A, m, n, R);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) C[i][j] = inner(R[i], R[j], m);
      d[i] = inner(R[i], b, m);
    }
    return ludec(C, d, n, x);
  }
  // Minimum norm: x = A^T (A A^T)^-1 b, zero when the inverse fails.
  detail::owned<matrix> R(n, m);
  if (!R) return 0;
  const int result = geninv(A, m, n, R);
  return detail::try_matvec(R, b, n, m, x) ? result : 0;
}

int geninv(matrix A, int m, int n, matrix B) {
  detail::report_first("geninv", {detail::at_least(m, 1, 2), detail::at_least(n, 1, 3)});
  if (m < 1 || n < 1) return 0;
  const Real tol = epsilon() / 100;
  // The square matrix to invert has order k: A itself, A^T A or A A^T. It is
  // inverted in a work matrix, so that B stays untouched on failure.
  const int k = m < n ? m : n;
  detail::owned<matrix> S(k, k);
  if (!S) return 0;
  if (m == n) {
    copymat(A, n, n, S);
    if (std::fabs(inv(S, k, S)) < tol) return 0;
    copymat(S, n, n, B);
    return 1;
  }
  detail::owned<matrix> R(n, m);  // A^T
  if (!R) return 0;
  transpose(A, m, n, R);
  if (m > n)
    matmat(R, A, n, m, n, S);
  else
    matmat(A, R, m, n, m, S);
  if (std::fabs(inv(S, k, S)) < tol) return 0;
  if (m > n) return detail::try_matmat(S, R, n, n, m, B);  // (A^T A)^-1 A^T
  return detail::try_matmat(R, S, n, m, m, B);             // A^T (A A^T)^-1
}

}  // namespace zemik
