// Tridiagonal systems stored in three rows: Crout factorisation, substitution
// and the determinant as the product of the pivots.
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

// Factors the matrix into L (diagonal l, subdiagonal T(3, k)) times a unit
// upper bidiagonal U (superdiagonal u) and accumulates the determinant, the
// product of the pivots, in *det. False when a pivot, the last one included,
// is below tol in magnitude: a negligible last pivot would otherwise be
// divided by in the forward substitution. Success is not read from the
// determinant, which may underflow to 0 for a long, well-conditioned system.
bool crout(matrix T, int n, Real tol, vector l, vector u, Real* det) {
  Real d = 1;
  l[1] = T[2][1];
  for (int k = 1; k <= n - 1; ++k) {
    d = d * l[k];
    if (std::fabs(l[k]) < tol) return false;
    u[k] = T[1][k] / l[k];
    l[k + 1] = T[2][k + 1] - T[3][k] * u[k];
  }
  if (std::fabs(l[n]) < tol) return false;
  *det = d * l[n];
  return true;
}

// Solves L U x = b. The forward pass reads b(k) before it writes x(k), so b
// and x may be the same vector.
void substitute(matrix T, vector b, int n, vector l, vector u, vector x) {
  x[1] = b[1] / l[1];
  for (int k = 2; k <= n; ++k) x[k] = (b[k] - T[3][k - 1] * x[k - 1]) / l[k];
  for (int k = n - 1; k >= 1; --k) x[k] = x[k] - u[k] * x[k + 1];
}

}  // namespace

namespace detail {

bool tridiag_solve(matrix T, vector b, int n, vector x, Real* det) {
  *det = 0;
  if (n < 1) return false;
  const Real tol = epsilon() / 100;
  // Work rows l[1..n] and u[1..n], u(n) never used. Two blocks rather than
  // one of 2n, a count that would not fit in an int for n above INT_MAX / 2.
  owned<vector> l(n);
  if (!l) return false;
  owned<vector> u(n);
  if (!u) return false;
  if (!crout(T, n, tol, l, u, det)) return false;
  substitute(T, b, n, l, u, x);
  return true;
}

}  // namespace detail

Real tridec(matrix T, vector b, int n, vector x) {
  detail::bad_count(n, 3, "tridec", 3);
  Real d = 0;
  detail::tridiag_solve(T, b, n, x, &d);
  return d;
}

}  // namespace zemik
