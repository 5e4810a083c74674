// Direct solution of square linear systems: Crout LU factorisation with
// partial pivoting, substitution, the scaled one-call solver, determinant,
// inverse, condition number, residual and the infinity norm.
//
// The factorisation and the inverse visit the elements in blocks for speed,
// but every element receives its terms in the order of the plain loops given
// with each routine, from the same start value, so the results are those
// loops' results bit for bit.
#include <cfloat>
#include <cmath>

#include "blocked.h"
#include "internal.h"

namespace zemik {

namespace {

using detail::accumulate;

// Below this many rows or columns the blocked routines work element by element.
constexpr int base_width = 16;

// Exchanges two rows by their handles; no element moves.
void swap_rows(matrix W, int i, int k) {
  vector t = W[i];
  W[i] = W[k];
  W[k] = t;
}

// The pivot row for column k: the first row from k down with the largest
// magnitude, so that on a tie the upper row stays.
int pivot_row(matrix W, int k, int n) {
  int p = k;
  Real big = std::fabs(W[k][k]);
  for (int i = k + 1; i <= n; ++i) {
    const Real v = std::fabs(W[i][k]);
    if (v > big) {
      big = v;
      p = i;
    }
  }
  return p;
}

// Rows r0..r1 of X over columns j0..j1, which already hold the terms of the
// rows before r0, solve with the lower-triangular rows of L:
//   X(r, j) = X(r, j) - L(r, t) X(t, j) for t = r0..r-1 in order,
//   then X(r, j) = X(r, j) / L(r, r).
// The upper half of the rows is solved first; its terms reach the lower half
// through the blocked kernel, in the same increasing order.
void lower_solve(matrix L, matrix X, int r0, int r1, int j0, int j1) {
  if (r1 - r0 < base_width) {
    for (int r = r0; r <= r1; ++r) {
      Real* x = X[r].data();
      const Real* l = L[r].data();
      for (int t = r0; t < r; ++t) {
        const Real lt = l[t - 1];
        const Real* xt = X[t].data();
        for (int j = j0; j <= j1; ++j) x[j - 1] = x[j - 1] - lt * xt[j - 1];
      }
      const Real pivot = l[r - 1];
      for (int j = j0; j <= j1; ++j) x[j - 1] = x[j - 1] / pivot;
    }
    return;
  }
  const int rm = r0 + (r1 - r0) / 2;
  lower_solve(L, X, r0, rm, j0, j1);
  detail::update_block<accumulate::subtract>(X, rm + 1, r1, j0, j1, L, X, r0, rm);
  lower_solve(L, X, rm + 1, r1, j0, j1);
}

// Crout factorisation of columns k0..k1 of W, in place, rows exchanged by
// handle (column n+1 holds the row numbers, which travel with the rows).
// Every element of those columns holds the terms of the columns before k0;
// the columns after k1 are not touched.
//
// The plain loops, for k = 1..n:
//   W(i, k) = W(i, k) - W(i, j) W(j, k),  i = k..n, j = 1..k-1 in order;
//   pivot on column k; exchange rows;
//   W(k, j) = W(k, j) - W(k, i) W(i, j),  j = k+1..n, i = 1..k-1 in order;
//   W(k, j) = W(k, j) / W(k, k).
// Here a term reaches its element as soon as both factors are final, and
// always in the same order: the left half of the columns is factorised, the
// rows of U beside it are finished, the elements below take the left half's
// terms through the blocked kernel, and the right half follows. The
// determinant is updated in *d step by step; false at a pivot below tol.
bool crout(matrix W, int n, int k0, int k1, Real tol, Real* d) {
  if (k1 - k0 < base_width) {
    for (int k = k0; k <= k1; ++k) {
      const int p = pivot_row(W, k, n);
      if (std::fabs(W[p][k]) < tol) return false;
      if (p > k) {
        swap_rows(W, p, k);
        *d = -*d;
      }
      Real* wk = W[k].data();
      const Real pivot = wk[k - 1];
      for (int j = k + 1; j <= k1; ++j) wk[j - 1] = wk[j - 1] / pivot;
      for (int i = k + 1; i <= n; ++i) {
        Real* wi = W[i].data();
        const Real l = wi[k - 1];
        for (int j = k + 1; j <= k1; ++j) wi[j - 1] = wi[j - 1] - l * wk[j - 1];
      }
      *d = *d * pivot;
    }
    return true;
  }
  const int km = k0 + (k1 - k0) / 2;
  if (!crout(W, n, k0, km, tol, d)) return false;
  lower_solve(W, W, k0, km, km + 1, k1);
  detail::update_block<accumulate::subtract>(W, km + 1, n, km + 1, k1, W, W, k0, km);
  return crout(W, n, km + 1, k1, tol, d);
}

// The inverse from the factors, into B, column by column as the unit vectors
// e_i are solved: c = P e_i, then L y = c, then U x = y. B's row r holds the
// r-th component for every column at once.
void invert_factors(matrix LU, vector perm, int n, matrix B) {
  for (int r = 1; r <= n; ++r) {
    Real* br = B[r].data();
    for (int i = 1; i <= n; ++i) br[i - 1] = 0;
    br[static_cast<int>(perm[r]) - 1] = 1;
  }
  // Forward: y(r) = c(r) - LU(r, j) y(j) for j = 1..r-1 in order, then / LU(r, r).
  lower_solve(LU, B, 1, n, 1, n);
  // Back: x(r) = y(r) - LU(r, j) x(j) for j = r+1..n in order. The nearest
  // row comes first, so rows cannot share a pass; strips of columns can.
  constexpr int strip = 32;
  int c = 1;
  for (; c + strip - 1 <= n; c += strip)
    for (int r = n - 1; r >= 1; --r)
      detail::update_tile<accumulate::subtract, 1, strip>(B, r, c, LU, B, r + 1, n);
  for (; c <= n; ++c)
    for (int r = n - 1; r >= 1; --r)
      detail::update_tile<accumulate::subtract, 1, 1>(B, r, c, LU, B, r + 1, n);
}

// What condnum returns for a singular matrix, and residual when it cannot
// be formed.
constexpr Real largest_real = FLT_MAX;

}  // namespace

Real singtol() { return epsilon() / 100; }

int rowscale(matrix G, int n, int m) {
  const Real tol = singtol();
  for (int i = 1; i <= n; ++i) {
    Real* g = G[i].data();
    Real s = 0;
    for (int j = 0; j < n; ++j)
      if (std::fabs(g[j]) > s) s = std::fabs(g[j]);
    if (s < tol) return 0;
    for (int j = 0; j < m; ++j) g[j] = g[j] / s;
  }
  return 1;
}

Real matnorm(matrix A, int n) {
  if (detail::bad_count(n, 1, "matnorm", 2)) return 0;
  Real norm = 0;
  for (int i = 1; i <= n; ++i) {
    const Real* a = A[i].data();
    Real s = 0;
    for (int j = 0; j < n; ++j) s = s + std::fabs(a[j]);
    if (s > norm) norm = s;
  }
  return norm;
}

Real lufac(matrix A, int n, matrix LU, vector perm) {
  if (detail::bad_count(n, 1, "lufac", 2)) return 0;
  const Real tol = singtol();
  detail::owned<matrix> W(n, n + 1);
  if (!W) return 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) W[i][j] = A[i][j];
    W[i][n + 1] = static_cast<Real>(i);
  }
  Real d = 1;
  if (crout(W, n, 1, n, tol, &d)) {
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) LU[i][j] = W[i][j];
      perm[i] = W[i][n + 1];
    }
  } else {
    d = 0;
    zeromat(LU, n, n);
  }
  return d;
}

