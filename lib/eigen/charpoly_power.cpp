// The characteristic polynomial (Faddeev-Leverrier), polynomial roots as the
// eigenvalues of the companion matrix, and the direct and inverse power
// methods.
#include <cmath>
#include <cstdio>

#include "blocked.h"
#include "eigen/eigen_internal.h"
#include "internal.h"

namespace zemik {

namespace {

// Minus the trace, the diagonal subtracted from 0 in order.
Real minus_trace(matrix B, int n) {
  Real t = 0;
  for (int i = 1; i <= n; ++i) t = t - B[i][i];
  return t;
}

// y = A x, each element summed from 0 in increasing column order as matvec
// sums it; y and x are distinct.
void multiply(matrix A, vector x, int n, vector y) {
  for (int i = 1; i <= n; ++i) {
    const Real* a = A[i].data();
    Real s = 0;
    for (int j = 1; j <= n; ++j) s = a[j - 1] * x[j] + s;
    y[i] = s;
  }
}

// One step of either power method: y = x / vecnorm(x), x = the next image of
// y, lambda = the Rayleigh quotient (y . x) / (y . y), and the residual
// vecnorm(lambda y - x) in *e. Returns false when x was 0, so that y cannot
// be normalised: then lambda = 0 and y, whose image is 0, is kept.
struct power_step {
  matrix A;
  int n;
  matrix LU;  // the factors for the inverse method, else null
  vector perm;
  vector r;  // work vector for the residual

  // False also when the solve of the inverse method failed or x holds a NaN
  // or an infinity (*solved false).
  bool operator()(vector x, vector y, Real* lambda, Real* e, bool* solved) const {
    *solved = true;
    // vecnorm passes over a NaN component, so finiteness is tested element
    // by element: a NaN or infinite image is no step at all.
    for (int i = 1; i <= n; ++i)
      if (!std::isfinite(x[i])) {
        *lambda = x[i] - x[i];  // NaN
        *solved = false;
        return false;
      }
    const Real s = vecnorm(x, n);
    if (s == 0) {
      *lambda = 0;
      *e = 0;
      return false;
    }
    for (int i = 1; i <= n; ++i) y[i] = x[i] / s;
    if (LU) {
      // x serves as the substitution's work space: no allocation per step.
      if (!detail::lu_substitute(LU, perm, y, n, x, x)) {
        *solved = false;
        return false;
      }
    } else {
      multiply(A, y, n, x);
    }
    *lambda = inner(y, x, n) / inner(y, y, n);
    for (int i = 1; i <= n; ++i) r[i] = *lambda * y[i] - x[i];
    *e = vecnorm(r, n);
    return true;
  }
};

// Repeats the step until the residual is not above tol or m steps were made;
// returns the steps made. A NaN or infinite residual or image, a failed
// solve, or an inverse step that met x = 0 stops the loop as not converged
// (m). In the
// direct method x = 0 means A y = 0: lambda = 0 with y is an exact pair.
int power_iterations(const power_step& step, vector x, vector y, Real tol, int m, Real* lambda) {
  if (std::isnan(tol)) {  // no residual is ever below it
    *lambda = tol;
    return m;
  }
  int k = 0;
  for (;;) {
    Real e = 0;
    bool solved = true;
    const bool moved = step(x, y, lambda, &e, &solved);
    ++k;
    // vecnorm passes over NaN components, but any NaN in x or y makes the
    // Rayleigh quotient NaN.
    if (!solved || !std::isfinite(e) || !std::isfinite(*lambda) || (!moved && step.LU)) return m;
    if (!moved || e <= tol || k >= m) return k;
  }
}

}  // namespace

void leverrier(matrix A, int n, vector c) {
  if (detail::bad_count(n, 1, "leverrier", 2)) return;
  detail::owned<matrix> B0(n, n);
  detail::owned<matrix> B1(n, n);
  if (!B0 || !B1) return;
  matrix B = B0;
  matrix next = B1;
  copymat(A, n, n, B);
  for (int i = 1; i <= n; ++i) c[i] = 0;
  c[n + 1] = 1;
  c[n] = minus_trace(B, n);
  for (int i = n - 1; i >= 1; --i) {
    for (int j = 1; j <= n; ++j) B[j][j] = B[j][j] + c[i + 1];
    // B = A B, summed as matmat sums, into the other array.
    zeromat(next, n, n);
    detail::update_block<detail::accumulate::add>(next, 1, n, 1, n, A, B, 1, n);
    const matrix t = B;
    B = next;
    next = t;
    c[i] = minus_trace(B, n);
    c[i] = c[i] / static_cast<Real>(n - i + 1);
  }
}

int roots(vector a, Real tol, int n, int m, cvector z) {
  if (detail::bad_count(n, 1, "roots", 3)) return 0;
  // The leading coefficient must not be negligible; after a continue the
  // companion matrix is built with it all the same.
  if (std::fabs(a[n + 1]) < epsilon()) reporterr(304, "roots", n, 0, "");
  detail::owned<matrix> C(n, n);
  if (!C) return m;
  for (int j = 1; j <= n; ++j) C[1][j] = -a[n + 1 - j] / a[n + 1];
  for (int j = 1; j <= n - 1; ++j) C[j + 1][j] = 1;
  return qr(C, n, m, tol, z);
}

int powereig(matrix A, int n, Real tol, int m, int dir, Real* lambda, vector x) {
  if (detail::report_first(
          "powereig", {detail::at_least(n, 1, 2), {!(tol >= 0), 3, tol}, detail::at_least(m, 1, 4)}) &&
      n < 1)
    return 0;
  detail::owned<vector> y(n);
  detail::owned<vector> r(n);
  if (!y || !r) return m;
  if (vecnorm(x, n) > epsilon())
    copyvec(x, n, y);
  else
    for (int i = 1; i <= n; ++i) y[i] = randu(-1, 1);

  int k;
  if (dir >= 1) {
    multiply(A, y, n, x);
    k = power_iterations({A, n, matrix(), vector(), r}, x, y, tol, m, lambda);
  } else {
    detail::owned<matrix> LU(n, n);
    detail::owned<vector> perm(n);
    if (!LU || !perm) return m;
    if (std::fabs(det(A, n)) < epsilon()) {
      *lambda = 0;
      std::printf("\nThe matrix in powereig is singular.\n");
      pausekey();
      copyvec(y, n, x);
      return 0;
    }
    if (lufac(A, n, LU, perm) == 0 || lusub(LU, perm, y, n, x) == 0) return m;
    k = power_iterations({A, n, LU, perm, r}, x, y, tol, m, lambda);
    // The Rayleigh quotient was that of the inverse matrix.
    *lambda = 1 / *lambda;
  }
  copyvec(y, n, x);
  return k;
}

}  // namespace zemik