int lusub(matrix LU, vector perm, vector b, int n, vector x) {
  if (detail::bad_count(n, 1, "lusub", 4)) return 0;
  Real t = LU[1][1];
  for (int i = 2; i <= n; ++i) t = t * LU[i][i];
  if (t == 0) return 0;
  detail::owned<vector> c(n);
  if (!c) return 0;
  detail::owned<vector> y(n);
  if (!y) return 0;
  for (int i = 1; i <= n; ++i) c[i] = b[static_cast<int>(perm[i])];
  for (int i = 1; i <= n; ++i) {
    const Real* l = LU[i].data();
    Real s = c[i];
    for (int j = 1; j < i; ++j) s = s - l[j - 1] * y[j];
    y[i] = s / l[i - 1];
  }
  // x may be b: b was read in full into c above.
  for (int i = n; i >= 1; --i) {
    const Real* u = LU[i].data();
    Real s = y[i];
    for (int j = i + 1; j <= n; ++j) s = s - u[j - 1] * x[j];
    x[i] = s;
  }
  return 1;
}

int ludec(matrix A, vector b, int n, vector x) {
  if (detail::bad_count(n, 1, "ludec", 3)) return 0;
  const Real tol = singtol();
  if (n == 1) {
    if (std::fabs(A[1][1]) < tol) return 0;
    x[1] = b[1] / A[1][1];
    return 1;
  }
  detail::owned<matrix> LU(n, n);
  detail::owned<vector> perm(n);
  detail::owned<matrix> G(n, n + 1);
  detail::owned<vector> s(n);
  if (!LU || !perm || !G || !s) return 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) G[i][j] = A[i][j];
  putcol(G, n, n + 1, n + 1, b);
  rowscale(G, n, n + 1);  // a row below the tolerance is left to the factorisation
  getcol(G, n, n + 1, n + 1, s);
  if (lufac(G, n, LU, perm) == 0) return 0;
  return lusub(LU, perm, s, n, x);
}

namespace detail {

// ludec's steps (scale [A b] by rows, factorise, substitute) with the
// factors left in W, whose column n + 1 carries the row numbers: the same
// operations on the same values, so the same x.
bool scaled_solve(matrix A, vector b, int n, vector x, matrix W, vector s, vector c) {
  const Real tol = singtol();
  if (n == 1) {
    if (std::fabs(A[1][1]) < tol) return false;
    x[1] = b[1] / A[1][1];
    return true;
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) W[i][j] = A[i][j];
    W[i][n + 1] = b[i];
  }
  rowscale(W, n, n + 1);  // a row below the tolerance is left to the factorisation
  for (int i = 1; i <= n; ++i) {
    s[i] = W[i][n + 1];
    W[i][n + 1] = static_cast<Real>(i);
  }
  Real d = 1;
  if (!crout(W, n, 1, n, tol, &d) || d == 0) return false;
  // Forward, with c holding P s and then y in place; back into x.
  for (int i = 1; i <= n; ++i) c[i] = s[static_cast<int>(W[i][n + 1])];
  for (int i = 1; i <= n; ++i) {
    const Real* l = W[i].data();
    Real sum = c[i];
    for (int j = 1; j < i; ++j) sum = sum - l[j - 1] * c[j];
    c[i] = sum / l[i - 1];
  }
  for (int i = n; i >= 1; --i) {
    const Real* u = W[i].data();
    Real sum = c[i];
    for (int j = i + 1; j <= n; ++j) sum = sum - u[j - 1] * x[j];
    x[i] = sum;
  }
  return true;
}

}  // namespace detail

Real det(matrix A, int n) {
  if (detail::bad_count(n, 1, "det", 2)) return 0;
  if (n == 1) return A[1][1];
  detail::owned<matrix> LU(n, n);
  detail::owned<vector> perm(n);
  if (!LU || !perm) return 0;
  return lufac(A, n, LU, perm);
}

Real inv(matrix A, int n, matrix B) {
  if (detail::bad_count(n, 1, "inv", 2)) return 0;
  const Real tol = singtol();
  if (n == 1) {
    const Real a = A[1][1];
    if (std::fabs(a) < tol) return 0;
    B[1][1] = 1 / a;
    return a;
  }
  detail::owned<matrix> LU(n, n);
  detail::owned<vector> perm(n);
  if (!LU || !perm) return 0;
  const Real d = lufac(A, n, LU, perm);
  // A is not read again, so B may be A. With d non-zero the product of the
  // pivots cannot be 0 either (it has d's magnitude), so every column solves.
  if (d != 0) invert_factors(LU, perm, n, B);
  return d;
}

Real condnum(matrix A, int n, int q) {
  if (detail::bad_count(n, 1, "condnum", 2)) return largest_real;
  detail::bad_count(q, 0, "condnum", 3);
  const Real tol = singtol();
  if (n == 1) return std::fabs(A[1][1]) < tol ? largest_real : 1;
  const Real a = matnorm(A, n);
  if (q <= 0) {
    detail::owned<matrix> B(n, n);
    if (!B) return largest_real;
    const Real d = inv(A, n, B);
    return d != 0 ? a * matnorm(B, n) : largest_real;
  }
  // The largest growth of A^-1 seen on q random vectors.
  detail::owned<matrix> LU(n, n);
  detail::owned<vector> perm(n), y(n);
  if (!LU || !perm || !y || lufac(A, n, LU, perm) == 0) return largest_real;
  Real r = 0;
  for (int t = 1; t <= q; ++t) {
    detail::owned<vector> x(randvec(n, -1, 1));
    // A trial without its work space leaves no estimate.
    if (!x || lusub(LU, perm, x, n, y) == 0) return largest_real;
    const Real ratio = vecnorm(y, n) / vecnorm(x, n);
    if (ratio >= r) r = ratio;
  }
  return a * r;
}

Real residual(matrix A, vector b, vector x, int n) {
  if (detail::bad_count(n, 1, "residual", 4)) return 0;
  // Without its work space the residual is unknown; the largest real keeps
  // a caller such as sr from taking it for a small one.
  detail::owned<vector> r(n);
  if (!r || !detail::try_matvec(A, x, n, n, r)) return largest_real;
  for (int i = 1; i <= n; ++i) r[i] = b[i] - r[i];
  return vecnorm(r, n);
}

}  // namespace zemik
